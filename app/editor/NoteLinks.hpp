#pragma once
// The links of flick, long and slide chains, which drawing shows as a wide
// line from a note to its `next`.

#include "engine/core/Types.hpp"

#include <vector>

namespace fumenta {

using sorv::int32;

// What the link rules read of a note.
struct LinkFacts
{
    double time;
    int32 channel;
    int32 endLane;
    int32 type;
};

inline constexpr std::size_t NoLink = static_cast<std::size_t>(-1);

// For notes in time order, the index of each one's partner: a
// flick links to the first later flick of its channel less than a second on
// that no earlier flick took, in its direction unless the channel's
// remainder by 4 is 2 or 3 (left: a smaller end lane, right: a greater
// one); a long note to the first later note of its end lane; a slide to the
// first later note of its channel. "Later" is a strictly greater time. A
// partner lies after its note, so one pass from the end finds every note's
// first later note of its lane and of its channel from the answer of the
// next note there, and the flicks walk only the flicks of their channel.
struct LinkSearch
{
    // The result: each note's partner, or NoLink.
    std::vector<std::size_t> partners;
    // The search's own arrays, kept from one layout to the next so that the
    // pass after every click allocates nothing.
    std::vector<std::size_t> nextInChannel;
    std::vector<std::size_t> nextInLane;
    std::vector<std::size_t> laterInChannel;
    std::vector<std::size_t> laterInLane;
    std::vector<std::size_t> nextFlick;
    // The flicks, last first.
    std::vector<std::size_t> flicks;
    std::vector<bool> taken;
};
void FindLinks(const std::vector<LinkFacts>& facts, LinkSearch& search);

} // namespace fumenta
