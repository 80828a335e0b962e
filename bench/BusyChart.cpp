/*
 * Builds a long, dense chart in memory, the same on every run. A first pass over the measures
 * places rhythms and tempo changes; lengths are then updated, and a second pass fills each measure
 * with notes up to its length.
 */
#include "bench/BusyChart.hpp"

#include "app/chart/ChangeTempo.hpp"
#include "app/chart/PlayableNote.hpp"

#include <memory>
#include <random>

namespace bench {

sorv::Score BusyChart()
{
    sorv::Score score;
    score.header.title = u"ベンチマーク";
    score.header.song = u"song.ogg";
    score.header.bpm = u"180";
    // The last measure there is, so every one is made.
    static_cast<void>(score.ensureMeasure(sorv::Score::MaxMeasures - 1));
    // The fixed seed, with % instead of a standard distribution, gives the same notes under any
    // standard library.
    std::mt19937 random(42);
    for (std::size_t i = 0; i < score.measures.size(); ++i)
    {
        sorv::Measure& measure = *score.measures[i];
        if (i % 50 == 10)
        {
            measure.rhythm = std::make_shared<sorv::Rhythm>(3, 4);
        }
        else if (i % 50 == 20)
        {
            measure.rhythm = std::make_shared<sorv::Rhythm>(7, 8);
        }
        else if (i % 50 == 30)
        {
            measure.rhythm = std::make_shared<sorv::Rhythm>(4, 4);
        }
        if (i % 8 == 0)
        {
            // Measure 8 gets 181, measure 16 gets 182.
            measure.notes.push_back(std::make_shared<sorv::ChangeTempo>(0, 180.0 + static_cast<double>(i % 7)));
        }
    }
    // Must come before the second pass, which reads measure.length.
    score.updateMeasureLengths();
    for (std::size_t i = 0; i < score.measures.size(); ++i)
    {
        sorv::Measure& measure = *score.measures[i];
        // At length 1, 768 ticks make 24 steps of 32 or 16 of 48.
        const int step = i % 3 == 0 ? 32 : 48;
        const int ticks = static_cast<int>(measure.length * 768);
        for (int tick = 0; tick < ticks; tick += step)
        {
            for (int channel = 0; channel < 2; ++channel)
            {
                if (random() % 100 < 88)
                {
                    // Drawn in its own statement, so argument evaluation order can't change the
                    // chart.
                    const int lane = static_cast<int>(random() % 5);
                    measure.notes.push_back(std::make_shared<sorv::PlayableNote>(tick, lane, lane, channel,
                                                                                 1 + static_cast<int>(random() % 5)));
                }
            }
        }
    }
    return score;
}

} // namespace bench
