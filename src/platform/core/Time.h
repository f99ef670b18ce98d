#pragma once
// Frame time, game time, time scale and physics step length of the current Engine.
#include <cstdint>

namespace af {

struct TimeState {
    float deltaTime = 0;            // scaled duration of this frame (the step length inside a fixed step)
    float unscaledDeltaTime = 0;    // real duration of this frame, capped
    double time = 0;                // scaled game time since start
    double realtimeSinceStartup = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;   // physics step length in game time
    uint64_t frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
};

// Static access in the style the game's components use: Time::deltaTime(), Time::SetTimeScale(0.5f).
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static uint64_t frameCount();
};

}  // namespace af
