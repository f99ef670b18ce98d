#include "platform/physics/Rotation.h"

#include <cmath>

namespace af::physics {

void Rotation::Recompute(float newDegrees) {
    degrees = newDegrees;
    if (newDegrees == 0) {
        cos = 1;
        sin = 0;
        return;
    }
    // Reduced first so large accumulated angles keep their precision.
    constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
    float reduced = std::fabs(newDegrees) < 360 ? newDegrees : std::fmod(newDegrees, 360.0f);
    cos = std::cos(reduced * kDegToRad);
    sin = std::sin(reduced * kDegToRad);
}

}  // namespace af::physics
