/*
 * Turns a voice query's attribute text into a number and that number into a language name. The two
 * steps are separate, so a caller can tell text that names no LCID from an LCID the table lacks.
 * Both lookups report failure as nullopt.
 */
#include "platform/speech/LanguageCodes.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace sorv::platform::speech {

namespace {

// Keys are decimal while attributes are hexadecimal: "411" is read as 1041 and finds "ja".
constexpr std::array<std::pair<std::uint32_t, std::string_view>, 34> LcidLanguages{{
    {1025, "ar"}, {1026, "bg"},    {1027, "ca"},  {1028, "cmn"},   {1029, "cs"}, {1030, "da"},    {1031, "de"},
    {1032, "el"}, {1033, "en-us"}, {1035, "fi"},  {1036, "fr"},    {1037, "he"}, {1038, "hu"},    {1040, "it"},
    {1041, "ja"}, {1042, "ko"},    {1043, "nl"},  {1044, "nb"},    {1045, "pl"}, {1046, "pt-br"}, {1048, "ro"},
    {1049, "ru"}, {1050, "hr"},    {1051, "sk"},  {1053, "sv"},    {1054, "th"}, {1055, "tr"},    {1057, "id"},
    {1058, "uk"}, {1066, "vi"},    {2052, "cmn"}, {2057, "en-gb"}, {2070, "pt"}, {3082, "es"},
}};

} // namespace

std::optional<std::string_view> LanguageOfLcid(std::uint32_t lcid)
{
    const auto* found =
        std::find_if(LcidLanguages.begin(), LcidLanguages.end(), [&](const auto& e) { return e.first == lcid; });
    if (found == LcidLanguages.end())
    {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::uint32_t> LcidOfAttributes(std::string_view attributes)
{
    constexpr std::string_view Key = "Language";
    const std::size_t key = attributes.find(Key);
    // A missing key passes its npos on, so the one test below covers both a missing key and a
    // missing equals sign.
    const std::size_t equals = key == std::string_view::npos ? key : attributes.find('=', key + Key.size());
    if (equals == std::string_view::npos)
    {
        return std::nullopt;
    }
    std::string_view value = attributes.substr(equals + 1);
    // A value that is empty or all spaces gives npos; min cuts it to the size, which remove_prefix
    // must not exceed.
    value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
    std::uint32_t lcid = 0;
    // Parsing stops at the first character that is not a hexadecimal digit, so text after the
    // number is ignored.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), lcid, 16);
    if (error != std::errc() || end == value.data())
    {
        return std::nullopt;
    }
    return lcid;
}

} // namespace sorv::platform::speech
