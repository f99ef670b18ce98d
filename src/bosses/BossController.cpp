/*
 * Runs a boss's life from its first frame to its removal. Contacts lower the hit points through
 * SetHp, which also redraws the HP bar and, at zero or below, calls Dead once. Dead swaps whatever
 * routines are running for the death sequence, which shakes and explodes the boss, pays the run,
 * reports the kill and destroys the object. The run and the HUD are looked up at each use and
 * skipped when absent.
 */
#include "bosses/BossController.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/math/NumberFormat.h"
#include "platform/math/Saturating.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/ShootBullet.h"
#include "run/GameManager.h"
#include "run/GameplayLinks.h"
#include "run/Rewards.h"
#include "run/UIManager.h"

namespace af {
namespace {

// A ship that rams the boss takes this share of the boss's full hit points with it.
constexpr float kContactShare = 0.33f;
// An instant-kill object hits as hard as this many bullets.
constexpr float kInstakillBullets = 5;

void FillBar(float amount) {
    if (UIManager* hud = gameplay::Hud())
        if (Image* bar = hud->bossHPBar.get()) bar->fillAmount = amount;
}

}  // namespace

void BossController::Awake() { col = GetComponent<PolygonCollider2D>(); }

// BossStart comes first so the boss kind can set its values; the bar is then drawn full without
// going through SetHp.
void BossController::Start() {
    arrivedAt = engine().time.time;
    BossStart();
    FillBar(1);
}

void BossController::SetHp(float value) {
    hp = value;
    FillBar(maxHP != 0 ? value / maxHP : 0);
    // Hits can still arrive after the fatal one; isDead keeps them from starting a second death
    // sequence and a second payout.
    if (hp <= 0 && !isDead) Dead();
}

void BossController::OnTriggerEnter2D(Collider2D& other) {
    GameObject& o = *other.gameObject;
    if (o.CompareTag("playerBullet")) {
        SetHp(hp - ShootBullet::damage);
        engine().Destroy(&o);
    }
    if (o.CompareTag("Player")) {
        // The loss is a share of maxHP, not of what is left: with 100 points, three rams leave
        // about 1 and the fourth kills.
        SetHp(hp + maxHP * -kContactShare);
        if (auto* ship = o.GetComponent<PlayerController>()) ship->TakeDamage();
    }
    if (o.CompareTag("instakill")) SetHp(hp + ShootBullet::damage * -kInstakillBullets);
}

void BossController::ShowAppearance(Color color, const std::string& word, const std::string& label) {
    if (SpriteRenderer* sr = bossSR.get()) sr->color = color;
    name = word;
    currentColor = color;
    if (UIManager* hud = gameplay::Hud()) gameplay::SetText(hud->bossNameUI, label);
}

// An index outside the list, negative ones included, gives a log line and white instead of a read
// past the end.
Color BossController::BossColor(int index) const {
    if (index >= 0 && index < static_cast<int>(bossColors.size())) return bossColors[size_t(index)];
    Debug::Log("BossController: \"" + gameObject->name + "\" has " + std::to_string(bossColors.size()) +
               " boss colours, colour " + std::to_string(index) + " is white");
    return Color::white();
}

void BossController::Dead() {
    isDead = true;
    // The attack patterns go at once; the death sequence is the only one left.
    StopAllRoutines();
    StartRoutine(DeathSequence());
}

// Eight bursts and twenty shakes, the final explosion, the rewards, and the report to the run.
Routine BossController::DeathSequence() {
    // With the collider off, the dying boss no longer takes part in contacts while the sequence
    // waits between shakes.
    if (PolygonCollider2D* c = col.get()) c->enabled = false;
    const Vector3 deadPos = transform().position();
    RandomSource& random = engine().random;
    for (int round = 0; round < 4; ++round) {
        Burst();
        for (int shake = 0; shake < 5; ++shake) {
            co_await WaitForSeconds(0.001);
            // Left and down only: the draws are −1 or 0.
            const float jx = float(random.Range(-1, 1)), jy = float(random.Range(-1, 1));
            // Each offset is taken from the saved position, so the shakes do not add up and the
            // boss stays within one unit of where it died.
            transform().SetPosition({deadPos.x + jx, deadPos.y + jy, transform().position().z});
        }
        Burst();
    }
    Explode();
    // Paid before the kill is reported, so the stage growth is read from the level as it stands
    // before BossHasBeenKilled runs.
    PayRewards();
    if (GameManager* run = gameplay::Run()) {
        // The demon's screen lasers, in case it died while one was on.
        if (run->laserPoints.size() > 1) gameplay::SetShown(run->laserPoints[1], false);
        if (!run->laserPoints.empty()) gameplay::SetShown(run->laserPoints[0], false);
        run->BossHasBeenKilled();
    }
    engine().Destroy(gameObject);
}

void BossController::Burst() {
    if (gameplay::ParticlesOn()) {
        RandomSource& random = engine().random;
        const Vector3 p = transform().position();
        // Whole-number draws again leave out the upper bound, so each offset is from −2 to 1.
        const float ox = float(random.Range(-2, 2)), oy = float(random.Range(-2, 2));
        engine().Instantiate(particleDying, {p.x + ox, p.y + oy, p.z}, 0);
    }
    gameplay::PlaySound(Sound::BossExplosion);
}

void BossController::Explode() {
    if (!gameplay::ParticlesOn()) return;
    GameObject* blast = engine().Instantiate(particleExplode, transform().position(), 0);
    if (!blast) return;
    if (auto* ps = blast->GetComponent<ParticleSystem>()) ps->startColor = currentColor;
    for (GameObject* child : blast->children())
        if (auto* ps = child->GetComponent<ParticleSystem>()) ps->startColor = currentColor;
}

void BossController::PayRewards() {
    GameManager* run = gameplay::Run();
    if (!run) return;
    const float growth = rewards::StageGrowth(run->level);
    run->in_Game_Money = SaturatingAdd(run->in_Game_Money, rewards::Truncate<int32_t>(growth * float(money)));
    UIManager* hud = gameplay::Hud();
    if (hud) gameplay::SetText(hud->in_Game_MoneyUI, "Coin : " + FormatN0(run->in_Game_Money));
    const float points = growth * float(score) * run->scoreMultiplier;
    // The points are cut to a whole number before the ads multiplier: 10.9 points doubled add 20,
    // not 21. Both steps saturate, so a huge score stops at the limit instead of wrapping round.
    run->score = SaturatingAdd(run->score, SaturatingMultiply(int64_t(run->scoreAdsMultiplier), rewards::Truncate<int64_t>(points)));
    if (hud) gameplay::SetText(hud->scoreUI, "Score : " + FormatN0(run->score));
    run->scoreScale = true;
    run->StartRoutine(run->SetScoreSizeBack());
    run->setScoreSize = engine().random.Range(1.2f, 1.8f);
}

}  // namespace af
