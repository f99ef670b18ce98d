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

    // Game time is a double summed from frame steps, so a due time worked out as start + wait lands a
    // hair before or after the frame meant to reach it. Every due-time check uses this one allowance:
    // ten waits of 0.1 s at 20 frames a second end after exactly one second, an interval of 1/3 s at
    // 60 frames a second is 20 frames.
    static constexpr double kDueTolerance = 1e-6;
    // The earliest time that counts as reaching `due`, for schedules that store it to decide in one read.
    static constexpr double EarliestReach(double due) { return due - kDueTolerance; }
    // True once `now` has reached `due`.
    static constexpr bool Reached(double now, double due) { return now >= EarliestReach(due); }
};

}  // namespace af
