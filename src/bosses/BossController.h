#pragma once
// The common base of the two bosses: hit points and the boss HP bar, the reaction to contacts, the death
// sequence with its explosions, the rewards to the run and the report of the kill. A boss kind derives
// from it, sets its look and name, and adds its own first-frame set-up and per-frame behaviour.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace af {

// The boss colours come in this many entries, indexed by both boss kinds.
inline constexpr int kBossColorCount = 7;

class BossController : public Component {
public:
    Ref<SpriteRenderer> bossSR;
    std::string name;
    Color currentColor = Color::white();  // a byte colour: each channel a whole number of 255ths
    float hp = 100;                       // the template's base value until the first frame scales it
    float maxHP = 100;
    PrefabRef particleExplode;  // a particle effect whose direct children are particle effects too
    PrefabRef particleDying;
    bool isDead = false;
    Ref<PolygonCollider2D> col;
    int32_t score = 0;
    int32_t money = 0;
    std::vector<Color> bossColors;  // at least kBossColorCount

    float Hp() const { return hp; }
    // Moves the HP bar; the first write that leaves hp at or below 0 starts the death.
    void SetHp(float value);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    // Seconds from the boss's first frame, for the run summary.
    double arrivedAt = 0;

protected:
    // The boss kind's own first-frame set-up, run before the common one.
    virtual void BossStart() {}
    // The boss kind's colour and name on the boss and the name label.
    void ShowAppearance(Color color, const std::string& word, const std::string& label);
    // `bossColors[index]`, or white (logged) when the template has too few.
    Color BossColor(int index) const;
    void Dead();

private:
    Routine DeathSequence();
    void Burst();
    void Explode();
    void PayRewards();
};

}  // namespace af
