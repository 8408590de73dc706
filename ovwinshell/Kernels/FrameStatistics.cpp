/*
 * Computes one frame's statistics in stages: it picks the samples to read, derives the threshold
 * range from the previous mean, builds exact integer sums with a vector loop plus a one-by-one
 * remainder, and turns the sums into the five printed figures. SumFrameStatistics uses the widest
 * loop this processor runs, chosen once, while SumFrameStatisticsWith takes the loop as an
 * argument. Bgr frames have their green samples copied into stack chunks first, so every loop only
 * sees contiguous runs of current and previous samples.
 */
#include "FrameStatistics.h"

#include <algorithm>
#include <cmath>

#include "CpuFeatures.h"
#include "FrameStatisticsPaths.h"

namespace Kernels {

namespace {

// The literal rule, one pixel at a time: what the vector loops leave over and
// the whole run where no vector loop applies.
void AddRunOneByOne(const uint16_t* current, const uint16_t* previous, uint64_t count, uint32_t shift, uint32_t mask,
                    const ThresholdRange& range, StatisticsSums& sums) {
    // Each pixel adds to the plain sums; only values inside low ... high add to the threshold
    // sums, and an empty range (low 1, high 0) admits none.
    for (uint64_t i = 0; i < count; ++i) {
        const uint32_t f = StatisticsValue(current[i], shift, mask);
        const uint32_t p = StatisticsValue(previous[i], shift, mask);
        sums.sum += f;
        sums.sumSquares += uint64_t(f) * f;
        sums.sumAbsDifference += f > p ? f - p : p - f;
        if (f >= range.low && f <= range.high) {
            ++sums.thresholdCount;
            sums.thresholdSum += f;
            sums.thresholdSumSquares += uint64_t(f) * f;
        }
    }
}

}  // namespace

// Bgr reads every third sample from index 1, the green one; any other code keeps stride 1 and
// offset 0. Example: a 4 x 2 Bgr frame gives count 8, at indices 1, 4, ..., 22.
SampleSelection SelectFrameSamples(uint32_t width, uint32_t height, uint32_t layout) {
    SampleSelection selection;
    selection.count = uint64_t(width) * height;
    if (layout == kLayoutBgr) {
        selection.stride = 3;
        selection.offset = 1;
    }
    return selection;
}

uint64_t FrameSampleCount(uint32_t width, uint32_t height, uint32_t layout) {
    return uint64_t(width) * height * (layout == kLayoutBgr ? 3 : 1);
}

uint32_t StatisticsDownShift(uint32_t mask) {
    // The down-shift brings the lowest bit the mask keeps to bit 0; the switch compares only the
    // low 16 bits, so 0x1FF00 also gives 8.
    switch (mask & 0xFFFF) {
        case 0xFF00:
            return 8;
        case 0xFFC0:
            return 6;
        case 0xFFF0:
            return 4;
        default:
            return 0;
    }
}

// Example: a mean of 100 gives bounds 70 and 130, so low = 70 + 1 = 71 and high = 130 - 1 = 129.
ThresholdRange StatisticsThreshold(double previousMean) {
    const double lowBound = 0.7 * previousMean, highBound = 1.3 * previousMean;
    ThresholdRange range;
    // Also false for a mean of 0, a negative one, infinities and NaN: no value fits.
    if (!(lowBound < highBound)) return range;
    // The smallest integer above lowBound and the largest below highBound.
    const double low = lowBound < 0 ? 0.0 : std::floor(lowBound) + 1.0;
    // A high bound past 65536 is clamped to 65535, the largest value F can take.
    const double high = highBound > 65536.0 ? 65535.0 : std::ceil(highBound) - 1.0;
    // Too large a mean, or too narrow a band (a mean of 0.5 gives 0.35 and 0.65, so low 1 and high
    // 0), leaves the empty default range.
    if (low > 65535.0 || high < low) return range;
    range.low = uint32_t(low);
    range.high = uint32_t(high);
    return range;
}

VectorStatisticsRule MakeVectorStatisticsRule(uint32_t shift, uint32_t mask, const ThresholdRange& threshold) {
    VectorStatisticsRule rule;
    rule.shift = shift;
    rule.mask = mask & 0xFFFF;
    rule.down = StatisticsDownShift(mask);
    rule.low = threshold.low;
    rule.high = threshold.high;
    rule.threshold = !threshold.Empty();
    // The largest value the mask leaves after its down-shift picks the loop: 0xFF00 >> 8 = 255 and
    // 0xFFC0 >> 6 = 1023 take the narrow loop, 0xFFFF takes the wide one.
    rule.wide = (rule.mask >> rule.down) > 4095;
    return rule;
}

StatisticsRunAdder BestStatisticsRunAdder() {
    // The function-local static makes the choice once, on the first call; without usable AVX2 the
    // SSE2 loop is used.
    static const StatisticsRunAdder best = Avx2Usable() ? &AddStatisticsRunAvx2 : &AddStatisticsRunSse2;
    return best;
}

StatisticsSums SumFrameStatisticsWith(StatisticsRunAdder adder, const uint16_t* current, const uint16_t* previous,
                                      uint32_t width, uint32_t height, uint32_t layout, uint32_t shift, uint32_t mask,
                                      double previousMean) {
    StatisticsSums sums;
    const SampleSelection selection = SelectFrameSamples(width, height, layout);
    sums.pixels = selection.count;
    // With nothing to read or a missing frame only pixels is set; the finishing step then guards
    // the zero count.
    if (selection.count == 0 || !current || !previous) return sums;
    // Truncating here gives the one-by-one remainder and the vector rule the same 16-bit mask.
    mask &= 0xFFFF;
    const ThresholdRange range = StatisticsThreshold(previousMean);
    const VectorStatisticsRule rule = MakeVectorStatisticsRule(shift, mask, range);
    // A run: the vector loop takes what it can, the rest goes one by one.
    auto addRun = [&](const uint16_t* c, const uint16_t* p, uint64_t count) {
        // A null adder takes nothing, so done is 0 and the whole run goes one by one.
        const uint64_t done = adder ? adder(c, p, count, rule, sums) : 0;
        AddRunOneByOne(c + done, p + done, count - done, shift, mask, range, sums);
    };
    if (selection.stride == 1) {
        addRun(current + selection.offset, previous + selection.offset, selection.count);
        return sums;
    }
    // Bgr: the green samples are gathered into short contiguous runs first.
    constexpr uint64_t kChunk = 1024;
    // Stack buffers for one chunk of current and previous greens; the last chunk may be shorter
    // than 1024.
    uint16_t greens[kChunk], previousGreens[kChunk];
    const uint16_t* c = current + selection.offset;
    const uint16_t* p = previous + selection.offset;
    // Each chunk is its own run; 1024 is a multiple of both vector widths, so only the last chunk
    // can leave samples to the one-by-one loop.
    for (uint64_t done = 0; done < selection.count;) {
        const uint64_t n = std::min(kChunk, selection.count - done);
        for (uint64_t i = 0; i < n; ++i) {
            greens[i] = c[i * 3];
            previousGreens[i] = p[i * 3];
        }
        addRun(greens, previousGreens, n);
        c += n * 3;
        p += n * 3;
        done += n;
    }
    return sums;
}

StatisticsSums SumFrameStatistics(const uint16_t* current, const uint16_t* previous, uint32_t width, uint32_t height,
                                  uint32_t layout, uint32_t shift, uint32_t mask, double previousMean) {
    return SumFrameStatisticsWith(BestStatisticsRunAdder(), current, previous, width, height, layout, shift, mask,
                                  previousMean);
}

FrameStatistics FinishFrameStatistics(const StatisticsSums& sums) {
    FrameStatistics result;
    // Zero pixels or zero thresholded pixels count as one, so an empty frame gives zero figures
    // instead of a division by zero.
    const double n = double(std::max<uint64_t>(sums.pixels, 1));
    const double c = double(std::max<uint64_t>(sums.thresholdCount, 1));
    result.mean = double(sums.sum) / n;
    // The maximum with 0.0 keeps rounding from putting a slightly negative variance under the
    // square root.
    result.deviation = std::sqrt(std::max(0.0, double(sums.sumSquares) / n - result.mean * result.mean));
    const double thresholdMean = double(sums.thresholdSum) / c;
    result.thresholdDeviation =
        std::sqrt(std::max(0.0, double(sums.thresholdSumSquares) / c - thresholdMean * thresholdMean));
    result.meanDifference = double(sums.sumAbsDifference) / n;
    // Example: a deviation of 2 gives 500; a flat frame, deviation 0, gives 1000.
    result.dynamicRange = 1000.0 / (result.deviation < 0.0001 ? 1.0 : result.deviation);
    return result;
}

}  // namespace Kernels
