/*
 * Models the VEXT memory with timing arithmetic instead of stored images: arming records a start
 * time, period and counters, and the frames recorded so far are computed from the clock on each
 * query. A recording ends on stop, on rearm or clear, or through settle once its film is complete;
 * the film keeps the config, seed, first number and time that let vextFrameAt describe any frame
 * again. In live mode the ring's newest n frames come from the count since arm, and liveAnchor
 * pins which frames one readout sees. The queue holds (part, index) pairs that vextQueueHead
 * resolves to frames.
 */
#include "vext_memory.h"

#include <algorithm>

#include "ids.h"
#include "system.h"
#include "vext_packing.h"

namespace ovsim {
namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using Mode = VextState::Mode;

// Four GiB in all; vextCapacity divides it by four parts per frame.
constexpr uint64_t kMemoryBytes = 4ull << 30;

uint64_t microsecondsSinceInit(const System& s, Clock::time_point t) {
    return uint64_t(std::max<int64_t>(0, duration_cast<microseconds>(t - s.initTime).count()));
}

Clock::duration framePeriod(const System& s) {
    // Integer microseconds, e.g. a rate of 30 gives 33333.
    return microseconds(1000000 / s.option<ScalarOption>(kOptFrameRate).native());
}

// n: the film length of a recording and the depth of the live ring.
uint32_t ringLength(const System& s) {
    // The result is at least 1 even when a partition holds no frame; e.g. position 0 gives 1, and
    // position 5000 with capacity 1024 gives 1024.
    const int64_t capacity = std::max<int64_t>(1, vextPartitionCapacity(s));
    return uint32_t(std::clamp<int64_t>(s.option<ScalarOption>(kOptFramePosition).native(), 1, capacity));
}

uint64_t framesSinceArm(const VextState& v, Clock::time_point now) {
    if (now < v.start) return v.baseCount;
    // Frame 0 is exposed at start itself, hence the +1; e.g. 2.5 periods after start with
    // baseCount 0 gives 3. Before start, while an external trigger is awaited, the count stays at
    // baseCount.
    return v.baseCount + uint64_t((now - v.start) / v.period) + 1;
}

uint32_t recordedSoFar(const VextState& v, Clock::time_point now) {
    const uint64_t count = framesSinceArm(v, now);
    // In fast mode a single frame counts as the whole film.
    if (count > 0 && v.fast) return v.filmLength;
    return uint32_t(std::min<uint64_t>(count, v.filmLength));
}

// Frames the live ring has seen; in fast mode it is always full, also after n grows.
uint64_t liveFrames(const System& s, Clock::time_point now) {
    const uint64_t count = framesSinceArm(s.vext, now);
    return s.vext.fast ? std::max<uint64_t>(count, ringLength(s)) : count;
}

// Ends a recording (keeping what it recorded) or the live ring.
void endRun(System& s) {
    VextState& v = s.vext;
    const Clock::time_point now = Clock::now();
    if (v.mode == Mode::Recording) {
        v.filmFrames = recordedSoFar(v, now);
        // The max keeps nextFrameNumber from going down.
        v.nextFrameNumber = std::max(v.nextFrameNumber, v.filmFirstNumber + v.filmFrames);
    } else if (v.mode == Mode::Live) {
        // Numbering continues after every frame the ring has seen, including the ones it
        // overwrote.
        v.nextFrameNumber = v.liveFirstNumber + liveFrames(s, now);
    }
    v.mode = Mode::Idle;
    v.liveAnchor.reset();
}

// A recording that holds all its frames is over.
void settle(System& s) {
    VextState& v = s.vext;
    // Status and frame lookups call this first, so a full recording ends without a timer.
    if (v.mode == Mode::Recording && recordedSoFar(v, Clock::now()) >= v.filmLength) endRun(s);
}

}  // namespace

int64_t vextCapacity(const System& s) {
    const Rect roi = s.option<RectOption>(kOptRegion).get();
    // It uses the current region option, not the film's config; e.g. 1 MiB parts give 4 GiB / 4
    // MiB = 1024 frames.
    return int64_t(kMemoryBytes / (4 * vextPartBytes(uint64_t(roi.width) * uint64_t(roi.height))));
}

