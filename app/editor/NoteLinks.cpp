#include "app/editor/NoteLinks.hpp"

#include "app/chart/NoteType.hpp"

#include <unordered_map>
#include <vector>

namespace fumenta {

using sorv::PlayableNote;

namespace {

constexpr std::size_t None = static_cast<std::size_t>(-1);
constexpr double FlickReach = 1.0;

// For each note, the index of the next note with the same key, or None.
template <class Key>
std::vector<std::size_t> NextWithSameKey(const sorv::Array<std::shared_ptr<PlayableNote>>& notes, Key key)
{
    std::vector<std::size_t> next(notes.size(), None);
    std::unordered_map<sorv::int32, std::size_t> seen;
    for (std::size_t i = notes.size(); i-- > 0;)
    {
        const auto [it, inserted] = seen.try_emplace(key(*notes[i]), i);
        if (!inserted)
        {
            next[i] = it->second;
            it->second = i;
        }
    }
    return next;
}

bool IsFlick(sorv::int32 type)
{
    return type == sorv::NoteType::FlickLeft || type == sorv::NoteType::FlickRight;
}

bool FlickDirectionHolds(const PlayableNote& from, const PlayableNote& to)
{
    const sorv::int32 r = from.channel % 4;
    if (r == 2 || r == 3)
    {
        return true;
    }
    if (from.type == sorv::NoteType::FlickLeft)
    {
        return to.endLane < from.endLane;
    }
    return to.endLane > from.endLane;
}

} // namespace

void LinkNotes(const sorv::Array<std::shared_ptr<PlayableNote>>& notes)
{
    for (const auto& note : notes)
    {
        note->prev.reset();
        note->next.reset();
    }
    const std::vector<std::size_t> nextInChannel = NextWithSameKey(notes, [](const PlayableNote& n) { return n.channel; });
    const std::vector<std::size_t> nextInLane = NextWithSameKey(notes, [](const PlayableNote& n) { return n.endLane; });
    // A flick already taken as another flick's partner.
    std::vector<bool> taken(notes.size(), false);
    // The first of the chain after i whose time lies after i's.
    const auto firstLater = [&](std::size_t i, const std::vector<std::size_t>& chain)
    {
        std::size_t j = chain[i];
        while (j != None && !(notes[j]->time > notes[i]->time))
        {
            j = chain[j];
        }
        return j;
    };
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        PlayableNote& note = *notes[i];
        std::size_t partner = None;
        if (IsFlick(note.type))
        {
            for (std::size_t j = firstLater(i, nextInChannel); j != None; j = nextInChannel[j])
            {
                const PlayableNote& c = *notes[j];
                if (!(c.time - note.time < FlickReach))
                {
                    break;
                }
                if (!taken[j] && IsFlick(c.type) && FlickDirectionHolds(note, c))
                {
                    partner = j;
                    taken[j] = true;
                    break;
                }
            }
        }
        else if (note.type == sorv::NoteType::Long)
        {
            partner = firstLater(i, nextInLane);
        }
        else if (note.type == sorv::NoteType::Slide)
        {
            partner = firstLater(i, nextInChannel);
        }
        if (partner != None)
        {
            note.next = notes[partner];
        }
    }
}

} // namespace fumenta
