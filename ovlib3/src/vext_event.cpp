#include "vext_event.h"

#include <algorithm>

namespace ovsim {

namespace {

constexpr uint32_t kFlashBrightness = 24000;   // 16-bit units at the event's frame
constexpr uint32_t kObjectBrightness = 20000;  // 16-bit units, while the object is in view

// Adds `amount` (16-bit units) to the samples of sensor rows y0 ... y1 - 1 and
// columns x0 ... x1 - 1 that lie in the region, saturating at the format's top.
void brighten(const FrameConfig& c, uint32_t shift, uint16_t* samples, int64_t x0, int64_t x1, int64_t y0, int64_t y1,
              uint32_t amount) {
    const uint32_t add = amount >> shift, top = 0xFFFFu >> shift;
    const int64_t left = std::max<int64_t>(x0, c.roi.x), right = std::min<int64_t>(x1, c.roi.x + c.roi.width);
    const int64_t upper = std::max<int64_t>(y0, c.roi.y), lower = std::min<int64_t>(y1, c.roi.y + c.roi.height);
    for (int64_t y = upper; y < lower; ++y) {
        uint16_t* row = samples + (y - c.roi.y) * c.roi.width;
        for (int64_t x = left; x < right; ++x) {
            uint16_t& s = row[x - c.roi.x];
            s = uint16_t(std::min<uint32_t>(s + add, top));
        }
    }
}

}  // namespace

void addVextEvent(const VextEvent& event, int64_t filmIndex, const FrameConfig& c, uint32_t shift, uint16_t* samples) {
    if (event.kind == VextEventKind::None || filmIndex < int64_t(event.frame)) return;
    const int64_t since = filmIndex - int64_t(event.frame);
    const int64_t w = c.sensorWidth, h = c.sensorHeight;
    if (event.kind == VextEventKind::Flash) {
        if (since < 16) brighten(c, shift, samples, 0, w, 0, h, kFlashBrightness >> since);
        return;
    }
    // The object: a square a quarter of the sensor's height, left of the centre.
    const int64_t side = h / 4, x = w / 8, y = h / 2 - side / 2;
    brighten(c, shift, samples, x, x + side, y, y + side, kObjectBrightness);
}

}  // namespace ovsim
