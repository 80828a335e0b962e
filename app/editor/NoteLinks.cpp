#include "app/editor/NoteLinks.hpp"

#include "app/chart/NoteType.hpp"

#include <array>
#include <unordered_map>

namespace fumenta {

using sorv::int32;

namespace {

constexpr std::size_t None = NoLink;
constexpr double FlickReach = 1.0;

using Facts = LinkFacts;

// The index of the last note seen per key: a table for the small keys that
// lanes and channels are in practice, a map for any other.
class LastSeen
{
public:
    LastSeen() { m_small.fill(None); }

    std::size_t& operator[](int32 key)
    {
        if (key >= 0 && key < static_cast<int32>(SmallKeys))
        {
            return m_small[static_cast<std::size_t>(key)];
        }
        return m_other.try_emplace(key, None).first->second;
    }

private:
    static constexpr std::size_t SmallKeys = 64;
    std::array<std::size_t, SmallKeys> m_small;
    std::unordered_map<int32, std::size_t> m_other;
};

bool IsFlick(int32 type)
{
    return type == sorv::NoteType::FlickLeft || type == sorv::NoteType::FlickRight;
}

bool FlickDirectionHolds(const Facts& from, const Facts& to)
{
    const int32 r = from.channel % 4;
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

// For each note, the next one of its channel, of its end lane and, for a
// flick, the next flick of its channel (None where there is none), in one
// pass from the end that writes every entry.
void NextOfSameKeys(const std::vector<Facts>& facts, LinkSearch& search)
{
    const std::size_t count = facts.size();
    search.nextInChannel.resize(count);
    search.nextInLane.resize(count);
    search.nextFlick.resize(count);
    LastSeen channels;
    LastSeen lanes;
    LastSeen flicks;
    for (std::size_t i = count; i-- > 0;)
    {
        const Facts& note = facts[i];
        std::size_t& inChannel = channels[note.channel];
        search.nextInChannel[i] = inChannel;
        inChannel = i;
        std::size_t& inLane = lanes[note.endLane];
        search.nextInLane[i] = inLane;
        inLane = i;
        if (IsFlick(note.type))
        {
            std::size_t& flick = flicks[note.channel];
            search.nextFlick[i] = flick;
            flick = i;
        }
        else
        {
            search.nextFlick[i] = None;
        }
    }
}

} // namespace

void FindLinks(const std::vector<LinkFacts>& facts, LinkSearch& search)
{
    NextOfSameKeys(facts, search);
    const std::vector<std::size_t>& nextInChannel = search.nextInChannel;
    const std::vector<std::size_t>& nextInLane = search.nextInLane;
    const std::vector<std::size_t>& nextFlick = search.nextFlick;
    // A flick already taken as another flick's partner.
    std::vector<bool>& taken = search.taken;
    taken.assign(facts.size(), false);
    // The first of the chain after i whose time lies after i's.
    const auto firstLater = [&](std::size_t i, const std::vector<std::size_t>& chain)
    {
        std::size_t j = chain[i];
        while (j != None && !(facts[j].time > facts[i].time))
        {
            j = chain[j];
        }
        return j;
    };
    std::vector<std::size_t>& partners = search.partners;
    partners.assign(facts.size(), None);
    for (std::size_t i = 0; i < facts.size(); ++i)
    {
        const Facts& note = facts[i];
        if (IsFlick(note.type))
        {
            for (std::size_t j = firstLater(i, nextFlick); j != None; j = nextFlick[j])
            {
                const Facts& c = facts[j];
                if (!(c.time - note.time < FlickReach))
                {
                    break;
                }
                if (!taken[j] && FlickDirectionHolds(note, c))
                {
                    partners[i] = j;
                    taken[j] = true;
                    break;
                }
            }
        }
        else if (note.type == sorv::NoteType::Long)
        {
            partners[i] = firstLater(i, nextInLane);
        }
        else if (note.type == sorv::NoteType::Slide)
        {
            partners[i] = firstLater(i, nextInChannel);
        }
    }
}

} // namespace fumenta
