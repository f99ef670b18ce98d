#pragma once
// A straight bullet, the ship's or an enemy's: it flies along its own right axis, ends on the contacts
// its own collision tag does not ignore (sparks, then gone 0.1 s later), and leaves the game after 4 s
// or as soon as it leaves the culling area. An explosive player bullet also leaves an explosion where
// it hits an enemy or a boss. The damage is dealt by whatever it hits, from the bullet's tag.
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/math/Vector.h"

namespace af {

class bulletBehaviour : public Component {
public:
    float bulletSpeed = 20;  // units per second
    float explosionRate = -1;  // carried for the data's sake; nothing reads it
    PrefabRef bulletEffect;    // the hit sparks
    bool doExplosion = false;
    Vector3 explosionRadiusUpgrade{1, 1, 1};
    PrefabRef explosionEffect;

    static constexpr double kLifetime = 4;
    static constexpr double kHitLinger = 0.1;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

private:
    // The outcome of a contact for a bullet with this own tag: ignore it, or end (with an explosion).
    enum class Contact { Ignore, End, Explode };
    Contact Judge(const std::string& otherTag) const;
    void HitEnding();
};

}  // namespace af
