// The demon boss: its colour type from the stage, the patterns each type may use, idling that always
// leads to an attack, each pattern's length, the lasers (warning, firing, never both screen lasers at
// once, hurting only while they fire) and a death in the middle of a laser pattern.
#include <gtest/gtest.h>

#include <set>

#include "bosses/BossFixture.h"

namespace af::test {
namespace {

// Tests here run a demon built from the real template; where one pattern matters, Begin swaps the
// boss's own idling for it, so the timing starts at a known moment.
class FinalBossTest : public BossFixture {
protected:
    // MakeBoss writes the stage into the run before it instantiates the template, and the frame
    // then gives the boss its start, so colour type, pattern list and name can be read on return.
    FinalBoss* Ready(int stage) {
        FinalBoss* boss = MakeBoss<FinalBoss>(stage);
        Frame();
        return boss;
    }
    // Starts one pattern on a boss whose idling was stopped.
    void Begin(FinalBoss* boss, MoveSet pattern) {
        // Stopping comes first, so that idling or an earlier pattern cannot change the pattern
        // later. AttackMoveset takes no argument, so the field has to be set before the call.
        boss->StopAllRoutines();
        boss->_moveset = pattern;
        boss->AttackMoveset();
    }
    void ClearShots() {
        for (GameObject* o : engine.FindGameObjectsWithTag("enemyBullet")) engine.Destroy(o);
    }
};

TEST_F(FinalBossTest, TheColourTypeFollowsTheStage) {
    using T = TypeBossColor;
    struct Case {
        int stage;
        T type;
    };
    // Stages 10 to 70 give the seven types in order, but later stages do not just repeat that
    // cycle: it would make stage 100 Blue, while Pink is expected there and at 1000.
    const Case cases[] = {{10, T::White},  {20, T::Red},    {30, T::Blue},   {40, T::Green},  {50, T::Yellow},
                          {60, T::Pink},   {70, T::Purple}, {80, T::White},  {90, T::Red},    {100, T::Pink},
                          {110, T::White}, {120, T::Blue},  {130, T::Yellow}, {140, T::Purple}, {1000, T::Pink}};
    for (const Case& c : cases) EXPECT_EQ(FinalBoss::TypeForStage(c.stage), c.type) << c.stage;

    FinalBoss* boss = Ready(100);
    EXPECT_EQ(boss->_typeBossColor, T::Pink);
    EXPECT_EQ(hud->bossNameUI->text, "THE DREADFUL DEMON");
    EXPECT_EQ(boss->currentColor, boss->bossColors[5]);
    EXPECT_EQ(boss->bossSR->color, boss->bossColors[5]);
    // Vectors compare in order, so this also pins Idle as the first entry.
    EXPECT_EQ(boss->moveSets, (std::vector<MoveSet>{MoveSet::Idle, MoveSet::RainOfBullet, MoveSet::LaserBeam,
                                                    MoveSet::LaserFromEye, MoveSet::Pursue}));
}

TEST_F(FinalBossTest, IdlingNeverDrawsIdleAndAWhiteOrRedDemonKeepsToItsOnePattern) {
    for (int t = 0; t < 7; ++t) {
        FinalBoss* boss = Ready(10);
        // The list is replaced by hand, so the stage 10 used to make the boss has no bearing on
        // the draws.
        boss->moveSets = FinalBoss::MoveSetsOf(TypeBossColor(t));
        std::set<MoveSet> drawn;
        for (int i = 0; i < 300; ++i) drawn.insert(boss->RandomizeMoveset());
        EXPECT_EQ(drawn.count(MoveSet::Idle), 0u);
        // The one entry left out is Idle: Pink's list of five must yield four different attacks
        // within the 300 draws.
        EXPECT_EQ(drawn.size(), boss->moveSets.size() - 1) << "every attack of the list comes up";
        engine.Destroy(boss->gameObject);
        Frame();
    }
    struct Case {
        int stage;
        MoveSet only;
    };
    for (Case c : {Case{10, MoveSet::BulletHell}, Case{20, MoveSet::LaserFromEye}}) {
        SCOPED_TRACE(c.stage);
        FinalBoss* boss = Ready(c.stage);
        std::set<MoveSet> seen;
        int attacks = 0;
        MoveSet last = MoveSet::Idle;
        for (int i = 0; i < 60 * 50; ++i) {  // a minute
            Frame();
            // Counts entries into an attack, not frames spent in it. With a single pattern
            // allowed, the boss must pass through Idle for the next one to count.
            if (boss->_moveset != last && boss->_moveset != MoveSet::Idle) ++attacks;
            last = boss->_moveset;
            seen.insert(last);
            // Shots are removed every 100 frames, two seconds of game time, so they do not pile up
            // over the minute.
            if (i % 100 == 0) ClearShots();
        }
        EXPECT_EQ(seen, (std::set<MoveSet>{MoveSet::Idle, c.only}));
        // Three attacks fit even for the longer pattern: three bullet hells of 12 s take 36 s and
        // leave 24 s for idling.
        EXPECT_GE(attacks, 3);
        engine.Destroy(boss->gameObject);
        ClearShots();
        Frame();
    }
}

TEST_F(FinalBossTest, EachPatternLastsItsTimeAndHandsBackToIdling) {
    struct Case {
        MoveSet pattern;
        double seconds;  // at 50 frames a second: the eye laser's 500 steps take one frame each
        int shotSounds;
    };
    const Case cases[] = {{MoveSet::BulletHell, 12, 10},  {MoveSet::RainOfBullet, 8.5, 30},
                          {MoveSet::LaserFromEye, 11, 0}, {MoveSet::LaserBeam, 11.5, 0},
                          {MoveSet::Pursue, 9.2, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.pattern));
        // A stage 10 demon would choose only BulletHell by itself; Begin bypasses its list, so one
        // boss type serves for all five patterns.
        FinalBoss* boss = Ready(10);
        audio->calls.clear();
        // Timing starts before Begin, because AttackMoveset can already carry out a pattern's
        // first step. The 20 s limit below turns a pattern that never ends into a failed check
        // instead of a hang.
        const double start = engine.time.time;
        Begin(boss, c.pattern);
        while (boss->_moveset != MoveSet::Idle && engine.time.time - start < 20) Frame();
        EXPECT_NEAR(engine.time.time - start, c.seconds, 1.5 * kFrame);
        EXPECT_EQ(Played(Sound::PeriodicShot), c.shotSounds);
        EXPECT_FALSE(boss->doAttack5);
        EXPECT_FALSE(boss->eyeLaserPoint->activeSelf());
        engine.Destroy(boss->gameObject);
        ClearShots();
        Frame();
    }
}

TEST_F(FinalBossTest, TheScreenLasersWarnThenFireAndAreNeverShownTogether) {
    FinalBoss* boss = Ready(30);
    run->bossBorder->SetActive(true);  // as at a boss's arrival: the lasers ride in the border
    // Counts trigger entries rather than frames of contact, so a beam resting on the ship for its
    // whole firing adds one.
    struct Hits : Component {
        int n = 0;
        void OnTriggerEnter2D(Collider2D& other) override { n += other.gameObject->CompareTag("enemyBullet"); }
    };
    Hits* hits = player->AddComponent<Hits>();
    Begin(boss, MoveSet::LaserBeam);
    int horizontal = 0, vertical = 0, both = 0, firingFrames = 0;
    bool wasH = false, wasV = false;
    while (boss->_moveset == MoveSet::LaserBeam) {
        const bool h = Laser(0)->activeSelf(), v = Laser(1)->activeSelf();
        // Adds one only when a laser goes from hidden to shown, however many frames it then stays
        // up.
        horizontal += h && !wasH;
        vertical += v && !wasV;
        both += h && v;
        wasH = h, wasV = v;
        if (h) {
            // The first second is the warning: no bite, the guide line showing.
            EXPECT_EQ(LaserLook(0)->trigger->enabled, LaserLook(0)->firing());
            EXPECT_EQ(LaserLook(0)->warmUp->enabled, !LaserLook(0)->firing());
            firingFrames += LaserLook(0)->firing();
        }
        Frame();
    }
    EXPECT_EQ(horizontal, 2);
    EXPECT_EQ(vertical, 2);
    EXPECT_EQ(both, 0);
    // Only the horizontal laser is timed: two firings of 1.5 s are 3 s, or 150 frames of 0.02 s,
    // give or take three.
    EXPECT_NEAR(firingFrames * kFrame, 2 * 1.5, 3 * kFrame) << "each fires for one and a half seconds";
    // The stand-in ship sits on both lines (nudged 0 or 1 down, they still cross it): one hit per firing.
    EXPECT_EQ(hits->n, 4);
    EXPECT_EQ(Laser(0)->transform.localPosition, (Vector3{0, 0, 0})) << "put back after each shot";
}

TEST_F(FinalBossTest, TheEyeLaserHurtsOnlyOnceItFires) {
    FinalBoss* boss = Ready(20);
    Begin(boss, MoveSet::LaserFromEye);
    BossLaser* eye = boss->eyeLaserPoint->GetComponentInChildren<BossLaser>(true);
    ASSERT_NE(eye, nullptr);
    // No frame has passed since Begin, so the pattern must show the laser within the AttackMoveset
    // call itself.
    EXPECT_TRUE(boss->eyeLaserPoint->activeSelf());
    EXPECT_FALSE(eye->trigger->enabled);
    EXPECT_EQ(Played(Sound::LaserShown), 1);
    RunFor(1);
    // One frame beyond the warning second, so the check does not hang on which side of the
    // boundary rounding falls.
    Frame();
    EXPECT_TRUE(eye->trigger->enabled);
    EXPECT_TRUE(boss->isFiringLaser);
    EXPECT_EQ(Played(Sound::LaserFires), 1);
    EXPECT_NEAR(run->cameraShake->shakeTime, 0.2f, kFrame + 1e-4) << "a short shake, just begun";
    const float before = boss->eyeLaserPoint->transform.localEulerAngles.z;
    Frames(100);
    // 25 degrees over 100 frames is a quarter of a degree a frame.
    EXPECT_NEAR(boss->eyeLaserPoint->transform.localEulerAngles.z - before, 25, 0.3f);
    EXPECT_GE(Played(Sound::SustainedLaser), 4) << "the hum every half second";
}

TEST_F(FinalBossTest, ADeathDuringALaserPatternStopsItAndTheShownLaserGoesAtTheEnd) {
    FinalBoss* boss = Ready(30);
    Begin(boss, MoveSet::LaserBeam);
    // Half a second in, the horizontal laser is still in its one-second warning and the vertical
    // one has not had its turn.
    RunFor(0.5);
    ASSERT_TRUE(Laser(0)->activeSelf());
    // The Ref turns null once the boss is destroyed, which ends the loop without touching a dead
    // object.
    Ref<GameObject> ref(boss->gameObject);
    boss->SetHp(0);
    bool stillOn = true, verticalEver = false;
    while (ref) {
        stillOn &= Laser(0)->activeSelf() || !ref;
        verticalEver |= Laser(1)->activeSelf();
        Frame();
        if (!ref) break;
    }
    EXPECT_TRUE(stillOn) << "the laser that was showing stays through the death";
    EXPECT_FALSE(verticalEver) << "the pattern stopped at once";
    EXPECT_FALSE(Laser(0)->activeSelf());
    EXPECT_FALSE(Laser(1)->activeSelf());
    EXPECT_EQ(run->totalBossKills, 1);
    // Leaves time for a pattern routine that outlived the boss to show the vertical laser.
    RunFor(5);
    EXPECT_FALSE(Laser(1)->activeSelf());
}

TEST_F(FinalBossTest, PursuitClosesInOnTheShipAndWanderingOtherwiseStaysInTheArena) {
    FinalBoss* boss = Ready(60);
    player->transform.localPosition = {0, -8, 0};
    Begin(boss, MoveSet::Pursue);
    const float before = Vector3::Distance(boss->transform().position(), player->transform.position());
    RunFor(2);
    const float after = Vector3::Distance(boss->transform().position(), player->transform.position());
    // Two seconds at full speed close twice the speed in distance, unless the boss reaches the
    // ship sooner; then the whole starting distance is the most it can close.
    EXPECT_NEAR(before - after, std::min(before, 2 * boss->speed), 0.2f);
    Begin(boss, MoveSet::Idle);
    for (int i = 0; i < 500; ++i) {
        Frame();
        const Vector3 t = boss->targetPos;
        // The limits are the fixture's demon border markers, 20 units to each side and 10 up and
        // down, around a border left at the origin.
        EXPECT_TRUE(t.x >= -20 && t.x <= 20 && t.y >= -10 && t.y <= 10 && t.z == 0);
        // Idling leads to an attack within these ten seconds, so it is restarted to keep the
        // targets checked those of wandering.
        if (boss->_moveset != MoveSet::Idle) Begin(boss, MoveSet::Idle);
    }
}

}  // namespace
}  // namespace af::test
