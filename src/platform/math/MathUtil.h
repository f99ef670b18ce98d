#pragma once
// Shared numeric helpers: growth multiplier, smoothing, stepping toward targets, angles.
#include "platform/math/Vector.h"

namespace af {

constexpr float kRad2Deg = 57.29578f;
constexpr float kDeg2Rad = 0.017453292f;

// Tiered growth: (1 + m)^level up to resetAtLevel; above it, (1 + m)^resetAtLevel plus the multiplier at
// (level - resetAtLevel), recursively. A resetAtLevel below 1 is treated as 1 so a bad data value cannot
// recurse forever.
float GetMultiplierAt(int level, float multiplier, int resetAtLevel);

// Critically damped smoothing toward target; velocity is kept by the caller between frames.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

// A straight step of at most maxDelta toward target that never overshoots.
float MoveTowards(float current, float target, float maxDelta);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
// p + (q - p) * clamp(rate * dt, 0, 1).
Vector3 EaseToward(Vector3 p, Vector3 q, float rate, float deltaTime);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to 0..1

// atan2 in degrees.
float Atan2Deg(float y, float x);

}  // namespace af