int64_t vextPartitionCapacity(const System& s) {
    // A partition count below 1 is treated as 1.
    return vextCapacity(s) / std::max(1, s.option<ScalarOption>(kOptPartitions).native());
}

uint32_t vextFilmFrames(const System& s) {
    switch (s.vext.mode) {
        case Mode::Recording:
            return recordedSoFar(s.vext, Clock::now());
        case Mode::Live:
            return 0;
        default:
            return s.vext.filmFrames;
    }
}

Range vextFrameIndexRange(const System& s) {
    // In live mode the range covers the whole ring even before it fills; vextFrameAt rejects
    // indices until it is full.
    const int64_t frames = s.vext.mode == Mode::Live ? ringLength(s) : vextFilmFrames(s);
    return {0, std::max<int64_t>(0, frames - 1)};
}

void vextArm(System& s) {
    VextState& v = s.vext;
    // Ending the old run first moves nextFrameNumber past its frames, so the new run numbers on
    // from there.
    if (v.mode != Mode::Idle) endRun(s);
    const Clock::time_point now = Clock::now();
    v.filmFrames = v.filmLength = 0;  // arming empties the memory
    v.liveAnchor.reset();
    v.period = framePeriod(s);
    v.baseCount = 0;
    v.fast = simModes().fast;
    if (s.option<ScalarOption>(kOptPartitions).native() >= 2) {
        v.mode = Mode::Live;
        v.start = now;
        v.liveFirstNumber = v.nextFrameNumber;
        v.liveSeed = newNoiseSeed();
        // With baseCount = n, the count since arm is already n, so the ring reads as full.
        if (v.fast) v.baseCount = ringLength(s);  // the ring is full at once
        return;
    }
    // Software start and internal sync record from the arm on; external sync from the next trigger.
    const int32_t sync = s.option<EnumOption>(kOptSyncMode).get();
    const bool external = sync == kSyncExternal || sync == kSyncRecordOnEdge;
    v.mode = Mode::Recording;
    // With external sync the first frame comes one trigger period after arming; later frames
    // follow the frame-rate period.
    v.start = external ? now + externalTriggerPeriod() : now;
    v.filmConfig = s.frameConfig();
    v.filmSeed = newNoiseSeed();
    v.filmFirstNumber = v.nextFrameNumber;
    v.filmFirstTimeUs = microsecondsSinceInit(s, v.start);
    v.filmPeriodUs = uint64_t(duration_cast<microseconds>(v.period).count());
    // The film length is fixed here, so later changes to the frame position option do not change
    // it.
    v.filmLength = ringLength(s);
}

void vextStop(System& s) {
    // The stop is remembered, and vextStatus reports busy until OvSimReset or a change of the
    // stuck mode clears stopIgnored.
    if (simModes().vextStuckInput) {
        s.vext.stopIgnored = true;
        return;
    }
    if (s.vext.mode != Mode::Idle) endRun(s);
}

uint32_t vextStatus(System& s) {
    // A forced status comes before settle, so while it is set, querying the status never ends a
    // recording.
    if (simModes().vextStatus) return simModes().vextStatus;
    if (simModes().vextStuckInput && s.vext.stopIgnored) return kVextStatusBusy;
    settle(s);
    const VextState& v = s.vext;
    const Clock::time_point now = Clock::now();
    switch (v.mode) {
        case Mode::Recording:
            // A recording with no frame yet, e.g. one still waiting for its trigger, reports idle.
            return recordedSoFar(v, now) == 0 ? kVextStatusIdle : kVextStatusBusy;
        case Mode::Live:
            return liveFrames(s, now) >= ringLength(s) ? kVextStatusIdle : kVextStatusBusy;
        default:
            return kVextStatusIdle;
    }
}

void vextPrepareReadout(System& s) {
    // Dropping the anchor makes the first lookup of this readout pin the ring again.
    s.vext.queue.clear();
    s.vext.liveAnchor.reset();
}

