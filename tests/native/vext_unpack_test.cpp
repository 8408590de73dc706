// The VEXT unpacking and combining kernels: where single bits land, the
// background rule, frames whose pixel count is not a multiple of ten, and a
// randomised round trip through the simulated camera's packer.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Kernels/CpuFeatures.h"
#include "Kernels/VextUnpack.h"
#include "vext_packing.h"

using namespace Kernels;

namespace {

// Four zeroed word planes, each sized by VextPlaneWords for the pixel count.
struct Planes {
    explicit Planes(size_t pixelCount) {
        for (auto& plane : words) plane.assign(VextPlaneWords(pixelCount), 0);
    }
    // The array lives inside the object, so the returned pointer is valid only while this Planes
    // exists.
    const uint32_t* const* Pointers() {
        for (int k = 0; k < 4; ++k) pointers[k] = words[k].data();
        return pointers;
    }
    std::vector<uint32_t> words[4];
    const uint32_t* pointers[4] = {};
};

// A null background means no subtraction is done.
std::vector<uint16_t> Combined(Planes& planes, size_t pixelCount, const uint16_t* background = nullptr,
                               uint16_t offset = 0) {
    std::vector<uint16_t> out(pixelCount);
    CombineVextPlanes(planes.Pointers(), pixelCount, background, offset, out.data());
    return out;
}

using Unpacker = void (*)(const uint8_t*, size_t, uint32_t*);

// Every way this processor can unpack and combine.
struct Path {
    Unpacker unpack;
    VextPositionCombiner combine;
    const char* name;
};
// Scalar unpacking, once with no combiner and once with SSE2, is always tested; the shuffled
// unpacker and the AVX2 combiner are added only when the processor reports them usable.
std::vector<Path> Paths() {
    std::vector<Path> paths = {{&UnpackVextPartScalar, nullptr, "scalar"},
                               {&UnpackVextPartScalar, &CombineVextPositionsSse2, "SSE2"}};
    if (Ssse3Usable()) paths.push_back({&UnpackVextPartShuffled, &CombineVextPositionsSse2, "SSSE3"});
    if (Avx2Usable()) paths.push_back({&UnpackVextPartShuffled, &CombineVextPositionsAvx2, "AVX2"});
    return paths;
}

// The camera's four parts for 10-bit samples, packed by the simulator.
struct Packed {
    // The simulator's part size must be at least what the kernel's VextPartBytes asks for, so the
    // unpacker gets every byte it expects. The 0xEE fill marks bytes the packer does not write.
    explicit Packed(const std::vector<uint16_t>& samples10) : pixels(samples10.size()) {
        const size_t partBytes = size_t(ovsim::vextPartBytes(pixels));
        EXPECT_GE(partBytes, VextPartBytes(pixels));
        uint8_t* pointers[4];
        // assign runs before data() in the comma expression, so the pointer refers to the resized
        // buffer.
        for (int k = 0; k < 4; ++k) pointers[k] = (parts[k].assign(partBytes, 0xEE), parts[k].data());
        ovsim::packVextFrame(samples10.data(), pixels, pointers);
    }
    // Each part is unpacked into its own plane before the chosen combiner merges the four planes
    // into samples.
    std::vector<uint16_t> Decode(const Path& path, const uint16_t* background = nullptr, uint16_t offset = 0) {
        Planes planes(pixels);
        for (int k = 0; k < 4; ++k) path.unpack(parts[k].data(), pixels, planes.words[k].data());
        std::vector<uint16_t> out(pixels);
        CombineVextPlanesWith(path.combine, planes.Pointers(), pixels, background, offset, out.data());
        return out;
    }
    size_t pixels;
    std::vector<uint8_t> parts[4];
};

}  // namespace

// Word 1 of a plane covers pixels 10 to 19. Setting bit 24 there must turn on exactly one bit of
// one pixel: plane 0 gives pixel 14 bit 15, plane 3 gives pixel 15 bit 14, and every other pixel
// stays zero.
TEST(VextUnpack, BitTwentyFourOfEachPlaneLandsInPixelFiveOrSix) {
    struct Case {
        int plane;
        int pixel;  // 0-based within the position
        int bit;
    };
    const Case cases[] = {{0, 4, 15}, {1, 5, 15}, {2, 4, 13}, {3, 5, 14}};
    for (const Case& c : cases) {
        Planes planes(20);
        planes.words[c.plane][1] = 1u << 24;  // the second position: pixels 10..19
        const std::vector<uint16_t> out = Combined(planes, 20);
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], i == size_t(10 + c.pixel) ? 1u << c.bit : 0u) << "plane " << c.plane << " pixel " << i;
    }
}

TEST(VextUnpack, BackgroundSubtractionAndItsAbsence) {
    // 1003 is not a multiple of ten, so the last position is only partly filled.
    const size_t pixels = 1003;
    std::mt19937 random(7);
    std::vector<uint16_t> samples(pixels);
    for (auto& s : samples) s = uint16_t(random() & 0x3FF);
    Packed packed(samples);
    const std::vector<uint16_t> zero(pixels, 0);
    for (const Path& path : Paths()) {
        SCOPED_TRACE(path.name);
        const std::vector<uint16_t> raw = packed.Decode(path);
        // Decoded samples are the 10-bit values moved to the top of 16 bits, so 0x3FF decodes as
        // 0xFFC0.
        for (size_t i = 0; i < pixels; ++i) ASSERT_EQ(raw[i], samples[i] << 6) << i;
        // Subtracting a frame from itself leaves exactly the offset in every pixel.
        for (uint16_t v : packed.Decode(path, raw.data(), kVextBackgroundOffset)) ASSERT_EQ(v, kVextBackgroundOffset);
        // Over a zero background, each pixel is its raw value plus the offset, clamped at 0xFFFF.
        const std::vector<uint16_t> overZero = packed.Decode(path, zero.data(), kVextBackgroundOffset);
        for (size_t i = 0; i < pixels; ++i)
            ASSERT_EQ(overZero[i], raw[i] ? std::min(raw[i] + kVextBackgroundOffset, 0xFFFF) : kVextBackgroundOffset);
    }
}

// The sizes range from 1 to 4194304 pixels, with several counts that are not multiples of ten.
TEST(VextUnpack, RandomRoundTripsOfAnySize) {
    struct Size {
        uint32_t width, height;
    };
    // 641 and 643 pixels need one word more than whole blocks of 640 pixels hold.
    const Size sizes[] = {{1, 1}, {3, 3}, {7, 1}, {10, 1}, {641, 1}, {643, 1}, {33, 17}, {1024, 1024}, {2048, 2048}};
    // A fixed seed makes a failing size and pixel reproducible.
    std::mt19937 random(11);
    for (const Size& size : sizes) {
        std::vector<uint16_t> samples(size_t(size.width) * size.height);
        for (auto& s : samples) s = uint16_t(random() & 0x3FF);
        Packed packed(samples);
        for (const Path& path : Paths()) {
            const std::vector<uint16_t> out = packed.Decode(path);
            for (size_t i = 0; i < samples.size(); ++i)
                ASSERT_EQ(out[i], samples[i] << 6)
                    << path.name << " " << size.width << "x" << size.height << " pixel " << i;
        }
    }
}
