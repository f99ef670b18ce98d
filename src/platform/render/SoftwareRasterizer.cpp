#include "platform/render/SoftwareRasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace af {
namespace {
constexpr const char* kThreadsVariable = "LP_NUM_THREADS";
}

std::optional<int> SoftwareRasterThreadLimit(const char* userSetting, int cores) {
    // Set at all, even empty or "0" (which means "draw on the calling thread"): the player's choice.
    if (userSetting) return std::nullopt;
    if (cores <= kSoftwareRasterThreads) return std::nullopt;
    return kSoftwareRasterThreads;
}

bool IsSoftwareRasterizer(const std::string& glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* name : {"llvmpipe", "softpipe", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

SoftwareRasterThreadScope::SoftwareRasterThreadScope() {
    limit_ = SoftwareRasterThreadLimit(std::getenv(kThreadsVariable), SDL_GetCPUCount());
    if (limit_) setenv(kThreadsVariable, std::to_string(*limit_).c_str(), 1);
}

SoftwareRasterThreadScope::~SoftwareRasterThreadScope() {
    // Only ours is taken out: with a limit in place the variable was unset before.
    if (limit_) unsetenv(kThreadsVariable);
}

}  // namespace af
