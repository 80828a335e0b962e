#pragma once
// The links of flick, long and slide chains, which drawing shows as a wide
// line from a note to its `next`.

#include "app/chart/PlayableNote.hpp"
#include "engine/core/Array.hpp"

#include <memory>

namespace fumenta {

// Over notes in time order. Each note's `prev` and `next` are cleared, then:
// a flick links to the first later flick of its channel less than a second
// on that no earlier flick took, in its direction unless the channel's
// remainder by 4 is 2 or 3 (left: a smaller end lane, right: a greater one);
// a long note to the first later note of its end lane; a slide to the first
// later note of its channel. "Later" is a strictly greater time. Every
// `prev` is empty afterwards. A partner lies after its note in the list, so
// each search starts there and walks only the notes of the same lane or
// channel.
void LinkNotes(const sorv::Array<std::shared_ptr<sorv::PlayableNote>>& notes);

} // namespace fumenta
