/*
 * Checks that setting a quality level changes both the current preset and the density that
 * particle systems share, and that an unknown level changes neither but is logged. The level is
 * program-wide, so QualityReset restores the high preset after each test.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderTestSupport.h"

namespace af::test {
namespace {

TEST(QualitySettings, PresetsDifferInEffectsDensityAndResolution) {
    QualityReset reset;
    struct Case {
        int level;
        bool post, bloom;
        float density, scale;
    } cases[] = {{0, false, false, 0.35f, 0.75f}, {1, true, false, 0.7f, 1.f}, {2, true, true, 1.f, 1.f}};
    for (const Case& c : cases) {
        QualitySettings::SetQualityLevel(c.level);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level);
        const QualityPreset& p = QualitySettings::Current();
        EXPECT_EQ(p.postProcessing, c.post) << c.level;
        EXPECT_EQ(p.bloom, c.bloom) << c.level;
        EXPECT_FLOAT_EQ(p.renderScale, c.scale) << c.level;
        EXPECT_FLOAT_EQ(ParticleSystem::densityScale, c.density) << c.level;
    }
}

TEST(QualitySettings, OutOfRangeLevelsChangeNothing) {
    QualityReset reset;
    LogCapture log;
    // The middle level shows up clamping: -1 pulled to 0 or 99 pulled to 2 would both change it.
    QualitySettings::SetQualityLevel(1);
    for (int bad : {-1, 3, 99}) QualitySettings::SetQualityLevel(bad);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_FLOAT_EQ(ParticleSystem::densityScale, 0.7f);
    EXPECT_EQ(log.Count("no quality level"), 3);
}

}  // namespace
}  // namespace af::test
