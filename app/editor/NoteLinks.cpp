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

// The first note after i on a chain (next[i] its next note of the same
// key) whose time lies after i's, walked.
std::size_t FirstLaterByWalk(const std::vector<Facts>& facts, const std::vector<std::size_t>& next, std::size_t i)
{
    std::size_t j = next[i];
    while (j != None && !(facts[j].time > facts[i].time))
    {
        j = next[j];
    }
    return j;
}

// The first note after i of the same key whose time lies after i's, from
// the next such note and its own answer: an equal time shares that answer.
// Any other case (a time that is not a number) walks.
std::size_t FirstLater(const std::vector<Facts>& facts, const std::vector<std::size_t>& next,
                       const std::vector<std::size_t>& later, std::size_t i)
{
    const std::size_t following = next[i];
    if (following == None || facts[following].time > facts[i].time)
    {
        return following;
    }
    if (facts[following].time == facts[i].time)
    {
        return later[following];
    }
    return FirstLaterByWalk(facts, next, i);
}

// For each note, the next note of its channel and of its end lane, the
// first later ones of each and, for a flick, the next flick of its channel
// (None where there is none), in one pass from the end that writes every
// entry; the flicks are listed last first.
void LaterOfSameKeys(const std::vector<Facts>& facts, LinkSearch& search)
{
    const std::size_t count = facts.size();
    search.nextInChannel.resize(count);
    search.nextInLane.resize(count);
    search.laterInChannel.resize(count);
    search.laterInLane.resize(count);
    search.nextFlick.resize(count);
    search.flicks.clear();
    LastSeen channels;
    LastSeen lanes;
    LastSeen flicks;
    for (std::size_t i = count; i-- > 0;)
    {
        const Facts& note = facts[i];
        std::size_t& inChannel = channels[note.channel];
        search.nextInChannel[i] = inChannel;
        search.laterInChannel[i] = FirstLater(facts, search.nextInChannel, search.laterInChannel, i);
        inChannel = i;
        std::size_t& inLane = lanes[note.endLane];
        search.nextInLane[i] = inLane;
        search.laterInLane[i] = FirstLater(facts, search.nextInLane, search.laterInLane, i);
        inLane = i;
        if (IsFlick(note.type))
        {
            std::size_t& flick = flicks[note.channel];
            search.nextFlick[i] = flick;
            flick = i;
            search.flicks.push_back(i);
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
    LaterOfSameKeys(facts, search);
    std::vector<std::size_t>& partners = search.partners;
    partners.resize(facts.size());
    for (std::size_t i = 0; i < facts.size(); ++i)
    {
        const int32 type = facts[i].type;
        const std::size_t inLane = search.laterInLane[i];
        const std::size_t inChannel = search.laterInChannel[i];
        partners[i] = type == sorv::NoteType::Long ? inLane : type == sorv::NoteType::Slide ? inChannel : None;
    }
    // Flicks in time order: an earlier flick takes its partner first.
    const std::vector<std::size_t>& nextFlick = search.nextFlick;
    std::vector<bool>& taken = search.taken;
    taken.assign(facts.size(), false);
    for (auto flick = search.flicks.rbegin(); flick != search.flicks.rend(); ++flick)
    {
        const std::size_t i = *flick;
        const Facts& note = facts[i];
        for (std::size_t j = FirstLaterByWalk(facts, nextFlick, i); j != None; j = nextFlick[j])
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
}

} // namespace fumenta
