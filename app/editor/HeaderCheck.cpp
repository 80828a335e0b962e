/*
 * Turns the chart format's verdict on a header value into a message. The editor's field is matched
 * to the format's tag by member pointer; the label only fills the text.
 */
#include "app/editor/HeaderCheck.hpp"

#include "app/chart/ChartCapacity.hpp"
#include "engine/core/Format.hpp"

namespace fumenta {

namespace {

constexpr const char16_t* CommaText =
    u"「{}」に「,」は使用出来ません。譜面ファイルには「,」の前までしか保存されません。";
constexpr const char16_t* LineBreakText = u"「{}」に改行は使用出来ません。";
constexpr const char16_t* TooLongText = u"「{}」が長すぎるため、譜面ファイルの1行に収まりません。";

} // namespace

sorv::String HeaderRefusal(const HeaderField& field, const sorv::String& value)
{
    for (const sorv::ScoreHeader::Field& tag : sorv::ScoreHeader::Fields())
    {
        if (tag.member != field.member)
        {
            continue;
        }
        switch (sorv::HeaderValueFit(tag, value))
        {
        case sorv::HeaderFit::Comma:
            return sorv::FormatWith(CommaText, field.label);
        case sorv::HeaderFit::LineBreak:
            return sorv::FormatWith(LineBreakText, field.label);
        case sorv::HeaderFit::TooLong:
            return sorv::FormatWith(TooLongText, field.label);
        case sorv::HeaderFit::Fits:
            // Leaves the switch, not the loop: the search goes on through the remaining tags.
            break;
        }
    }
    // Also reached when no tag has the field's member, so such a field is not refused.
    return sorv::String();
}

} // namespace fumenta
