#include "enemies/EnemyHealth.h"

#include <cstdint>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/math/NumberFormat.h"
#include "platform/math/Saturating.h"
#include "platform/render/ParticleSystem.h"
#include "player/ShootBullet.h"
#include "progress/ApplicationManager.h"
#include "run/GameManager.h"
#include "run/GameplayLinks.h"
#include "run/Rewards.h"
#include "run/UIManager.h"

namespace af {
namespace {

// Kills hand out at most this many kinds of pickup: a draw of 0..4 picks one.
constexpr int kDropKinds = 5;
// The charge bar is full above this value.
constexpr float kFullCharge = 100;

}  // namespace

void EnemyHealth::Awake() {
    enemyStats = GetComponent<EnemyStats>();
    Transform* picture = transform().GetChild(0);
    sr = picture ? picture->gameObject->GetComponent<SpriteRenderer>() : nullptr;
    if (!sr) Debug::Log("EnemyHealth: \"" + gameObject->name + "\" has no sprite on its first child");
}

void EnemyHealth::Start() {
    GameManager* gm = gameplay::Run();
    if (gm) drop = gm->powerUps;
    const int level = gm ? gm->level : 0;
    EnemyStats* stats = enemyStats.get();
    health = (stats ? stats->health : 0) * rewards::StageGrowth(level);
    scoreValue = stats ? stats->scoreValue : 0;
    if (gm) {
        gm->onBossSpawned.Subscribe(this, &EnemyHealth::OnBossSpawned);
        subscribed_ = true;
    }
}

void EnemyHealth::OnDestroy() {
    if (!subscribed_) return;
    if (GameManager* gm = gameplay::Run()) gm->onBossSpawned.Unsubscribe(this, &EnemyHealth::OnBossSpawned);
}

void EnemyHealth::OnBossSpawned() { Dead(); }

void EnemyHealth::OnTriggerEnter2D(Collider2D& other) {
    GameObject* o = other.gameObject;
    if (o->CompareTag("playerBullet")) {
        gameplay::PlaySound(Sound::EnemyHit);
        TakeDamage(ShootBullet::damage);
    }
    if (o->CompareTag("Player") || o->CompareTag("instakill")) Dead();
}

void EnemyHealth::OnTriggerExit2D(Collider2D& other) {
    // Flown off the play area: gone, with nothing credited.
    if (other.gameObject->CompareTag("Culling")) Destroy(gameObject);
}

void EnemyHealth::TakeDamage(float damageAmount) {
    if (dead_) return;
    StartRoutine(HitEffect());
    health -= damageAmount;
    if (health <= 0) Dead();
}

Routine EnemyHealth::HitEffect() {
    if (SpriteRenderer* s = sr.get()) s->color.a = 0.5f;
    co_await WaitForSeconds(0.05);
    if (SpriteRenderer* s = sr.get()) s->color.a = 1;
}

bool EnemyHealth::BeginDeath() {
    if (dead_) return false;
    dead_ = true;
    return true;
}

void EnemyHealth::Dead() {
    if (!BeginDeath()) return;
    // After the game over the run is banked and its panel shows what was paid: a shot still in flight
    // destroys its enemy but credits nothing, so the score behind the panel stays the one banked.
    GameManager* gm = gameplay::State(GameState::MENU) == GameState::GAMEOVER ? nullptr : gameplay::Run();
    EnemyStats* stats = enemyStats.get();
    UIManager* hud = gameplay::Hud();
    if (gm) gm->totalEnemyKills = SaturatingAdd(gm->totalEnemyKills, int32_t{1});
    PlayDeathSound();
    if (gm) {
        const float moneyValue = stats ? stats->moneyValue : 0;
        // Growth at very high stages makes single kills worth near the limit: the totals stop there.
        gm->in_Game_Money = SaturatingAdd(gm->in_Game_Money, rewards::Truncate<int32_t>(moneyValue * rewards::StageGrowth(gm->level, -0.01f)));
        if (hud) gameplay::SetText(hud->in_Game_MoneyUI, "Coin : " + FormatN0(gm->in_Game_Money));

        const float points = scoreValue * rewards::StageGrowth(gm->level) * gm->scoreMultiplier;
        gm->score = SaturatingAdd(gm->score, SaturatingMultiply(int64_t(gm->scoreAdsMultiplier), rewards::Truncate<int64_t>(points)));
        if (hud) gameplay::SetText(hud->scoreUI, "Score : " + FormatN0(gm->score));

        gm->scoreScale = true;
        gm->StartRoutine(gm->SetScoreSizeBack());
        gm->setScoreSize = engine().random.Range(1.2f, 1.8f);
    }
    DropAt(25);
    ChargeSuperPower();
    DeathEffect();
    Destroy(gameObject);
}

void EnemyHealth::DeadBecauseOfBossStage() {
    if (!BeginDeath()) return;
    PlayDeathSound();
    DropAt(30);
    DeathEffect();
    Destroy(gameObject);
}

void EnemyHealth::PlayDeathSound() const {
    EnemyStats* stats = enemyStats.get();
    gameplay::PlaySound(stats && stats->shipType == 5 ? Sound::BigEnemyDies : Sound::EnemyDies);
}

void EnemyHealth::DropAt(int chanceBelow) {
    RandomSource& random = engine().random;
    if (random.Range(0, 100) >= chanceBelow) return;
    int index = random.Range(0, kDropKinds);
    if (index >= static_cast<int>(drop.size()) || !drop[size_t(index)]) {
        Debug::Log("EnemyHealth: no pickup template " + std::to_string(index) + " to drop (the run needs " +
                   std::to_string(kDropKinds) + ")");
        return;
    }
    engine().Instantiate(drop[size_t(index)], transform().position(), 0);
}

void EnemyHealth::ChargeSuperPower() {
    GameManager* gm = gameplay::Run();
    if (!gm || gm->canSkill) return;
    GameObject* superPower = gm->superPower.get();
    if (!superPower || !superPower->activeInHierarchy()) return;
    UIManager* hud = gameplay::Hud();
    Image* bar = hud ? hud->skillBar.get() : nullptr;
    gm->skillBarAmount += engine().random.Range(gm->minCharge, gm->maxCharge);
    if (bar) bar->fillAmount = gm->skillBarAmount / kFullCharge;
    // Strictly above: a bar that lands on exactly 100 is ready only after the next kill.
    if (gm->skillBarAmount > kFullCharge) {
        gm->skillBarAmount = kFullCharge;
        if (bar) bar->fillAmount = 1;
        gameplay::SetShown(gm->pressSpace, true);
        gm->canSkill = true;
    }
}

void EnemyHealth::DeathEffect() {
    if (!gameplay::ParticlesOn()) return;
    GameObject* effect = engine().Instantiate(particleDead, transform().position(), 0);
    if (!effect) return;
    // The burst takes the enemy's tint with each channel squared (deeper colours) and an alpha far above
    // one, so it stays solid until its particles are almost spent.
    Color c = sr ? sr->color : Color::white();
    if (auto* ps = effect->GetComponent<ParticleSystem>()) ps->startColor = {c.r * c.r, c.g * c.g, c.b * c.b, c.a * 100};
}

}  // namespace af
