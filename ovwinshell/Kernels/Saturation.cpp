/*
 * Counts the pixels whose samples reach the sensor's top value, and recolours a frame already
 * drawn so that pixels at the sensor top or at display white stand out. MarkSaturation checks its
 * inputs and picks a 3- or 4-byte store. MarkFrame then walks the rows, sending Bgr rows to
 * MarkBgrRow and Mono or Bayer rows to MarkSingleRow, each with that row's pair of column whites.
 * With SSE2, both markers and both counters first test 8 to 24 samples at once. They classify
 * single pixels only where some lane hits, and scalar tails finish what remains.
 */
#include "Saturation.h"

#include "PixelStore.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kernels {

namespace {

// The colour of a GRBG mosaic sample (0 blue, 1 green, 2 red).
inline uint32_t MosaicColour(uint32_t x, uint32_t y) {
    // Even rows run G R G R and odd rows B G B G, so (1,0) gives red (2) and (0,1) gives blue (0).
    if ((y & 1) == 0) return (x & 1) ? 2 : 1;
    return (x & 1) ? 1 : 0;
}

// The SIMD prefilters use min(top, white): a sample below both levels can never be marked, so this
// is the lowest level that needs a closer look.
inline uint16_t Lower(uint16_t a, uint16_t b) { return a < b ? a : b; }

// What a pixel is: 0 nothing, 1 at the sensor's top, 2 white on the display only.
inline uint32_t SampleClass(uint16_t v, uint16_t top, uint16_t white) {
    // The top is tested first, so a sample at both levels gets the sensor colour. With top 0xFFC0
    // and white 0xFF00: 0xFFC0 gives 1, 0xFF10 gives 2 and 0x1000 gives 0.
    if (v >= top) return 1;
    return v >= white ? 2 : 0;
}

template <uint32_t Bpp>
inline void Recolour(uint8_t* pixel, uint32_t kind, const SaturationColours& colours) {
    // Class 0 leaves the drawn pixel as it was.
    if (kind) StoreBgr<Bpp>(pixel, kind == 1 ? colours.sensor : colours.display);
}

#if defined(__SSE2__)
// Lanes where v >= the lane's threshold, as 0xFFFF.
inline __m128i AtOrAbove(__m128i v, __m128i threshold) {
    // The unsigned saturating difference threshold - v is zero exactly when v >= threshold. With
    // threshold 100, v = 120 gives 0 (a hit) and v = 90 gives 10 (no hit). An unsigned compare of
    // this kind keeps samples above 0x7FFF in order.
    return _mm_cmpeq_epi16(_mm_subs_epu16(threshold, v), _mm_setzero_si128());
}

inline __m128i Load(const uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
#endif

// One row of one sample a pixel. white2 holds the whites of even and odd
// columns (the same for Mono).
template <uint32_t Bpp>
void MarkSingleRow(const uint16_t* row, uint32_t columns, uint16_t top, const uint16_t white2[2],
                   const SaturationColours& colours, uint8_t* out) {
    uint32_t x = 0;
#if defined(__SSE2__)
    // x always steps by 16 from 0, so lane k of each load is column x + k, and its parity is k &
    // 1. The lanes therefore alternate the even and odd thresholds.
    const uint16_t even = Lower(top, white2[0]), odd = Lower(top, white2[1]);
    const __m128i low = _mm_setr_epi16(int16_t(even), int16_t(odd), int16_t(even), int16_t(odd), int16_t(even),
                                       int16_t(odd), int16_t(even), int16_t(odd));
    // Most of a frame is below both levels: 16 samples are passed over with one test.
    for (; x + 16 <= columns; x += 16) {
        // A nonzero mask means at least one of the 16 samples reached its lower level. All 16 are
        // then classified exactly, and those that missed get class 0.
        const __m128i hits = _mm_or_si128(AtOrAbove(Load(row + x), low), AtOrAbove(Load(row + x + 8), low));
        if (_mm_movemask_epi8(hits) == 0) continue;
        for (uint32_t k = x; k < x + 16; ++k)
            Recolour<Bpp>(out + size_t(k) * Bpp, SampleClass(row[k], top, white2[k & 1]), colours);
    }
#endif
    // This finishes the last columns % 16 samples, or the whole row without SSE2.
    for (; x < columns; ++x) Recolour<Bpp>(out + size_t(x) * Bpp, SampleClass(row[x], top, white2[x & 1]), colours);
}

// The class of a Bgr pixel: the sensor's top in any sample first.
inline uint32_t BgrClass(const uint16_t* pixel, const SaturationLevels& levels) {
    // The samples are blue, green, red in order, so sample i is compared with white[i].
    if (pixel[0] >= levels.sensorTop || pixel[1] >= levels.sensorTop || pixel[2] >= levels.sensorTop) return 1;
    return pixel[0] >= levels.white[0] || pixel[1] >= levels.white[1] || pixel[2] >= levels.white[2] ? 2 : 0;
}

template <uint32_t Bpp>
void MarkBgrRow(const uint16_t* row, uint32_t columns, const SaturationLevels& levels, const SaturationColours& colours,
                uint8_t* out) {
    uint32_t x = 0;
#if defined(__SSE2__)
    uint16_t low[3];
    for (int c = 0; c < 3; ++c) low[c] = Lower(levels.sensorTop, levels.white[c]);
    // Eight pixels are 24 samples, three registers: blue, green, red repeat across them.
    __m128i thresholds[3];
    for (int r = 0; r < 3; ++r) {
        alignas(16) uint16_t lanes[8];
        // The three registers start at colours 0, 8 % 3 = 2 and 16 % 3 = 1. Register 0 is B G R B
        // G R B G, register 1 is R B G R B G R B and register 2 is G R B G R B G R.
        for (int k = 0; k < 8; ++k) lanes[k] = low[(r * 8 + k) % 3];
        thresholds[r] = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
    }
    for (; x + 8 <= columns; x += 8) {
        const uint16_t* p = row + size_t(x) * 3;
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(AtOrAbove(Load(p), thresholds[0]), AtOrAbove(Load(p + 8), thresholds[1])),
                         AtOrAbove(Load(p + 16), thresholds[2]));
        if (_mm_movemask_epi8(hits) == 0) continue;
        for (uint32_t k = x; k < x + 8; ++k)
            Recolour<Bpp>(out + size_t(k) * Bpp, BgrClass(row + size_t(k) * 3, levels), colours);
    }
#endif
    for (; x < columns; ++x) Recolour<Bpp>(out + size_t(x) * Bpp, BgrClass(row + size_t(x) * 3, levels), colours);
}

template <uint32_t Bpp>
void MarkFrame(const uint16_t* samples, uint32_t width, uint32_t layout, const SaturationLevels& levels,
               const SaturationColours& colours, uint32_t columns, uint32_t rows, const DisplayTarget& target) {
    // A row starts width samples apart (3 * width for Bgr) and writes pitch bytes apart. The
    // caller ensures columns <= width, so no row reads into the next.
    for (uint32_t y = 0; y < rows; ++y) {
        uint8_t* out = target.pixels + ptrdiff_t(y) * target.pitch;
        if (layout == kLayoutBgr) {
            MarkBgrRow<Bpp>(samples + size_t(y) * width * 3, columns, levels, colours, out);
            continue;
        }
        // Mono uses green's white for both parities.
        uint16_t white2[2] = {levels.white[1], levels.white[1]};
        // Bayer gives even rows {green, red} and odd rows {blue, green}.
        if (layout == kLayoutBayer) {
            white2[0] = levels.white[MosaicColour(0, y)];
            white2[1] = levels.white[MosaicColour(1, y)];
        }
        MarkSingleRow<Bpp>(samples + size_t(y) * width, columns, levels.sensorTop, white2, colours, out);
    }
}

uint64_t CountSingle(const uint16_t* samples, uint64_t count, uint16_t top) {
    uint64_t total = 0, i = 0;
#if defined(__SSE2__)
    const __m128i threshold = _mm_set1_epi16(int16_t(top));
    // Each lane counts at most one a step: flushed before 16 bits overflow.
    while (i + 8 <= count) {
        __m128i lanes = _mm_setzero_si128();
        const uint64_t end = i + 8 * 32768 < count ? i + 8 * 32768 : count;
        // Each compare mask is 0xFFFF, that is -1, so subtracting it adds one. A chunk holds at
        // most 32768 steps, so no lane passes 32768.
        for (; i + 8 <= end; i += 8) lanes = _mm_sub_epi16(lanes, AtOrAbove(Load(samples + i), threshold));
        alignas(16) uint16_t sums[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(sums), lanes);
        for (uint16_t s : sums) total += s;
    }
#endif
    for (; i < count; ++i) total += samples[i] >= top;
    return total;
}

uint64_t CountBgr(const uint16_t* samples, uint64_t pixels, uint16_t top) {
    uint64_t total = 0, i = 0;
#if defined(__SSE2__)
    const __m128i threshold = _mm_set1_epi16(int16_t(top));
    for (; i + 8 <= pixels; i += 8) {
        const uint16_t* p = samples + i * 3;
        const __m128i low = _mm_packs_epi16(AtOrAbove(Load(p), threshold), AtOrAbove(Load(p + 8), threshold));
        const __m128i high = AtOrAbove(Load(p + 16), threshold);
        // Packing turns the 24 word masks into bytes, so bit j of bits stands for sample j.
        // Samples 16..23 come from the low byte of the self-packed high register, shifted to bits
        // 16..23.
        const uint32_t bits =
            uint32_t(_mm_movemask_epi8(low)) | uint32_t(_mm_movemask_epi8(_mm_packs_epi16(high, high)) & 0xFF) << 16;
        if (!bits) continue;
        // Bit 3k stands for pixel k when any of its three bits is set.
        total += __builtin_popcount((bits | bits >> 1 | bits >> 2) & 0x249249u);
    }
#endif
    for (; i < pixels; ++i) {
        const uint16_t* p = samples + i * 3;
        total += p[0] >= top || p[1] >= top || p[2] >= top;
    }
    return total;
}

}  // namespace

