// A scene event in a VEXT film, for tests that look for it: from a chosen
// frame of the film on, a flash that halves in brightness every frame, or an
// object (a bright square) that appears and stays. Frames before the event,
// and live frames, are the plain scene.
#pragma once
#include <cstdint>

#include "pattern.h"

namespace ovsim {

enum class VextEventKind : uint32_t { None = 0, Flash = 1, Object = 2 };

struct VextEvent {
    VextEventKind kind = VextEventKind::None;
    uint32_t frame = 0;  // film index of the event's first frame
    bool operator==(const VextEvent&) const = default;
};

// Adds the event to film frame filmIndex (-1: not a film frame), whose
// samples were rendered with renderSamplesInto(..., shift, samples).
void addVextEvent(const VextEvent& event, int64_t filmIndex, const FrameConfig& config, uint32_t shift,
                  uint16_t* samples);

}  // namespace ovsim
