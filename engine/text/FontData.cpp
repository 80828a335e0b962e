/*
 * Builds a font's data in one pass: the constructor checks the request, turns the variant number
 * into a face request and fills the fields once the back end has returned a face. An early return
 * leaves `initialized` false and the fields at their defaults, so it must be tested before the
 * face or metrics are used.
 */
#include "engine/text/FontData.hpp"

#include "engine/core/Logger.hpp"
#include "engine/text/FontVariant.hpp"

namespace sorv {

// Holds only while the atlas keeps its size: x = 512 in a 1024-wide atlas gives 0.5, and a new
// height changes the vertical values.
RectEdges AtlasUV(const FontData& font, const Rect& cell)
{
    const float w = float(font.atlasWidth);
    const float h = float(font.atlasHeight);
    return {float(cell.x) / w, float(cell.y) / h, float(cell.x + cell.w) / w, float(cell.y + cell.h) / h};
}

int32 InitialAtlasHeight(int32 size)
{
    return size <= 16 ? 160 : size <= 32 ? 256 : size <= 64 ? 384 : 512;
}

FontData::FontData(platform::fonts::FontBackend& backend, const String& family_, int32 size_, int32 variant_)
{
    if (family_.size() >= 32)
    {
        Logger::Write(LogLevel::Fail, u"フォントの名前が長すぎるため、Font の作成に失敗しました。");
        return;
    }
    if (size_ < 1 || size_ > 128)
    {
        Logger::Write(LogLevel::Fail, u"Font のサイズは 1 以上 128 以下にしてください。");
        return;
    }
    platform::fonts::FaceRequest request;
    request.family = ToUTF8(family_);
    // An Outlined face is made four times larger, to be reduced later: size 20 asks for 160
    // instead of 40.
    request.cellHeight = (fontVariant::IsOutlined(variant_) ? 8 : 2) * size_;
    request.bold = fontVariant::IsBold(variant_);
    request.italic = fontVariant::IsItalic(variant_);
    request.aliased = fontVariant::IsAliased(variant_);
    platform::fonts::FaceMade made = backend.createFace(request);
    if (!made.face)
    {
        return;
    }
    face = std::move(made.face);
    metrics = face->metrics();
    if (made.substituted)
    {
        substitute = FromUTF8(made.family);
    }
    family = family_;
    size = size_;
    variant = variant_;
    aliased = request.aliased;
    outlined = fontVariant::IsOutlined(variant_);
    atlasHeight = InitialAtlasHeight(size_);
    initialized = true;
}

} // namespace sorv
