#pragma once
// Where no graphics card is there to draw, OpenGL falls back to Mesa's software rasteriser (llvmpipe),
// which shades on one worker thread per core. A frame of ours is a few full-screen passes, and every
// change of render target makes the driver wake all those threads, hand out the tiles and wait for the
// slowest one: on a busy machine more threads mostly mean more waiting. Six threads draw our heaviest
// frame (the high preset at 800x600) at 60 frames a second for less CPU than fifteen; four saved a
// little more but dropped frames at the high preset when the machine was otherwise idle.
//
// The thread count is read once, when the driver starts, from LP_NUM_THREADS, so the limit has to be in
// the environment before the window's GL context exists. Only Mesa's software rasteriser reads that
// variable, so setting it cannot change how a graphics card draws; and it is taken back out once the
// context is made, so programs we start never inherit it. A player's own LP_NUM_THREADS always wins.
#include <optional>
#include <string>

namespace af {

// The most rasteriser threads our frames need; machines with no more cores than this keep the default.
constexpr int kSoftwareRasterThreads = 6;

// The thread count to ask for, or nothing when the player has set their own (`userSetting`, the value
// of LP_NUM_THREADS or null) or the machine has no more than kSoftwareRasterThreads cores anyway.
std::optional<int> SoftwareRasterThreadLimit(const char* userSetting, int cores);

// Whether an OpenGL renderer string (GL_RENDERER) names a software rasteriser rather than a graphics
// card: Mesa's llvmpipe and softpipe, and the older "Software Rasterizer".
bool IsSoftwareRasterizer(const std::string& glRenderer);

// Puts the limit in the environment for as long as it lives (nothing when the player set their own or
// there are few cores), then restores the environment as it was.
class SoftwareRasterThreadScope {
public:
    SoftwareRasterThreadScope();
    ~SoftwareRasterThreadScope();
    SoftwareRasterThreadScope(const SoftwareRasterThreadScope&) = delete;
    SoftwareRasterThreadScope& operator=(const SoftwareRasterThreadScope&) = delete;
    // The limit it put in place, or nothing.
    std::optional<int> limit() const { return limit_; }

private:
    std::optional<int> limit_;
};

}  // namespace af