uint64_t CountSensorSaturated(const uint16_t* samples, uint32_t width, uint32_t height, uint32_t layout, uint16_t top) {
    if (!samples) return 0;
    // The product is taken in 64 bits, so large frames do not wrap.
    const uint64_t pixels = uint64_t(width) * height;
    if (layout == kLayoutMono || layout == kLayoutBayer) return CountSingle(samples, pixels, top);
    if (layout == kLayoutBgr) return CountBgr(samples, pixels, top);
    return 0;
}

// This is 0xFF00 divided by 2^shift, rounded up. For shift 4: (0xFF00 + 15) >> 4 = 0xFF0, and
// 0xFF0 << 4 = 0xFF00 while 0xFEF << 4 falls below it.
uint16_t DisplayWhiteOfShift(uint32_t shift) {
    if (shift >= 16) return 0xFFFF;
    // DisplayByte is 255 from min(v << shift, 65535) = 0xFF00 on.
    return uint16_t((0xFF00u + (1u << shift) - 1) >> shift);
}

// The scan steps back over trailing 255 entries. If only the last two are 255, the result is
// kTableSize - 2. If the last entry is not 255, first stays kTableSize and the result is 65535. If
// every entry is 255, the result is 0.
uint16_t DisplayWhiteOfTable(const uint8_t* table) {
    uint32_t first = kTableSize;
    while (first > 0 && table[first - 1] == 255) --first;
    return first < kTableSize ? uint16_t(first) : uint16_t(0xFFFF);
}

bool MarkSaturation(const uint16_t* samples, uint32_t width, uint32_t layout, const SaturationLevels& levels,
                    const SaturationColours& colours, uint32_t columns, uint32_t rows, const DisplayTarget& target) {
    // These early returns leave the target unwritten. rows is not checked here and must fit both
    // samples and target.
    if (!samples || !target.pixels || columns > width) return false;
    if (layout != kLayoutMono && layout != kLayoutBayer && layout != kLayoutBgr) return false;
    if (target.bytesPerPixel == 4)
        MarkFrame<4>(samples, width, layout, levels, colours, columns, rows, target);
    else if (target.bytesPerPixel == 3)
        MarkFrame<3>(samples, width, layout, levels, colours, columns, rows, target);
    else
        return false;
    return true;
}

}  // namespace Kernels
