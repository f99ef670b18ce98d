/*
 * Static accessors that keep no state of their own: each call looks up the current engine and
 * reads or writes its time record or random source.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace af {

float Time::deltaTime() { return Engine::Current().time.deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time.unscaledDeltaTime; }
double Time::time() { return Engine::Current().time.time; }
double Time::realtimeSinceStartup() { return Engine::Current().time.realtimeSinceStartup; }
float Time::timeScale() { return Engine::Current().time.timeScale; }
// Negative scales are stored as 0, and so is NaN, because std::max returns its first argument when
// the comparison is false.
void Time::SetTimeScale(float scale) { Engine::Current().time.timeScale = std::max(0.f, scale); }
float Time::fixedDeltaTime() { return Engine::Current().time.fixedDeltaTime; }
// Keeps the step above zero: 0 or -1 is stored as 0.0001 seconds.
void Time::SetFixedDeltaTime(float seconds) { Engine::Current().time.fixedDeltaTime = std::max(1e-4f, seconds); }
uint64_t Time::frameCount() { return Engine::Current().time.frameCount; }

int Random::Range(int minInclusive, int maxExclusive) { return source().Range(minInclusive, maxExclusive); }
float Random::Range(float a, float b) { return source().Range(a, b); }
Vector2 Random::insideUnitCircle() { return source().InsideUnitCircle(); }
float Random::value() { return source().Value(); }
// Returned by reference, so the draws above all act on the engine's own source, not a copy.
RandomSource& Random::source() { return Engine::Current().random; }

}  // namespace af
