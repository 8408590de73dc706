#pragma once
// How much a film's frame shows and how much it changed: its mean level and
// its mean absolute difference from the previous frame, from the raw 16-bit
// samples as the camera delivers them (a colour mosaic is read sample by
// sample, whatever its colour).
#include <cstdint>

namespace Kernels {

struct FrameActivity {
    double level = 0;   // mean sample
    double change = 0;  // mean |sample - previous sample|; 0 without a previous frame
};

// Exact sums over count samples.
struct ActivitySums {
    uint64_t count = 0;
    uint64_t sum = 0;
    uint64_t sumAbsDifference = 0;
};

// One pass over the frame: sums its samples and, when `compare`, their
// distance from the samples in `kept` (the previous frame); then leaves the
// frame's samples in `kept` for the next frame, so that a film is measured in
// a single read of each frame.
ActivitySums SumFrameActivity(const uint16_t* frame, uint16_t* kept, uint64_t count, bool compare);

// The same one sample at a time (what the vector loop must equal).
ActivitySums SumFrameActivityOneByOne(const uint16_t* frame, uint16_t* kept, uint64_t count, bool compare);

FrameActivity FinishFrameActivity(const ActivitySums& sums);

}  // namespace Kernels
