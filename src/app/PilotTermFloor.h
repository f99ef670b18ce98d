#pragma once
// A floor under one kind of the autopilot's danger terms: what overlapping costs, or short of it
// scale * exp(-clearance / length), worked out in floats. The floor is never above the term, for any
// clearance, and it is a table read instead of a division and an exponential, so the pilot can add floors
// up to show that a heading loses without working out its terms.
//
// The table holds the exponential at steps of the clearance, each entry taken at the far end of its step
// (the exponential falls with the clearance) and lowered by a margin far wider than the rounding of the
// division, the exponential and the product; past sixteen lengths the floor is 0.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace af {

// Overlapping a danger costs a lot, and more the deeper (the clearance is then negative).
constexpr float PilotOverlapCost(float clearance, float base) { return base - 40 * clearance; }

class PilotTermFloor {
public:
    PilotTermFloor(float overlapBase, float scale, float length) : overlapBase_(overlapBase), table_(2, 0.f) {
        if (!(length > 0 && length < 1e6f) || !(scale > 0 && scale < 1e30f)) return;
        // A power of two per unit, so that the step a clearance falls in is found exactly.
        perUnit_ = float(std::exp2(std::ceil(std::log2(64 / double(length)))));
        const size_t entries = size_t(std::ceil(16 * double(length) * double(perUnit_)));
        entries_ = float(entries);
        table_.resize(entries + 1);
        for (size_t j = 0; j <= entries; ++j)
            table_[j] = float(double(scale) * std::exp(-(double(j) / double(perUnit_)) / double(length)) * (1 - 0x1p-12));
    }

    float operator()(float clearance) const {
        if (clearance < 0) return PilotOverlapCost(clearance, overlapBase_);
        const float u = clearance * perUnit_;  // the clearance lies below (size_t(u) + 1) / perUnit_
        return u < entries_ ? table_[size_t(u) + 1] : 0.f;
    }

#if defined(__SSE2__)
    // The same for four clearances at once.
    __m128 Four(__m128 clearance) const {
        const __m128 zero = _mm_setzero_ps();
        const __m128 u = _mm_mul_ps(clearance, _mm_set1_ps(perUnit_));
        const __m128 tabled = _mm_and_ps(_mm_cmpge_ps(u, zero), _mm_cmplt_ps(u, _mm_set1_ps(entries_)));
        // Lanes off the table read its entry 1 (there always is one) and are then cleared.
        alignas(16) int32_t at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at),
                        _mm_add_epi32(_mm_cvttps_epi32(_mm_and_ps(u, tabled)), _mm_set1_epi32(1)));
        const __m128 floor = _mm_and_ps(tabled, _mm_setr_ps(table_[size_t(at[0])], table_[size_t(at[1])],
                                                            table_[size_t(at[2])], table_[size_t(at[3])]));
        const __m128 overlapping = _mm_cmplt_ps(clearance, zero);
        const __m128 overlap = _mm_sub_ps(_mm_set1_ps(overlapBase_), _mm_mul_ps(_mm_set1_ps(40.f), clearance));
        return _mm_or_ps(_mm_and_ps(overlapping, overlap), _mm_andnot_ps(overlapping, floor));
    }
#endif

    // From this clearance on the floor is 0.
    float reach() const { return perUnit_ > 0 ? entries_ / perUnit_ : 0.f; }

private:
    float overlapBase_;
    float perUnit_ = 0, entries_ = 0;
    std::vector<float> table_;
};

}  // namespace af
