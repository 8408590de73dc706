#pragma once
// A film's activity trace: for each frame first ... last its mean level and
// its change from the previous frame (FrameActivity.h), filled in coarse to
// fine; the automatic threshold a change must pass to count as an event, and
// the search for the next and previous event.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "FrameActivity.h"

namespace Kernels {

// Every step-th frame from first on (the film's shape at once), then the
// frames between in film order.
constexpr int32_t kCoarseStep = 64;
std::vector<int32_t> CoarseToFineOrder(int32_t first, int32_t last, int32_t step = kCoarseStep);

class ActivityTrace {
public:
    ActivityTrace() = default;
    ActivityTrace(int32_t first, int32_t last);

    int32_t First() const { return first_; }
    int32_t Last() const { return last_; }
    bool Empty() const { return points_.empty(); }
    bool Contains(int32_t frame) const { return frame >= first_ && frame <= last_ && !Empty(); }
    // Frames measured so far, and whether all are.
    int32_t KnownCount() const { return known_; }
    bool Complete() const { return !Empty() && known_ == int32_t(points_.size()); }

    void Set(int32_t frame, const FrameActivity& activity);
    bool Known(int32_t frame) const { return Contains(frame) && points_[Slot(frame)].known; }
    // Of a frame measured (zeros before).
    FrameActivity At(int32_t frame) const;
    // The largest change measured, and its frame (the first of equals).
    std::optional<std::pair<int32_t, double>> LargestChange() const;

    bool operator==(const ActivityTrace&) const = default;

private:
    struct Point {
        FrameActivity activity;
        bool known = false;
        bool operator==(const Point& other) const {
            return known == other.known && activity.level == other.activity.level &&
                   activity.change == other.activity.change;
        }
    };
    size_t Slot(int32_t frame) const { return size_t(frame - first_); }

    int32_t first_ = 0, last_ = -1, known_ = 0;
    std::vector<Point> points_;
};

// The automatic threshold: the median of the changes measured (the film's
// first frame has none) plus kThresholdSpreads robust spreads, a spread being
// 1.4826 x the median absolute deviation, but at least 2 % of the median and
// one sample unit, so that a film whose change hardly varies still needs a
// clear step to count. 0 before any change is measured.
constexpr double kThresholdSpreads = 5.0;
double AutomaticThreshold(const ActivityTrace& trace, double spreads = kThresholdSpreads);

// An event begins at a frame whose change passes the threshold after one
// whose change does not (frames not yet measured do not pass). The next event
// begins after `from`, the previous one before it; none when there is none.
std::optional<int32_t> NextEvent(const ActivityTrace& trace, int32_t from, double threshold);
std::optional<int32_t> PreviousEvent(const ActivityTrace& trace, int32_t from, double threshold);

// The fragment event - margin ... event + margin, within the film first ... last.
std::pair<int32_t, int32_t> FragmentAround(int32_t event, int32_t margin, int32_t first, int32_t last);

}  // namespace Kernels
