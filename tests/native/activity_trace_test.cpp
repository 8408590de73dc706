// The activity trace: a frame's level and change against a literal sum (the
// vector loop with every length of tail), the coarse-to-fine order, the
// automatic threshold and the search for events.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Kernels/ActivityTrace.h"

using namespace Kernels;

namespace {

// The lengths 0, 1, 7, 8, 9, 15, 16 and 17 sit on and around multiples of 8 and 16, so every short
// tail after a vector step is reached. Each length is run with compare off and on. Both the vector
// path and the one-by-one path must leave the kept frame equal to the new frame.
TEST(FrameActivity, SumsEqualTheLiteralOnesAndKeepTheFrame) {
    std::mt19937 random(7);
    for (uint64_t count : {0, 1, 7, 8, 9, 15, 16, 17, 1000, 4099}) {
        for (bool compare : {false, true}) {
            std::vector<uint16_t> frame(count), kept(count);
            for (auto& s : frame) s = uint16_t(random());
            for (auto& s : kept) s = uint16_t(random());
            // The extremes where the distance is largest.
            if (count > 2) frame[0] = 0xFFFF, kept[0] = 0, frame[1] = 0, kept[1] = 0xFFFF;
            // This is the reference: a plain sum and the distance. The distance is computed in
            // int, so the difference of two uint16 values cannot wrap.
            uint64_t sum = 0, distance = 0;
            for (uint64_t i = 0; i < count; ++i) {
                sum += frame[i];
                distance += uint64_t(std::abs(int(frame[i]) - int(kept[i])));
            }
            // The one-by-one path gets its own copy because SumFrameActivity overwrites kept with
            // the frame. Without the copy, the second call would compare the frame with itself.
            std::vector<uint16_t> keptByOne = kept;
            const ActivitySums sums = SumFrameActivity(frame.data(), kept.data(), count, compare);
            const ActivitySums byOne = SumFrameActivityOneByOne(frame.data(), keptByOne.data(), count, compare);
            EXPECT_EQ(sums.count, count);
            EXPECT_EQ(sums.sum, sum) << count;
            // With compare off, the difference total must be zero, even though kept differs from
            // frame.
            EXPECT_EQ(sums.sumAbsDifference, compare ? distance : 0) << count;
            EXPECT_EQ(byOne.sum, sum);
            EXPECT_EQ(byOne.sumAbsDifference, sums.sumAbsDifference);
            EXPECT_EQ(kept, frame) << count;
            EXPECT_EQ(keptByOne, frame) << count;
        }
    }
}

// Long enough for the vector loop's 32-bit lanes to be emptied into the
// totals several times, at the largest values.
TEST(FrameActivity, LongRunsOfExtremesSumExactly) {
    // 393229 samples of 65535 add up to about 2.6e10, far past 2^32. The extra 13 leaves a scalar
    // tail after the vector loop.
    const uint64_t count = 16384 * 8 * 3 + 13;
    std::vector<uint16_t> frame(count, 0xFFFF), kept(count, 0);
    const ActivitySums sums = SumFrameActivity(frame.data(), kept.data(), count, true);
    EXPECT_EQ(sums.sum, count * 0xFFFF);
    EXPECT_EQ(sums.sumAbsDifference, count * 0xFFFF);
    // The first call has already copied the all-0xFFFF frame into kept. So a zero frame differs
    // from it by 0xFFFF at every sample, and the expected total is again count * 0xFFFF.
    std::vector<uint16_t> zeros(count, 0);
    EXPECT_EQ(SumFrameActivity(zeros.data(), kept.data(), count, true).sumAbsDifference, count * 0xFFFF);
}

TEST(FrameActivity, MeansOfAFlatStep) {
    std::vector<uint16_t> kept(100, 1000), frame(100, 1600);
    // Level is the mean of the frame, 1600. Change is the mean absolute difference from kept, 1600
    // - 1000 = 600.
    const FrameActivity a = FinishFrameActivity(SumFrameActivity(frame.data(), kept.data(), 100, true));
    EXPECT_EQ(a.level, 1600);
    EXPECT_EQ(a.change, 600);
    // An empty sum (count 0) must give level 0 rather than divide by zero.
    EXPECT_EQ(FinishFrameActivity({}).level, 0);
}

TEST(ActivityTrace, CoarseToFineOrderVisitsEveryFrameOnce) {
    struct Case {
        int32_t first, last, step;
        std::vector<int32_t> order;
    };
    // The cases cover a step of 2 over 0..5 (the even frames first, then the odd ones), a step
    // larger than the span, a single frame, and first > last, which gives nothing. The last case,
    // 0..4 with step 4, visits 0 and 4 first and then the three frames between.
    const Case cases[] = {
        {0, 5, 2, {0, 2, 4, 1, 3, 5}}, {10, 13, 64, {10, 11, 12, 13}}, {3, 3, 64, {3}}, {5, 4, 64, {}},
        {0, 4, 4, {0, 4, 1, 2, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(CoarseToFineOrder(c.first, c.last, c.step), c.order) << c.first;
    // The expectations fit a default step of 64. Frames 0, 64, ..., 3264 fill indices 0 to 51, so
    // index 52 is the first fine frame, 1.
    const std::vector<int32_t> film = CoarseToFineOrder(0, 3274);
    EXPECT_EQ(film.size(), 3275u);
    EXPECT_EQ(film[1], 64);
    EXPECT_EQ(film[51], 3264);
    EXPECT_EQ(film[52], 1);
}

// A film of `changes` (frame first + i has changes[i]; the first has none).
ActivityTrace Trace(int32_t first, const std::vector<double>& changes) {
    // With no changes, last is first - 1, which gives an empty trace. Every frame gets level 100,
    // so only the change varies.
    ActivityTrace trace(first, first + int32_t(changes.size()) - 1);
    for (size_t i = 0; i < changes.size(); ++i) trace.Set(first + int32_t(i), {100.0, changes[i]});
    return trace;
}

TEST(ActivityTrace, ThresholdIsTheMedianPlusRobustSpreads) {
    struct Case {
        std::vector<double> changes;
        double threshold;
    };
    // The first frame's change is left out of the statistics, as the deviation lists in the
    // comments show. Both zero-spread cases fit a spread floor equal to the larger of one unit and
    // 2 % of the median. For median 10, 2 % is 0.2, so the floor is 1 and the threshold is 10 + 5
    // = 15. For median 1000, the floor is 20, so the threshold is 1000 + 5 * 20 = 1100.
    const Case cases[] = {
        {{}, 0},
        {{0}, 0},
        // Median 10, deviations 0 0 0 0 90: the floor (one unit) of spread.
        {{0, 10, 10, 10, 10, 100}, 15},
        // Median 500, deviations 0 100 100 100 ...: 1.4826 x 100 per spread.
        {{0, 400, 500, 600, 500, 400, 600, 500}, 500 + 5 * 148.26},
        // Constant changes: 2 % of the median per spread.
        {{0, 1000, 1000, 1000}, 1100},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AutomaticThreshold(Trace(0, c.changes)), c.threshold, 1e-9) << c.changes.size();
    // The changes after the first are 400, 500 and 600. Their median is 500, and their deviations
    // 100, 0 and 100 have median 100. With a multiplier of 2, the threshold is 500 + 2 * 148.26.
    EXPECT_NEAR(AutomaticThreshold(Trace(0, {0, 400, 500, 600}), 2.0), 500 + 2 * 148.26, 1e-9);
}

TEST(ActivityTrace, EventsBeginWhereTheChangePassesTheThreshold) {
    // Frames 10 ... 29; events begin at 14 (three frames above) and 25.
    std::vector<double> changes(20, 10.0);
    // The nineteen measured changes are fifteen tens plus 900, 450, 225 and 700. That gives median
    // 10, zero spread, the one-unit floor and a threshold of 15. So frames 14, 15 and 16 form one
    // run above the threshold, and frame 25 another.
    changes[0] = 0;
    changes[4] = 900, changes[5] = 450, changes[6] = 225;
    changes[15] = 700;
    const ActivityTrace trace = Trace(10, changes);
    const double threshold = AutomaticThreshold(trace);
    EXPECT_EQ(trace.LargestChange()->first, 14);
    struct Case {
        int32_t from;
        std::optional<int32_t> next, previous;
    };
    // NextEvent looks strictly after `from` and PreviousEvent strictly before it. So starting at
    // 14 finds 25 next and nothing before. Frames 15 and 16 are inside the run that begins at 14
    // and are not events of their own. Starts outside 10..29, such as -5 and 99, still search the
    // whole film.
    const Case cases[] = {
        {10, 14, std::nullopt}, {13, 14, std::nullopt}, {14, 25, std::nullopt}, {15, 25, 14},
        {16, 25, 14},           {24, 25, 14},           {25, std::nullopt, 14}, {29, std::nullopt, 25},
        {-5, 14, std::nullopt}, {99, std::nullopt, 25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextEvent(trace, c.from, threshold), c.next) << c.from;
        EXPECT_EQ(PreviousEvent(trace, c.from, threshold), c.previous) << c.from;
    }
    // A threshold moved above the second event leaves the first alone.
    EXPECT_EQ(NextEvent(trace, 15, 800), std::nullopt);
    EXPECT_EQ(PreviousEvent(trace, 29, 800), 14);
}

TEST(ActivityTrace, FramesNotMeasuredAreNoEventAndCountAsUnknown) {
    // A fresh trace has no frame measured.
    ActivityTrace trace(0, 9);
    EXPECT_FALSE(trace.Complete());
    trace.Set(5, {10, 500});
    // Setting the same frame twice counts it once. The frame 12 is outside 0..9 and is dropped.
    trace.Set(5, {10, 500});
    trace.Set(12, {1, 1});  // outside: ignored
    EXPECT_EQ(trace.KnownCount(), 1);
    // Frames 0 to 4 are unknown and are not taken as events, so the search reaches the measured
    // frame 5.
    EXPECT_EQ(NextEvent(trace, 0, 100), 5);
    EXPECT_FALSE(trace.Known(4));
    // The trace is complete only once every frame in its range is set.
    for (int32_t f = 0; f < 10; ++f) trace.Set(f, {10, f == 5 ? 500.0 : 0.0});
    EXPECT_TRUE(trace.Complete());
}

TEST(ActivityTrace, FragmentAroundStaysInTheFilm) {
    struct Case {
        int32_t event, margin, first, last, low, high;
    };
    // The fragment is event plus or minus margin, clipped to the film. For example, 5 - 10 clips
    // to 0 and 395 + 10 clips to 399. A zero or negative margin gives just the event frame.
    const Case cases[] = {
        {100, 10, 0, 399, 90, 110}, {5, 10, 0, 399, 0, 15},      {395, 10, 0, 399, 385, 399},
        {100, 0, 0, 399, 100, 100}, {100, -3, 0, 399, 100, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FragmentAround(c.event, c.margin, c.first, c.last), std::pair(c.low, c.high)) << c.event;
}

}  // namespace
