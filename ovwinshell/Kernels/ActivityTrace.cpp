/*
 * Fills and queries a per-frame activity table, and finds the frames where a change first rises
 * above a threshold drawn from the changes themselves.
 */
#include "ActivityTrace.h"

#include <algorithm>
#include <cmath>

namespace Kernels {

namespace {

// Works on a copy with a partial sort: for an even count the upper middle comes from nth_element
// and the lower is the largest value before it, so {4,1,3,2} gives (2+3)/2 = 2.5; an empty list
// gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + middle, values.end());
    const double upper = values[middle];
    if (values.size() % 2) return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + middle);
    return (lower + upper) / 2;
}

bool Passes(const ActivityTrace& trace, int32_t frame, double threshold) {
    return trace.Known(frame) && trace.At(frame).change > threshold;
}

bool BeginsEvent(const ActivityTrace& trace, int32_t frame, double threshold) {
    // A frame before the trace or not yet measured does not pass, so the first measured frame over
    // the threshold begins an event.
    return Passes(trace, frame, threshold) && !Passes(trace, frame - 1, threshold);
}

}  // namespace

std::vector<int32_t> CoarseToFineOrder(int32_t first, int32_t last, int32_t step) {
    std::vector<int32_t> order;
    if (last < first) return order;
    // A step of 0 or less is treated as 1, which gives plain film order.
    step = std::max(step, 1);
    order.reserve(size_t(last - first) + 1);
    // 64-bit counters keep frame += step from overflowing near the int32 limit; first 0, last 5,
    // step 2 gives 0, 2, 4, then 1, 3, 5.
    for (int64_t frame = first; frame <= last; frame += step) order.push_back(int32_t(frame));
    for (int64_t frame = first; frame <= last; ++frame)
        if ((frame - first) % step != 0) order.push_back(int32_t(frame));
    return order;
}

ActivityTrace::ActivityTrace(int32_t first, int32_t last) : first_(first), last_(last) {
    // last before first leaves the trace empty, so Contains and Known refuse every frame.
    if (last >= first) points_.resize(size_t(int64_t(last) - first + 1));
}

void ActivityTrace::Set(int32_t frame, const FrameActivity& activity) {
    if (!Contains(frame)) return;
    Point& point = points_[Slot(frame)];
    // known_ counts each frame once, however often it is set again.
    if (!point.known) ++known_;
    point = {activity, true};
}

FrameActivity ActivityTrace::At(int32_t frame) const {
    return Known(frame) ? points_[Slot(frame)].activity : FrameActivity{};
}

std::optional<std::pair<int32_t, double>> ActivityTrace::LargestChange() const {
    std::optional<std::pair<int32_t, double>> largest;
    for (int32_t frame = first_; frame <= last_; ++frame)
        if (Known(frame) && (!largest || At(frame).change > largest->second)) largest = {frame, At(frame).change};
    return largest;
}

double AutomaticThreshold(const ActivityTrace& trace, double spreads) {
    std::vector<double> changes;
    // Starts one past First because the first frame's change has no previous frame.
    for (int32_t frame = trace.First() + 1; frame <= trace.Last(); ++frame)
        if (trace.Known(frame)) changes.push_back(trace.At(frame).change);
    if (changes.empty()) return 0;
    const double median = Median(changes);
    std::vector<double> deviations;
    deviations.reserve(changes.size());
    for (double change : changes) deviations.push_back(std::fabs(change - median));
    // With every change at 10, the median is 10 and the deviations' median 0, so the spread is
    // max(0, 0.2, 1) = 1 and the threshold 10 + 5 × 1 = 15.
    const double spread = std::max({1.4826 * Median(std::move(deviations)), 0.02 * median, 1.0});
    return median + spreads * spread;
}

std::optional<int32_t> NextEvent(const ActivityTrace& trace, int32_t from, double threshold) {
    // from itself is never returned; a from before the trace starts the search at First.
    for (int32_t frame = std::max(from + 1, trace.First()); frame <= trace.Last(); ++frame)
        if (BeginsEvent(trace, frame, threshold)) return frame;
    return std::nullopt;
}

std::optional<int32_t> PreviousEvent(const ActivityTrace& trace, int32_t from, double threshold) {
    for (int32_t frame = std::min(from - 1, trace.Last()); frame >= trace.First(); --frame)
        if (BeginsEvent(trace, frame, threshold)) return frame;
    return std::nullopt;
}

std::pair<int32_t, int32_t> FragmentAround(int32_t event, int32_t margin, int32_t first, int32_t last) {
    margin = std::max(margin, 0);
    // Computed in 64 bits so event ± margin cannot overflow: event 5 with margin 10 in the film 0
    // ... 100 gives 0 ... 15.
    const int64_t low = std::max<int64_t>(int64_t(event) - margin, first);
    const int64_t high = std::min<int64_t>(int64_t(event) + margin, last);
    return {int32_t(low), int32_t(high)};
}

}  // namespace Kernels