void vextSelectPart(System& s, uint32_t part) {
    // The index is captured now, so later changes to the frame index option do not move queued
    // parts.
    s.vext.queue.push_back({part, s.option<ScalarOption>(kOptFrameIndex).native()});
}

void vextClearMemory(System& s) {
    // Only a recording ends; a live ring keeps running.
    if (s.vext.mode == Mode::Recording) endRun(s);
    s.vext.filmFrames = 0;
    s.vext.queue.clear();
}

void vextFrameRateChanged(System& s) {
    VextState& v = s.vext;
    if (v.mode != Mode::Live) return;  // a recording keeps the rate it was armed with
    const Clock::time_point now = Clock::now();
    // baseCount takes the frames seen so far and start moves one new period ahead, so the count
    // continues without a jump: at start it is baseCount + 1.
    v.baseCount = liveFrames(s, now);
    v.period = framePeriod(s);
    v.start = now + v.period;
}

std::optional<VextFrame> vextFrameAt(System& s, int32_t index) {
    settle(s);
    VextState& v = s.vext;
    if (index < 0) return std::nullopt;
    if (v.mode == Mode::Live) {
        const uint64_t depth = ringLength(s), count = liveFrames(s, Clock::now());
        // No frame until the ring is full, and none at or beyond its depth.
        if (count < depth || uint64_t(index) >= depth) return std::nullopt;
        // Parts of one readout come from one frame even while the ring moves on.
        if (!v.liveAnchor || *v.liveAnchor < depth) v.liveAnchor = count;
        const uint64_t k = *v.liveAnchor - depth + uint64_t(index);
        // Frame baseCount was exposed at start, so the time is counted from there in whole
        // periods.
        const int64_t sinceStart = int64_t(k) - int64_t(v.baseCount);
        const int64_t periodUs = duration_cast<microseconds>(v.period).count();
        const int64_t timeUs = int64_t(microsecondsSinceInit(s, v.start)) + sinceStart * periodUs;
        // Live frames get film index -1 and no event, so they never show the scene event.
        return VextFrame{s.frameConfig(), v.liveFirstNumber + k, uint64_t(std::max<int64_t>(0, timeUs)), v.liveSeed, -1,
                         VextEvent{}};
    }
    // While recording, only the frames recorded so far can be read.
    if (uint32_t(index) >= vextFilmFrames(s)) return std::nullopt;
    // The event comes from the modes at lookup time, so changing it also changes frames already
    // recorded.
    const VextEvent event{VextEventKind(simModes().vextEventKind), simModes().vextEventFrame};
    return VextFrame{v.filmConfig,
                     v.filmFirstNumber + uint64_t(index),
                     v.filmFirstTimeUs + uint64_t(index) * v.filmPeriodUs,
                     v.filmSeed,
                     index,
                     event};
}

std::optional<std::pair<uint32_t, VextFrame>> vextQueueHead(System& s) {
    if (s.vext.queue.empty()) return std::nullopt;
    const VextState::SelectedPart head = s.vext.queue.front();
    // An index with no frame leaves the part queued, and vextReadyAmount then reports 0.
    const std::optional<VextFrame> frame = vextFrameAt(s, head.index);
    if (!frame) return std::nullopt;
    return std::make_pair(head.part, *frame);
}

void vextTakeQueueHead(System& s) {
    if (!s.vext.queue.empty()) s.vext.queue.pop_front();
}

void vextSetFilm(System& s, uint32_t frames) {
    VextState& v = s.vext;
    if (v.mode != Mode::Idle) endRun(s);
    v.filmConfig = s.frameConfig();
    v.filmSeed = newNoiseSeed();
    v.filmFirstNumber = 0;
    v.filmFirstTimeUs = microsecondsSinceInit(s, Clock::now());
    v.filmPeriodUs = uint64_t(duration_cast<microseconds>(framePeriod(s)).count());
    // The whole film is held at once; nextFrameNumber is not changed.
    v.filmLength = v.filmFrames = frames;
    v.queue.clear();
}

}  // namespace ovsim
