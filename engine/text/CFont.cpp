/*
 * Makes fonts, keeps them under numeric ids and answers questions about them. create has makeFont
 * build the data from the back end and adds it to m_fonts; the getters then reach it through
 * font(). The constructor only stores the factory, so until init has made the back end, create
 * fails and returns 0. Where a lookup finds no font, the getters answer with an empty or zero
 * value.
 */
#include "engine/text/CFont.hpp"

#include "engine/core/ISorvantProfiler.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/SorvantEngine.hpp"

namespace sorv {

CFont::CFont(BackendFactory makeBackend) : m_makeBackend(std::move(makeBackend))
{
}

CFont::~CFont()
{
    // The fonts' faces go before the back end that made them.
    m_fonts.clear();
}

std::shared_ptr<FontData> CFont::makeFont(const String& family, int32 size, int32 variant)
{
    if (!m_backend)
    {
        return nullptr;
    }
    auto data = std::make_shared<FontData>(*m_backend, family, size, variant);
    if (!data->initialized)
    {
        return nullptr;
    }
    // insert reports true only for a family not yet in the set, so a substitution is logged once
    // however many sizes are made.
    if (!data->substitute.isEmpty() && m_loggedSubstitutes.insert(family).second)
    {
        Logger::Write(LogLevel::Info,
                      u"フォント \"" + family + u"\" の代わりに \"" + data->substitute + u"\" を使います。");
    }
    return data;
}

uint32 CFont::create(const String& family, int32 size, int32 variant)
{
    if (family.isEmpty())
    {
        Logger::Write(LogLevel::Fail, u"CFont: 空のフォント名です。");
        return 0;
    }
    std::shared_ptr<FontData> data = makeFont(family, size, variant);
    if (!data)
    {
        Logger::Write(LogLevel::Fail, u"CFont: Font の作成に失敗しました。");
        return 0;
    }
    return m_fonts.add(std::move(data));
}

void CFont::release(uint32 id)
{
    // create returns 0 on failure, so releasing 0 neither erases an entry nor reports a release to
    // the profiler.
    if (id == 0)
    {
        return;
    }
    m_fonts.erase(id);
    if (ISorvantProfiler* profiler = SorvantEngine::Instance() ? SorvantEngine::GetProfiler() : nullptr)
    {
        profiler->reportAssetRelease();
    }
}

std::shared_ptr<FontData> CFont::font(uint32 id) const
{
    // The shared pointer keeps the font alive for the caller even if its id is released meanwhile,
    // for instance from a glyph callback.
    return m_fonts.get(id);
}

String CFont::familyName(uint32 id)
{
    const auto data = font(id);
    return data ? data->family : String();
}

int32 CFont::size(uint32 id)
{
    const auto data = font(id);
    return data ? data->size : 0;
}

int32 CFont::variant(uint32 id)
{
    const auto data = font(id);
    return data ? data->variant : 0;
}

TextMetrics CFont::textMetrics(uint32 id)
{
    const auto data = font(id);
    return data ? data->metrics : TextMetrics{};
}

FontOutline CFont::getOutline(uint32 id)
{
    const auto data = font(id);
    return data ? data->outline : FontOutline{};
}

void CFont::setOutline(uint32 id, const FontOutline& outline)
{
    const auto data = font(id);
    // An outlined atlas holds finished colours, so the outline is fixed once an atlas exists and
    // later calls are ignored. Drawing into an Image makes no atlas and so leaves it changeable.
    if (data && data->atlas.isEmpty())
    {
        data->outline = outline;
    }
}

} // namespace sorv
