#pragma once
// What the program itself carries of others' work, with the notices their
// licences ask to be shown: code built into it (the engine, {fmt}'s header
// code, giflib, tinyobjloader) and the typefaces it embeds. Shared
// libraries it only loads carry their own notices. The log page closes
// with these (LogPage::Footer).

#include "engine/core/String.hpp"

#include <vector>

namespace sorv::LogCredits {

struct Credit
{
    StringView title;
    // The rights holders, one line each.
    std::vector<StringView> holders;
    // The licence, paragraph by paragraph; none for our own engine.
    std::vector<StringView> licence;
};

const std::vector<Credit>& All();

} // namespace sorv::LogCredits
