#pragma once
// Sensor saturation: pixels whose samples reach the top value of the camera's
// data format (before any display mapping), counted, and marked on a drawn
// frame in one colour; pixels the display shows at full white although the
// sensor did not clip them in another.
#include <cstdint>

#include "PixelFormat.h"

namespace Kernels {

// The top sample of a format that keeps `bits` significant bits in the high
// bits of each 16-bit sample (16 and more: 65535).
constexpr uint16_t SensorTop(uint32_t bits) {
    return bits >= 16 ? uint16_t(0xFFFF) : uint16_t(0xFFFF & ~((1u << (16 - bits)) - 1u));
}

// Pixels with a sample at or above top: Mono and Bayer one sample a pixel,
// Bgr a pixel when any of its three samples is. Other layouts count 0.
uint64_t CountSensorSaturated(const uint16_t* samples, uint32_t width, uint32_t height, uint32_t layout, uint16_t top);

// The least sample that the gain shift shows at full white (DisplayByte 255)
// and every larger one too; 65535 when no such run exists (shifts of 16 and
// more lose the high bits).
uint16_t DisplayWhiteOfShift(uint32_t shift);
// The same of an 8-bit display table (kTableSize entries): the start of the
// run of 255 entries that ends the table, 65535 when the last entry is not 255.
uint16_t DisplayWhiteOfTable(const uint8_t* table);

struct SaturationLevels {
    uint16_t sensorTop = 0xFFFF;
    // Per colour, blue, green, red: the display white of that colour's
    // samples (Mono uses green's). A sample at 65535 is always at the top, so
    // 65535 here marks nothing as clipped by the display alone.
    uint16_t white[3] = {0xFFFF, 0xFFFF, 0xFFFF};
};

// Display colours as StoreBgr words (blue in bits 0-7).
struct SaturationColours {
    uint32_t sensor = 0;
    uint32_t display = 0;
};

// Recolours the first `columns` x `rows` pixels of a frame already drawn into
// target: a pixel at the sensor's top in colours.sensor; else a pixel with a
// sample at or above its colour's white in colours.display. Mono: the sample;
// Bayer: the pixel's own sample against the white of its colour in the GRBG
// mosaic; Bgr: any of the three samples. Other pixels stay as drawn. False,
// and nothing written, for other layouts or depths.
bool MarkSaturation(const uint16_t* samples, uint32_t width, uint32_t layout, const SaturationLevels& levels,
                    const SaturationColours& colours, uint32_t columns, uint32_t rows, const DisplayTarget& target);

}  // namespace Kernels
