#include "saturation.h"

#include <algorithm>

#include "sim_state.h"

namespace ovsim {

void applySaturatedShare(const FrameConfig& c, uint32_t shift, uint16_t* out) {
    const uint64_t ppm = simModes().saturatedPpm;
    if (ppm == 0) return;
    const uint32_t channels = c.format->channels, bits = c.format->significantBits;
    const uint64_t width = uint64_t(c.roi.width), height = uint64_t(c.roi.height);
    // The format keeps the top bits: 65535 becomes its top value, and one step
    // of its last bit below that is the brightest any other sample may be.
    const uint16_t top = uint16_t(0xFFFFu >> shift);
    const uint16_t below = uint16_t((quantize(0xFFFF, bits) - (1u << (16 - bits))) >> shift);
    const uint64_t samples = width * height * channels;
    for (uint64_t i = 0; i < samples; ++i) out[i] = std::min(out[i], below);
    if (c.format->mosaic) {
        // Whole 2 x 2 cells, so that a decoded colour pixel is saturated in every colour.
        const uint64_t cellsWide = width / 2, cells = cellsWide * (height / 2), chosen = cells * ppm / 1000000;
        for (uint64_t j = (cells - chosen) / 2, end = j + chosen; j < end; ++j) {
            const uint64_t x = 2 * (j % cellsWide), y = 2 * (j / cellsWide);
            for (uint64_t row = y; row < y + 2; ++row) std::fill_n(out + row * width + x, 2, top);
        }
        return;
    }
    // A band of pixels in the middle of the frame, row after row.
    const uint64_t pixels = width * height, chosen = pixels * ppm / 1000000;
    std::fill_n(out + (pixels - chosen) / 2 * channels, chosen * channels, top);
}

}  // namespace ovsim
