#include "platform/render/QualitySettings.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/render/ParticleSystem.h"

namespace af {
namespace {
// Low drops every effect and two thirds of the particles and draws the scene at three quarters of the
// resolution; medium keeps the vignette only; high runs bloom and lens distortion at full resolution.
constexpr QualityPreset kPresets[QualitySettings::kLevels] = {
    {"Low", false, false, 0.35f, 0.75f},
    {"Medium", true, false, 0.7f, 1.0f},
    {"High", true, true, 1.0f, 1.0f},
};
int& Level() {
    static int level = QualitySettings::kLevels - 1;
    return level;
}
}  // namespace

int QualitySettings::GetQualityLevel() { return Level(); }

void QualitySettings::SetQualityLevel(int level) {
    if (level < 0 || level >= kLevels) {
        Debug::Log("QualitySettings: no quality level " + std::to_string(level) + "; keeping " +
                   std::to_string(Level()));
        return;
    }
    Level() = level;
    ParticleSystem::densityScale = kPresets[level].particleDensity;
}

const QualityPreset& QualitySettings::Preset(int level) {
    if (level < 0) level = 0;
    if (level >= kLevels) level = kLevels - 1;
    return kPresets[level];
}

}  // namespace af
