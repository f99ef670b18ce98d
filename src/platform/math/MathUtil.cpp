#include "platform/math/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace af {

float GetMultiplierAt(int level, float multiplier, int resetAtLevel) {
    resetAtLevel = std::max(1, resetAtLevel);
    // The definition is recursive: tier + f(level - reset). A loop keeps huge levels off the stack, but it
    // must add in the recursion's order (remainder first, then each full tier), or the float sum rounds
    // differently and a truncated reward can come out one lower.
    int tiers = 0;
    if (level > resetAtLevel) tiers = (level - 1) / resetAtLevel;
    const float tier = std::pow(1.f + multiplier, static_cast<float>(resetAtLevel));
    float result = std::pow(1.f + multiplier, static_cast<float>(level - tiers * resetAtLevel));
    for (int i = 0; i < tiers; ++i) result = tier + result;
    return result;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    bool passed = (target - current > 0.f) ? (result > target) : (result <= target);
    if (passed) {
        result = target;
        velocity = 0;
    }
    return result;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    if (dist <= maxDistance || dist == 0.f) return target;
    return current + d / dist * maxDistance;
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Vector3 EaseToward(Vector3 p, Vector3 q, float rate, float deltaTime) {
    return p + (q - p) * Clamp01(rate * deltaTime);
}

float Atan2Deg(float y, float x) { return std::atan2(y, x) * kRad2Deg; }

}  // namespace af
