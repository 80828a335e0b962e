#include "app/chart/OstrelLine.hpp"

#include "app/chart/ChartSyntax.hpp"
#include "app/chart/Fraction.hpp"
#include "app/chart/Ticks.hpp"
#include "engine/core/Format.hpp"

#include <algorithm>
#include <utility>

namespace sorv {

namespace {

int32 DecimalDigits(int32 value)
{
    int32 digits = 1;
    for (; value >= 10; value /= 10)
    {
        ++digits;
    }
    return digits;
}

// One digit per note, so the reader's count of notes stays in step; a lane
// that one digit cannot hold is written as a missing lane (0).
char16_t LaneDigit(int32 lane)
{
    return lane >= -1 && lane <= 8 ? static_cast<char16_t>(u'1' + lane) : u'0';
}

} // namespace

int32 SlotOfTick(double length, int32 slots, int32 tick)
{
    if (slots <= 0 || tick < 0)
    {
        return -1;
    }
    // Start a little before the slot the exact product points at, then walk
    // to the first slot that reads the tick or beyond.
    const double estimate = static_cast<double>(tick) * slots / (length * TicksPerWholeNote);
    for (int32 slot = estimate >= 2.0 && estimate < slots ? static_cast<int32>(estimate) - 1 : 0; slot < slots; ++slot)
    {
        const int32 read = TickAt(length, static_cast<double>(slot) / slots);
        if (read >= tick)
        {
            return read == tick ? slot : -1;
        }
    }
    return -1;
}

OstrelLine::OstrelLine(int32 measure_, int32 channel_, double measureLength, std::shared_ptr<PlayableNote> firstNote)
    : measure(measure_), channel(channel_), measureTicks(MeasureTicks(measureLength)), m_length(measureLength),
      m_divisor(Gcd(measureTicks, firstNote->tick))
{
    notes.push_back(std::move(firstNote));
    const Grid grid = chooseGrid(m_divisor, -1);
    m_slots = grid.slots;
    m_step = grid.step;
    m_coarsestFloor = grid.coarsestFloor;
}

bool OstrelLine::holdsOnDivisorGrid(int32 divisor, int32 extraTick) const
{
    // Slot tick / divisor should read the tick back; the floating-point
    // product is checked rather than trusted.
    const int32 slots = measureTicks / divisor;
    const auto reads = [&](int32 tick)
    { return tick < measureTicks && TickAt(m_length, static_cast<double>(tick / divisor) / slots) == tick; };
    if (extraTick >= 0 && !reads(extraTick))
    {
        return false;
    }
    // Notes already checked on this very grid need no second look.
    if (m_step == divisor && m_slots == slots)
    {
        return true;
    }
    return std::all_of(notes.begin(), notes.end(),
                       [&](const std::shared_ptr<PlayableNote>& note) { return reads(note->tick); });
}

bool OstrelLine::holds(int32 slots, int32 extraTick) const
{
    if (extraTick >= 0 && SlotOfTick(m_length, slots, extraTick) < 0)
    {
        return false;
    }
    return std::all_of(notes.begin(), notes.end(),
                       [&](const std::shared_ptr<PlayableNote>& note)
                       { return SlotOfTick(m_length, slots, note->tick) >= 0; });
}

OstrelLine::Grid OstrelLine::chooseGrid(int32 divisor, int32 extraTick) const
{
    const int32 count = static_cast<int32>(notes.size()) + (extraTick >= 0 ? 1 : 0);
    // "#" channel "," measure ":" types ":" starts ":" ends
    const int32 fixed = 1 + DecimalDigits(channel) + 1 + DecimalDigits(measure) + 1 + 1 + count + 1 + count;
    const int32 maxSlots = static_cast<int32>(MaxChartLineLength) - fixed;
    // The grid of the greatest common divisor first: its slots are the ticks
    // themselves.
    if (divisor > 0 && measureTicks / divisor <= maxSlots && holdsOnDivisorGrid(divisor, extraTick))
    {
        return {measureTicks / divisor, divisor, m_coarsestFloor};
    }
    // Else the coarsest grid whose slots the reader turns into the ticks. A
    // grid that fails for some notes fails for more, so the search can start
    // where the last one for fewer notes ended.
    for (int32 slots = m_coarsestFloor; slots <= maxSlots; ++slots)
    {
        if (holds(slots, extraTick))
        {
            return {slots, 0, slots};
        }
    }
    return {0, 0, std::max(m_coarsestFloor, maxSlots + 1)};
}

bool OstrelLine::tryAdd(const std::shared_ptr<PlayableNote>& note)
{
    if (note->channel != channel || !fits())
    {
        return false;
    }
    for (const std::shared_ptr<PlayableNote>& existing : notes)
    {
        if (existing->tick == note->tick)
        {
            return false;
        }
    }
    const int32 divisor = Gcd(m_divisor, note->tick);
    const Grid grid = chooseGrid(divisor, note->tick);
    if (grid.slots == 0)
    {
        return false;
    }
    notes.push_back(note);
    m_divisor = divisor;
    m_slots = grid.slots;
    m_step = grid.step;
    m_coarsestFloor = grid.coarsestFloor;
    return true;
}

String OstrelLine::toString() const
{
    Array<std::pair<int32, const PlayableNote*>> placed;
    placed.reserve(notes.size());
    for (const std::shared_ptr<PlayableNote>& note : notes)
    {
        placed.emplace_back(m_step > 0 ? note->tick / m_step : SlotOfTick(m_length, m_slots, note->tick), note.get());
    }
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    String types(static_cast<std::size_t>(m_slots), u'0');
    String starts;
    String ends;
    starts.reserve(placed.size());
    ends.reserve(placed.size());
    for (const auto& [slot, note] : placed)
    {
        types[static_cast<std::size_t>(slot)] = static_cast<char16_t>(u'0' + note->type);
        starts.push_back(LaneDigit(note->startLane));
        ends.push_back(LaneDigit(note->endLane));
    }
    return FormatWith(u"#{},{}:{}:{}:{}", channel, measure, types, starts, ends);
}

} // namespace sorv
