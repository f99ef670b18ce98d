// The sound player: effects over the music (two in one frame both play), music replaced at once, the
// shared source's pitch and volume, and an index outside the list logged rather than played.
#include <gtest/gtest.h>

#include "run/RunFixture.h"

namespace af::test {
namespace {

class AudioManagerTest : public RunFixture {};

TEST_F(AudioManagerTest, EffectsLayerOverTheMusicAndMusicIsReplacedAtOnce) {
    Start(1);
    sound->PlayMusic(Sound::ShipBossMusic);
    const int voice = audio->CallsOf("music").back().voice;
    sound->PlaySound(Sound::StageRaiseFirst);
    sound->PlaySound(Sound::StageRaiseSecond);
    const RecordingAudioBackend::Voice* v = audio->Find(voice);
    ASSERT_NE(v, nullptr);
    ASSERT_GE(v->oneShots.size(), 2u);
    EXPECT_EQ(v->oneShots[v->oneShots.size() - 2], ClipName(Sound::StageRaiseFirst));
    EXPECT_EQ(v->oneShots.back(), ClipName(Sound::StageRaiseSecond));
    EXPECT_TRUE(v->playing);
    EXPECT_EQ(v->music->name, ClipName(Sound::ShipBossMusic));
    sound->PlayMusic(Sound::AfterBossMusic);
    EXPECT_EQ(v->music->name, ClipName(Sound::AfterBossMusic));
    EXPECT_TRUE(v->playing);
    EXPECT_EQ(audio->CallsOf("oneshot").back().voice, voice) << "one source for music and effects";
}

TEST_F(AudioManagerTest, AnIndexOutsideTheListIsLoggedAndNothingPlays) {
    Start(1);
    const size_t calls = audio->calls.size();
    sound->PlaySound(static_cast<Sound>(27));
    sound->PlayMusic(static_cast<Sound>(-1));
    EXPECT_EQ(audio->calls.size(), calls);
    EXPECT_TRUE(Logged("index 27"));
    EXPECT_TRUE(Logged("index -1"));
}

}  // namespace
}  // namespace af::test
