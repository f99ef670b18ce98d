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
#include <vector>

namespace af {

// Overlapping a danger costs a lot, and more the deeper (the clearance is then negative).
constexpr float PilotOverlapCost(float clearance, float base) { return base - 40 * clearance; }

class PilotTermFloor {
public:
    PilotTermFloor(float overlapBase, float scale, float length) : overlapBase_(overlapBase) {
        if (!(length > 0 && length < 1e6f) || !(scale > 0 && scale < 1e30f)) return;
        // A power of two per unit, so that the step a clearance falls in is found exactly.
        perUnit_ = float(std::exp2(std::ceil(std::log2(64 / double(length)))));
        const size_t entries = size_t(std::ceil(16 * double(length) * double(perUnit_)));
        entries_ = float(entries);
        reach_ = entries_ / perUnit_;
        table_.resize(entries + 1);
        for (size_t j = 0; j <= entries; ++j) {
            const double clearance = double(j) / double(perUnit_);
            table_[j] = float(double(scale) * std::exp(-clearance / double(length)) * (1 - 0x1p-12));
        }
    }

    float operator()(float clearance) const {
        if (clearance < 0) return PilotOverlapCost(clearance, overlapBase_);
        const float u = clearance * perUnit_;  // the clearance lies below (size_t(u) + 1) / perUnit_
        return u < entries_ ? table_[size_t(u) + 1] : 0.f;
    }

    // From this clearance on the floor is 0.
    float reach() const { return reach_; }

private:
    float overlapBase_;
    float perUnit_ = 0, entries_ = 0, reach_ = 0;
    std::vector<float> table_;
};

}  // namespace af
