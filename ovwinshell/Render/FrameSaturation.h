#pragma once
// What the renderer found of the sensor's saturation in the frame it draws,
// handed to every surface before it draws: whether marking is on, the top
// sample of the camera's data format, and how many pixels reach it.
#include <cstdint>
#include <cstdio>
#include <string>

namespace Render {

struct FrameSaturation {
    bool on = false;
    uint16_t sensorTop = 0xFFFF;
    uint64_t count = 0;   // pixels at the sensor's top
    uint64_t pixels = 0;  // pixels of the frame
    bool operator==(const FrameSaturation&) const = default;

    double Percent() const { return pixels ? 100.0 * double(count) / double(pixels) : 0.0; }
    // "count (share %)": digits, space, point, brackets and the percent sign only.
    std::string CountAndShare() const {
        char text[64];
        std::snprintf(text, sizeof text, "%llu (%.2f%%)", static_cast<unsigned long long>(count), Percent());
        return text;
    }
};

}  // namespace Render
