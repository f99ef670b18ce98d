#pragma once
// The player's ship as it stands in the gameplay scene: the body, the `playerRotate` part that turns
// toward the aim with the `turret` holder on it (child i is gun stage i with its guns and muzzles), the
// exhaust trail, the super power's blast area (an object of its own, tag "instakill", so its contacts
// never reach the ship's own contact handling) and effect, the ship's box trigger and 2D rigid body,
// tag "Player", and the PlayerController that flies it, dressed from the skins of assets/data/skins.json.
#include <string>
#include <vector>

#include "content/prefabs/PlayerWeaponPrefabs.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "player/PlayerSkinSO.h"
#include "player/ShootBullet.h"

namespace af {

class GameManager;
struct GameplayHud;

inline constexpr int kGunStages = 4;  // child 0 always shown, children 1..3 with the gun upgrades
inline constexpr int kShipSortingOrder = 20;
// Lives at the start of a run.
inline constexpr float kShipLives = 3;
// The blast clears about the middle third of a 16:9 view around the ship.
inline constexpr float kSuperPowerSize = 18;

struct PlayerShip {
    GameObject* root = nullptr;
    PlayerController* controller = nullptr;
    Rigidbody2D* rb = nullptr;
    BoxCollider2D* collider = nullptr;
    SpriteRenderer* shipBodySR = nullptr;
    GameObject* playerRotate = nullptr;
    GameObject* turret = nullptr;
    std::vector<SpriteRenderer*> turretSRs;  // one per gun stage, child order
    std::vector<ShootBullet*> guns;          // every gun, stage by stage
    std::vector<GameObject*> shootPoints;    // each gun's muzzle, in the guns' order
    GameObject* trailEffect = nullptr;
    ParticleSystem* playerTrail = nullptr;
    BoxCollider2D* superPowerCollider = nullptr;  // off except during a blast
    ParticleSystem* superPowerEffect = nullptr;
    PlayerWeaponPrefabs weapons;
};

inline constexpr const char* kSkinAssetFile = "skins.json";

// The skin assets, read once and kept for the program's life (the shop's catalogue points into them).
// Their pictures are looked up when the file is first read, so read it after the art is loaded.
// A bad file raises DataAssetError naming the entry and field.
const std::vector<PlayerSkinRef>& PlayerSkinAssets();
// Reads the skins from a data file now, without the shared copy (tests).
std::vector<PlayerSkinRef> LoadPlayerSkins(const std::string& fileName = kSkinAssetFile);

// The exhaust trail behind a ship's engine, as a child of `ship`, in skin 0's colour until dressed.
ParticleSystem* BuildShipTrail(Engine& engine, GameObject* ship);

// Builds the whole ship at a position, in skin 0 until its first frame dresses it in the active skin.
PlayerShip BuildPlayerShip(Engine& engine, Vector3 position);

// Connects the ship to the gameplay HUD (lives label, the two sticks, the super power button) and
// fills the run's drop list with the power-ups. The scene calls it once, after the run controller.
void AddPlayerContent(Engine& engine, const PlayerShip& ship, const GameplayHud& hud, GameManager& run);

}  // namespace af
