#include "FrameActivity.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kernels {

namespace {

#if defined(__SSE2__)
// Sums of 16-bit lanes as pairs in 32-bit lanes: each sample is taken less
// 32768 (its top bit flipped) so that the signed multiply-add sums it, and
// the 32768s are added back at the end. A 32-bit lane takes at most 65536 in
// size a step: the lanes go into 64-bit totals every kFlushSteps steps.
constexpr uint64_t kFlushSteps = 16384;

inline __m128i PairSums(__m128i v, __m128i bias, __m128i ones) { return _mm_madd_epi16(_mm_xor_si128(v, bias), ones); }

inline __m128i Widened(__m128i total, __m128i lanes) {
    const __m128i sign = _mm_srai_epi32(lanes, 31);
    return _mm_add_epi64(total, _mm_add_epi64(_mm_unpacklo_epi32(lanes, sign), _mm_unpackhi_epi32(lanes, sign)));
}

inline int64_t Total(__m128i v) {
    int64_t lanes[2];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), v);
    return lanes[0] + lanes[1];
}

// The longest run of whole vectors; returns the samples taken.
uint64_t AddVectors(const uint16_t* frame, uint16_t* kept, uint64_t count, bool compare, ActivitySums& sums) {
    const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi16(short(0x8000)), ones = _mm_set1_epi16(1);
    __m128i sum = zero, distance = zero, sum32 = zero, distance32 = zero;
    const uint64_t vectors = count / 8;
    for (uint64_t done = 0; done < vectors;) {
        const uint64_t steps = vectors - done < kFlushSteps ? vectors - done : kFlushSteps;
        for (uint64_t i = done * 8, end = (done + steps) * 8; i < end; i += 8) {
            const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(frame + i));
            sum32 = _mm_add_epi32(sum32, PairSums(f, bias, ones));
            auto* at = reinterpret_cast<__m128i*>(kept + i);
            if (compare) {
                const __m128i p = _mm_loadu_si128(at);
                distance32 = _mm_add_epi32(
                    distance32, PairSums(_mm_or_si128(_mm_subs_epu16(f, p), _mm_subs_epu16(p, f)), bias, ones));
            }
            _mm_storeu_si128(at, f);
        }
        sum = Widened(sum, sum32);
        distance = Widened(distance, distance32);
        sum32 = distance32 = zero;
        done += steps;
    }
    const int64_t offset = int64_t(vectors * 8) * 32768;
    sums.sum += uint64_t(Total(sum) + offset);
    if (compare) sums.sumAbsDifference += uint64_t(Total(distance) + offset);
    return vectors * 8;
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
