// The one route from game components to the run's services, with and without the services there.
#include <gtest/gtest.h>

#include "run/GameplayLinks.h"
#include "support/GameplayFixture.h"

namespace af::test {
namespace {

// Exercises the gameplay calls twice: on a bare fixture, where lookups give null or a default and
// actions leave no sound or log entry, and on a filled scene, where each call must land on the
// object added for it. The second test adds a handoff record, sound player, HUD and run, steps one
// frame, and then compares pointers and the visible results.
class GameplayLinksTest : public GameplayFixture {};

TEST_F(GameplayLinksTest, WithNothingRegisteredEveryCallAnswersAndNothingHappens) {
    EXPECT_EQ(gameplay::Run(), nullptr);
    EXPECT_EQ(gameplay::Hud(), nullptr);
    EXPECT_EQ(gameplay::MusicSource(), nullptr);
    EXPECT_TRUE(gameplay::ParticlesOn()) << "effects play unless a handoff record switches them off";
    // With no run to ask, State hands back its argument; in the next test PLAY goes in and the
    // run's own DEAD comes out.
    EXPECT_EQ(gameplay::State(GameState::MENU), GameState::MENU);
    gameplay::PlaySound(Sound::EnemyHit);
    gameplay::PlayMusic(Sound::ShipBossMusic);
    gameplay::SetShown(Ref<GameObject>(), true);
    gameplay::SetText(Ref<Text>(), "ignored");
    EXPECT_TRUE(OneShots().empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(GameplayLinksTest, WithTheSceneInPlaceTheCallsReachIt) {
    ApplicationManager* record = AddHandoffRecord();
    AudioManager* player = AddSoundPlayer();
    UIManager* hud = AddHud();
    GameManager* run = AddRun(false);
    run->gameState = GameState::DEAD;
    Frame();
    EXPECT_EQ(gameplay::Run(), run);
    EXPECT_EQ(gameplay::Hud(), hud);
    EXPECT_EQ(gameplay::MusicSource(), player->audioSource.get());
    EXPECT_EQ(gameplay::State(GameState::PLAY), GameState::DEAD);
    for (bool particles : {true, false}) {
        record->doParticle = particles;
        EXPECT_EQ(gameplay::ParticlesOn(), particles);
    }
    gameplay::PlaySound(Sound::CoinB);
    EXPECT_EQ(Played(Sound::CoinB), 1);
    gameplay::PlayMusic(Sound::AfterBossMusic);
    // ASSERT rather than EXPECT, since the next line dereferences the clip.
    ASSERT_TRUE(player->audioSource->clip);
    EXPECT_EQ(player->audioSource->clip->name, ClipName(Sound::AfterBossMusic));
    gameplay::SetText(hud->scoreUI, "Score : 5");
    EXPECT_EQ(hud->scoreUI->text, "Score : 5");
    Ref<GameObject> label(hud->scoreUI->gameObject);
    gameplay::SetShown(label, false);
    EXPECT_FALSE(label->activeSelf());
}

}  // namespace
}  // namespace af::test
