// Sensor saturation: counting and the marking colours per pixel, case by case.
#include <gtest/gtest.h>

#include <vector>

#include "Kernels/Saturation.h"

using namespace Kernels;

namespace {

// kDrawn is painted into every pixel before marking, so a pixel that still reads kDrawn afterwards
// was left alone; the three colours differ, so a read-back value shows which mark, if any, landed.
constexpr uint32_t kSensor = 0x0000FF, kDisplay = 0xFFFF00, kDrawn = 0x123456;
constexpr SaturationColours kColours{kSensor, kDisplay};

// One row of the parameterised test: a 20 x 2 frame filled with sample everywhere except one
// pixel, plus the colour that pixel alone should end with.
struct MarkCase {
    const char* name;
    uint32_t layout;
    SaturationLevels levels;
    uint16_t sample;    // every sample of the frame but the tested pixel's
    uint16_t pixel[3];  // the tested pixel's samples (one for Mono and Bayer)
    uint32_t x, y;      // where it lies in a 20 x 2 frame
    uint32_t expected;  // its colour after marking
};

// Top 0xFFC0 (10 bits); whites 0xF000 except where a case says.
constexpr SaturationLevels kTenBit{0xFFC0, {0xF000, 0xF000, 0xF000}};
// The cases put green at (0,0), red at (1,0) and blue at (18,1), so each colour is compared with
// its own white here.
constexpr SaturationLevels kBayerWhites{0xFFC0, {0xE000, 0xF000, 0xD000}};  // blue, green, red

// A sample at or above sensorTop gets the sensor colour even when it also reaches a display white,
// as in "mono at the top". For BGR, one of the three samples reaching a level is enough. "mono no
// display white" uses a background of 0 and a pixel of 0xFEFF, one step under its top of 0xFF00.
const MarkCase kCases[] = {
    {"mono below both", kLayoutMono, kTenBit, 0x1000, {0xEFFF}, 3, 1, kDrawn},
    {"mono display white", kLayoutMono, kTenBit, 0x1000, {0xF000}, 17, 0, kDisplay},
    {"mono at the top", kLayoutMono, kTenBit, 0x1000, {0xFFC0}, 19, 1, kSensor},
    {"mono 65535 with no display white",
     kLayoutMono,
     {0xFFC0, {0xFFFF, 0xFFFF, 0xFFFF}},
     0x1000,
     {0xFFFF},
     5,
     0,
     kSensor},
    {"mono no display white", kLayoutMono, {0xFF00, {0xFFFF, 0xFFFF, 0xFFFF}}, 0, {0xFEFF}, 8, 1, kDrawn},
    {"bayer red at its white", kLayoutBayer, kBayerWhites, 0x1000, {0xD000}, 1, 0, kDisplay},
    {"bayer green under its white", kLayoutBayer, kBayerWhites, 0x1000, {0xD000}, 0, 0, kDrawn},
    {"bayer blue at its white", kLayoutBayer, kBayerWhites, 0x1000, {0xE000}, 18, 1, kDisplay},
    {"bayer at the top", kLayoutBayer, kBayerWhites, 0x1000, {0xFFC0}, 16, 1, kSensor},
    {"bgr one sample at the top", kLayoutBgr, kTenBit, 0x1000, {0x1000, 0xFFC0, 0x1000}, 9, 1, kSensor},
    {"bgr one sample display white", kLayoutBgr, kTenBit, 0x1000, {0x1000, 0x1000, 0xF100}, 18, 0, kDisplay},
    {"bgr below", kLayoutBgr, kTenBit, 0x1000, {0xEFFF, 0xEFFF, 0xEFFF}, 2, 1, kDrawn},
};

class MarkSaturationCase : public testing::TestWithParam<MarkCase> {};

TEST_P(MarkSaturationCase, ColoursOnlyTheTestedPixel) {
    const MarkCase& c = GetParam();
    constexpr uint32_t kWidth = 20, kHeight = 2;
    // BGR interleaves three samples per pixel; Mono and Bayer store one.
    const uint32_t perPixel = c.layout == kLayoutBgr ? 3 : 1;
    std::vector<uint16_t> samples(size_t(kWidth) * kHeight * perPixel, c.sample);
    // The tested pixel's samples start at (y * 20 + x) * perPixel; for example, (9,1) in BGR
    // starts at sample 87.
    for (uint32_t k = 0; k < perPixel; ++k) samples[(size_t(c.y) * kWidth + c.x) * perPixel + k] = c.pixel[k];
    // The same marking is checked into 3-byte and 4-byte pixels.
    for (uint32_t bpp : {3u, 4u}) {
        // The extra byte at the end is a guard; it must still read 0xEE after marking.
        std::vector<uint8_t> image(size_t(kWidth) * kHeight * bpp + 1, 0xEE);
        for (uint32_t p = 0; p < kWidth * kHeight; ++p)
            for (uint32_t b = 0; b < 3; ++b) image[p * bpp + b] = uint8_t(kDrawn >> (8 * b));
        // The pitch is exactly kWidth * bpp, so rows lie back to back and only the guard byte lies
        // past the last pixel.
        ASSERT_TRUE(MarkSaturation(samples.data(), kWidth, c.layout, c.levels, kColours, kWidth, kHeight,
                                   {image.data(), ptrdiff_t(kWidth * bpp), bpp}));
        for (uint32_t p = 0; p < kWidth * kHeight; ++p) {
            const uint32_t want = p == c.y * kWidth + c.x ? c.expected : kDrawn;
            const uint8_t* at = image.data() + size_t(p) * bpp;
            EXPECT_EQ(uint32_t(at[0] | at[1] << 8 | at[2] << 16), want) << c.name << " pixel " << p << " bpp " << bpp;
        }
        // Catches any write past the final pixel.
        EXPECT_EQ(image.back(), 0xEE) << c.name;
    }
    // If the background itself reached the top, all 39 other pixels would count. Every listed case
    // has a background below its top, so the count is 1 when the pixel expects the sensor colour
    // and 0 otherwise, e.g. "mono at the top" expects 1.
    const uint64_t atTop = c.levels.sensorTop <= c.sample ? kWidth * kHeight - 1 : 0;
    EXPECT_EQ(CountSensorSaturated(samples.data(), kWidth, kHeight, c.layout, c.levels.sensorTop),
              atTop + (c.expected == kSensor ? 1 : 0))
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, MarkSaturationCase, testing::ValuesIn(kCases));

// Each top is 0xFFFF with its lowest 16 - bits bits cleared: 10 bits clear 6 bits and give 0xFFC0.
TEST(Saturation, TopsAndDisplayWhites) {
    EXPECT_EQ(SensorTop(8), 0xFF00);
    EXPECT_EQ(SensorTop(10), 0xFFC0);
    EXPECT_EQ(SensorTop(12), 0xFFF0);
    EXPECT_EQ(SensorTop(16), 0xFFFF);
    // For every shift, the display white is the smallest sample that shows as 255: the white
    // itself maps to 255 and the value just below it does not.
    for (uint32_t shift = 0; shift < 16; ++shift) {
        const uint16_t white = DisplayWhiteOfShift(shift);
        EXPECT_EQ(DisplayByte(white, shift), 255) << shift;
        EXPECT_LT(DisplayByte(white - 1u, shift), 255) << shift;
    }
    // DisplayWhiteOfTable gives the first index holding 255. With no such entry it gives 0xFFFF;
    // after entries 40000 onward are set to 255, it gives 40000.
    std::vector<uint8_t> table(kTableSize, 7);
    EXPECT_EQ(DisplayWhiteOfTable(table.data()), 0xFFFF);
    for (uint32_t i = 40000; i < kTableSize; ++i) table[i] = 255;
    EXPECT_EQ(DisplayWhiteOfTable(table.data()), 40000);
}

TEST(Saturation, CountsALargeFrameInEveryLayout) {
    // Past the vector loops' 16-bit lane counters and with a tail.
    const uint32_t width = 1027, height = 300;
    // BGR reads all three samples per pixel, while Mono and Bayer read only the first width *
    // height samples of the same buffer.
    std::vector<uint16_t> samples(size_t(width) * height * 3, 100);
    uint64_t expectedBgr = 0;
    // Every seventh sample is set exactly at the top, so equality must count as saturated.
    for (size_t i = 0; i < samples.size(); i += 7) samples[i] = 0xFFF0;
    // A run of three consecutive samples holds at most one multiple of 7, so each BGR pixel counts
    // at most once here.
    for (size_t p = 0; p < size_t(width) * height; ++p)
        expectedBgr += samples[3 * p] == 0xFFF0 || samples[3 * p + 1] == 0xFFF0 || samples[3 * p + 2] == 0xFFF0;
    uint64_t expectedMono = 0;
    for (size_t i = 0; i < size_t(width) * height; ++i) expectedMono += samples[i] == 0xFFF0;
    EXPECT_EQ(CountSensorSaturated(samples.data(), width, height, kLayoutMono, 0xFFF0), expectedMono);
    // Bayer is counted like Mono: one sample per pixel against a single top.
    EXPECT_EQ(CountSensorSaturated(samples.data(), width, height, kLayoutBayer, 0xFFF0), expectedMono);
    EXPECT_EQ(CountSensorSaturated(samples.data(), width, height, kLayoutBgr, 0xFFF0), expectedBgr);
    // An unknown layout counts nothing.
    EXPECT_EQ(CountSensorSaturated(samples.data(), width, height, 7, 0xFFF0), 0u);
}

}  // namespace
