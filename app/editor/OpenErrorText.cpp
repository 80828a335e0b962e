/*
 * Puts together the question asked before a chart with errors is opened: the lost lines first,
 * then at most ListedOpenErrors errors, then the closing sentence, which OpenErrorQuestion adds to
 * the finished list.
 */
#include "app/editor/OpenErrorText.hpp"

#include <algorithm>

namespace fumenta {

sorv::String OpenErrorList(const sorv::Array<sorv::String>& errors, const sorv::LinesOutOfRange& outOfRange)
{
    sorv::String text;
    if (outOfRange.count > 0)
    {
        text += sorv::OutOfRangeLinesText(outOfRange);
        text += u"\n";
    }
    const std::size_t listed = std::min(errors.size(), ListedOpenErrors);
    for (std::size_t i = 0; i < listed; ++i)
    {
        text += errors[i];
        text += u"\n";
    }
    // Exactly 20 errors are listed whole without this note; the 21st brings it on.
    if (errors.size() > ListedOpenErrors)
    {
        text += u"(21個以上のエラーは省略しています。)\n";
    }
    return text;
}

sorv::String OpenErrorQuestion(const sorv::Array<sorv::String>& errors, const sorv::LinesOutOfRange& outOfRange)
{
    return OpenErrorList(errors, outOfRange) + u"エラーを無視して読み込みますか？";
}

bool HasOpenErrors(const sorv::Score& chart)
{
    return !chart.errors.empty() || chart.outOfRange.count > 0;
}

} // namespace fumenta
