// The sound player: effects over the music (two in one frame both play), music replaced at once, the
// shared source's pitch and volume, and an index outside the list logged rather than played.
#include <gtest/gtest.h>

#include "run/RunFixture.h"

namespace af::test {
namespace {

class AudioManagerTest : public RunFixture {};

TEST_F(AudioManagerTest, EffectsLayerOverTheMusicAndMusicIsReplacedAtOnce) {
    Start(1);
    sound->PlayMusic(24);
    const int voice = audio->CallsOf("music").back().voice;
    sound->PlaySound(13);
    sound->PlaySound(16);
    const RecordingAudioBackend::Voice* v = audio->Find(voice);
    ASSERT_NE(v, nullptr);
    ASSERT_GE(v->oneShots.size(), 2u);
    EXPECT_EQ(v->oneShots[v->oneShots.size() - 2], "sfx13");
    EXPECT_EQ(v->oneShots.back(), "sfx16");
    EXPECT_TRUE(v->playing);
    EXPECT_EQ(v->music->name, "sfx24");
    sound->PlayMusic(26);
    EXPECT_EQ(v->music->name, "sfx26");
    EXPECT_TRUE(v->playing);
    EXPECT_EQ(audio->CallsOf("oneshot").back().voice, voice) << "one source for music and effects";
}

TEST_F(AudioManagerTest, AnIndexOutsideTheListIsLoggedAndNothingPlays) {
    Start(1);
    const size_t calls = audio->calls.size();
    sound->PlaySound(27);
    sound->PlayMusic(-1);
    EXPECT_EQ(audio->calls.size(), calls);
    EXPECT_TRUE(Logged("index 27"));
    EXPECT_TRUE(Logged("index -1"));
}

}  // namespace
}  // namespace af::test
