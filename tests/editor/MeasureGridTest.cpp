// The snap grid: every y of the chart meets one grid line of one measure,
// in order, and the columns under a chart x.
#include "app/editor/MeasureGrid.hpp"
#include "app/editor/ChartClick.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace fumenta;

namespace {

// Checks how a chart y is turned into a measure and a grid line, and a chart x into a column.
// MeasureSpans stacks the measures upwards, where y decreases, GridOf gives the lines of one
// measure, and SnapToGrid picks the line whose band holds a y. One test sweeps whole charts
// against the list of all lines; the others use single values at the edges, where the choice
// between neighbours changes.
TEST(MeasureGridTest, SweepingTheChartMeetsEveryGridTickOnceInOrder)
{
    // Each of these divides 768 evenly, so the tick of a line is exact: division 64 gives steps of
    // 12 ticks, division 12 steps of 64.
    const int32 divisions[] = {4, 8, 16, 32, 64, 12, 24, 48};
    const double rhythms[] = {1.0, 0.75, 5.0 / 8, 7.0 / 8, 15.0 / 16, 1.0 / 64};
    const double zooms[] = {0.2, 1.0, 5.0};
    for (const double zoom : zooms)
    {
        for (const double rhythm : rhythms)
        {
            // The rhythm between two whole measures, so that bands meet
            // across measures of different grids.
            const sorv::Array<double> lengths{1.0, rhythm, rhythm, 1.0};
            const double pixelsPerBeat = 80.0 * zoom;
            const auto spans = MeasureSpans(lengths, pixelsPerBeat);
            for (const int32 d : divisions)
            {
                SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", length " << rhythm << ", division " << d);
                std::vector<GridPoint> expected;
                for (std::size_t k = 0; k < spans.size(); ++k)
                {
                    const MeasureGrid grid = GridOf(spans[k], d, pixelsPerBeat);
                    for (int64 j = 0; j < grid.lineCount; ++j)
                    {
                        expected.push_back({k, j, j * (768 / d)});
                    }
                }
                std::vector<GridPoint> met;
                bool ended = false;
                // The sweep starts one beat below the chart and stops one beat above it, so both
                // outsides are covered as well.
                const double from = spans.front().bottomY + pixelsPerBeat;
                const double to = spans.back().topY - pixelsPerBeat;
                // At zoom 0.2 a whole measure is 64 pixels high and the lines of division 64 are 1
                // pixel apart, so steps of 1/16 still hit each band several times.
                for (double y = from; y > to; y -= 1.0 / 16)
                {
                    const auto point = SnapToGrid(spans, d, pixelsPerBeat, y);
                    if (!point)
                    {
                        // No point before the first hit is the space below the chart; after a hit
                        // it means the chart has ended, and any later point would reveal a gap.
                        ended = ended || !met.empty();
                        continue;
                    }
                    ASSERT_FALSE(ended) << "a gap inside the chart at y " << y;
                    // Successive samples in one band count once. A line met again later would be
                    // added a second time and fail the comparison.
                    if (met.empty() || !(met.back() == *point))
                    {
                        met.push_back(*point);
                    }
                }
                EXPECT_EQ(met, expected);
            }
        }
    }
}

TEST(MeasureGridTest, BandsLieHalfwayBetweenLines)
{
    const auto spans = MeasureSpans({1.0, 0.75, 1.0}, 80.0);
    // Measures at 0, -320 and -560 (3/4), ending at -880. Division 8, step
    // 40: line 3 of the first measure at y -120.
    const struct
    {
        int32 division;
        double y;
        std::optional<GridPoint> point;
    } cases[] = {
        {8, -120.0 - 19, GridPoint{0, 3, 288}},
        {8, -120.0 - 21, GridPoint{0, 4, 384}},
        {8, 19.9, GridPoint{0, 0, 0}},
        {8, 20.0, std::nullopt},
        // The last line of the whole measure reaches halfway to the next start.
        {8, -280.0 - 20.0, GridPoint{0, 7, 672}},
        {8, -280.0 - 20.1, GridPoint{1, 0, 0}},
        // 3/4 with division 4: lines at ticks 0, 192, 384; the last one's
        // band reaches halfway to the next measure.
        {4, -480.0 - 40, GridPoint{1, 2, 384}},
        {4, -480.0 - 40.1, GridPoint{2, 0, 0}},
        {12, -560.0 - 26.6, GridPoint{2, 1, 64}},
        {48, -560.0 - 6.6, GridPoint{2, 1, 16}},
        {64, -560.0 - 5, GridPoint{2, 1, 12}},
        {8, -860.0, GridPoint{2, 7, 672}},
        {8, -860.1, std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "division " << c.division << " y " << c.y);
        EXPECT_EQ(SnapToGrid(spans, c.division, 80.0, c.y), c.point);
    }
}

TEST(MeasureGridTest, AMeasureOfBillionsOfLinesSnapsWithoutWalkingThem)
{
    const auto spans = MeasureSpans({1.0, 2147483647.0 / 4, 1.0}, 400.0);
    const MeasureGrid grid = GridOf(spans[1], 64, 400.0);
    // The length is 2147483647 / 4 measures with 64 lines each, which makes 2147483647 * 16, about
    // 34 billion lines: too many for 32 bits or for a loop.
    EXPECT_EQ(grid.lineCount, int64{2147483647} * 16);
    const auto point = SnapToGrid(spans, 64, 400.0, grid.lineY(grid.lineCount - 2));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->measure, 1u);
    EXPECT_EQ(point->line, grid.lineCount - 2);
    // The start of a measure belongs to that measure's first line and not to the end of the huge
    // one below it.
    EXPECT_EQ(SnapToGrid(spans, 64, 400.0, spans[2].bottomY)->measure, 2u);
}

TEST(MeasureGridTest, MeasureSelectionUsesEachMeasuresExtent)
{
    // The measures take 320 and 240 pixels. Unlike snapping, which moves on to the next measure
    // half a step early, the selection changes exactly at -320.
    const auto spans = MeasureSpans({1.0, 0.75}, 80.0);
    EXPECT_EQ(MeasureAt(spans, 0.0), std::optional<std::size_t>(std::nullopt));
    EXPECT_EQ(MeasureAt(spans, -0.1), std::optional<std::size_t>(0));
    EXPECT_EQ(MeasureAt(spans, -320.0), std::optional<std::size_t>(0));
    EXPECT_EQ(MeasureAt(spans, -320.1), std::optional<std::size_t>(1));
    EXPECT_EQ(MeasureAt(spans, -560.0), std::optional<std::size_t>(1));
    EXPECT_EQ(MeasureAt(spans, -560.1), std::optional<std::size_t>(std::nullopt));
}

TEST(MeasureGridTest, ColumnsAreHalfOpen)
{
    // With the default geometry the measure column covers 0 to 90, five lanes of 70 follow up to
    // 440, and the tempo column ends at 510. An x on a border belongs to the column on its right,
    // so 160 is lane 1 and 510 is outside.
    const struct
    {
        double x;
        ChartColumn column;
    } cases[] = {
        {89.9, {ChartColumn::Measures, 0}},
        {90, {ChartColumn::Lane, 0}},
        {159.9, {ChartColumn::Lane, 0}},
        {160, {ChartColumn::Lane, 1}},
        {439.9, {ChartColumn::Lane, 4}},
        {440, {ChartColumn::Tempo, 0}},
        {509.9, {ChartColumn::Tempo, 0}},
        {510, {}},
        {-1, {}},
        {0, {ChartColumn::Measures, 0}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ColumnAt(c.x, ChartGeometry{}), c.column) << c.x;
    }
}

} // namespace
