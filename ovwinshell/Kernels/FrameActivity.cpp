#include "FrameActivity.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kernels {

namespace {

#if defined(__SSE2__)
// Sums of the 16-bit lanes of v into two 64-bit lanes: the low bytes and the
// high bytes (x 256) each summed by the byte-distance instruction, which
// cannot overflow.
inline __m128i AddLanes(__m128i total, __m128i v, __m128i lowBytes, __m128i zero) {
    const __m128i low = _mm_sad_epu8(_mm_and_si128(v, lowBytes), zero);
    const __m128i high = _mm_sad_epu8(_mm_srli_epi16(v, 8), zero);
    return _mm_add_epi64(total, _mm_add_epi64(low, _mm_slli_epi64(high, 8)));
}

inline uint64_t Total(__m128i v) {
    uint64_t lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), v);
    return lanes[0] + lanes[1];
}

// The longest run of whole vectors; returns the samples taken.
uint64_t AddVectors(const uint16_t* frame, uint16_t* kept, uint64_t count, bool compare, ActivitySums& sums) {
    const __m128i zero = _mm_setzero_si128(), lowBytes = _mm_set1_epi16(0x00FF);
    __m128i sum = zero, distance = zero;
    uint64_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frame + i));
        sum = AddLanes(sum, f, lowBytes, zero);
        auto* at = reinterpret_cast<__m128i*>(kept + i);
        if (compare) {
            const __m128i p = _mm_loadu_si128(at);
            distance = AddLanes(distance, _mm_or_si128(_mm_subs_epu16(f, p), _mm_subs_epu16(p, f)), lowBytes, zero);
        }
        _mm_storeu_si128(at, f);
    }
    sums.sum += Total(sum);
    sums.sumAbsDifference += Total(distance);
    return i;
}
#else
uint64_t AddVectors(const uint16_t*, uint16_t*, uint64_t, bool, ActivitySums&) { return 0; }
#endif

void AddOneByOne(const uint16_t* frame, uint16_t* kept, uint64_t count, bool compare, ActivitySums& sums) {
    for (uint64_t i = 0; i < count; ++i) {
        sums.sum += frame[i];
        if (compare) sums.sumAbsDifference += frame[i] > kept[i] ? frame[i] - kept[i] : kept[i] - frame[i];
        kept[i] = frame[i];
    }
}

}  // namespace

ActivitySums SumFrameActivity(const uint16_t* frame, uint16_t* kept, uint64_t count, bool compare) {
    ActivitySums sums;
    sums.count = count;
    const uint64_t done = AddVectors(frame, kept, count, compare, sums);
    AddOneByOne(frame + done, kept + done, count - done, compare, sums);
    return sums;
}

ActivitySums SumFrameActivityOneByOne(const uint16_t* frame, uint16_t* kept, uint64_t count, bool compare) {
    ActivitySums sums;
    sums.count = count;
    AddOneByOne(frame, kept, count, compare, sums);
    return sums;
}

FrameActivity FinishFrameActivity(const ActivitySums& sums) {
    if (sums.count == 0) return {};
    const double n = double(sums.count);
    return {double(sums.sum) / n, double(sums.sumAbsDifference) / n};
}

}  // namespace Kernels
