// The saturated share of the test controls: a chosen part of every frame's
// pixels at the top value of the data format, the rest just below it.
#pragma once
#include <cstdint>

#include "pattern.h"

namespace ovsim {

// Applies the current share (SimModes::saturatedPpm; 0 leaves the frame as it
// is) to samples rendered with `shift` (out: the region's samples, already >> shift).
void applySaturatedShare(const FrameConfig& config, uint32_t shift, uint16_t* out);

}  // namespace ovsim
