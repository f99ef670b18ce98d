#include "content/prefabs/PlayerShip.h"

#include <string>

#include "content/art/ArtLibrary.h"
#include "content/art/SpriteNames.h"
#include "content/data/JsonAsset.h"
#include "content/prefabs/PickupPrefabs.h"
#include "content/data/PlayerAssetFields.h"
#include "content/scenes/GameplayHud.h"
#include "platform/render/Sprite.h"
#include "player/SuperPowerShortcut.h"
#include "run/GameManager.h"

namespace af {
namespace {

const Sprite* Picture(std::string_view name) { return SpriteLibrary::Get()[std::string(name)]; }

// Where the guns sit on the turret (in the ship's units, nose up) and which way they point off the aim
// (degrees, positive to the left). Stage 0 fires down the middle and carries the missile launcher;
// stage 1's long barrel adds a narrow fan, stage 2 a straight pair, stage 3 the wide outer pair. At full
// strength the battery fires seven bullets a volley.
struct GunMount {
    int stage;
    Vector2 at;
    float angle;
};
const GunMount kGunMounts[] = {
    {0, {0, 0.5f}, 0},
    {1, {-0.05f, 0.62f}, 5}, {1, {0.05f, 0.62f}, -5},
    {2, {-0.16f, 0.5f}, 0}, {2, {0.16f, 0.5f}, 0},
    {3, {-0.3f, 0.4f}, 12}, {3, {0.3f, 0.4f}, -12},
};

void BuildGuns(Engine& engine, PlayerShip& ship, const std::vector<GameObject*>& stages) {
    for (const GunMount& mount : kGunMounts) {
        GameObject* stage = stages[size_t(mount.stage)];
        GameObject* muzzle = engine.CreateGameObject("shootPoint", stage);
        muzzle->transform.localPosition = {mount.at.x, mount.at.y, 0};
        // Shots fly along their right axis; a quarter turn points it up the turret, toward the aim.
        muzzle->transform.localEulerAngles.z = 90 + mount.angle;
        auto* gun = stage->AddComponent<ShootBullet>();
        gun->bullet = ship.weapons.bullet;
        if (mount.stage == 0) gun->bulletMissile = ship.weapons.missile;
        gun->shootPoint = muzzle;
        ship.guns.push_back(gun);
        ship.shootPoints.push_back(muzzle);
    }
}

void BuildTurret(Engine& engine, PlayerShip& ship) {
    ship.playerRotate = engine.CreateGameObject("playerRotate", ship.root);
    ship.turret = engine.CreateGameObject("turret", ship.playerRotate);
    std::vector<GameObject*> stages;
    for (int stage = 0; stage < kGunStages; ++stage) {
        GameObject* gun = engine.CreateGameObject("gunStage" + std::to_string(stage), ship.turret);
        auto* sr = gun->AddComponent<SpriteRenderer>();
        sr->sprite = stage == 0 ? Picture(sprites::kTurretBase) : Picture(sprites::kShipTurret[0][size_t(stage - 1)]);
        sr->sortingOrder = kShipSortingOrder + 1 + stage;
        ship.turretSRs.push_back(sr);
        stages.push_back(gun);
    }
    BuildGuns(engine, ship, stages);
    // A new ship has one gun stage: only the hub shows (and fires) until an upgrade is picked up.
    for (int stage = 1; stage < kGunStages; ++stage) stages[size_t(stage)]->SetActive(false);
}

void BuildTrail(Engine& engine, PlayerShip& ship) {
    ship.playerTrail = BuildShipTrail(engine, ship.root);
    ship.trailEffect = ship.playerTrail->gameObject;
}

// A shock ring that flashes up at one size: three of them, a little apart, read as one expanding wave.
void BlastRing(Engine& engine, GameObject* blast, float delay, float size) {
    GameObject* o = engine.CreateGameObject("ring", blast);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->sprite = Picture(sprites::kSuperBlast);
    ps->bursts = {{delay, 1}};
    ps->duration = delay + 0.4f;
    ps->startSpeedMin = ps->startSpeedMax = 0;
    ps->startLifetimeMin = ps->startLifetimeMax = 0.35f;
    ps->startSizeMin = ps->startSizeMax = size;
    ps->sortingOrder = kShipSortingOrder + 11;
}

void BuildSuperPower(Engine& engine, PlayerShip& ship) {
    GameObject* blast = engine.CreateGameObject("superPower", ship.root);
    // What the blast covers dies outright (an enemy) or loses five times the bullet damage (a boss).
    blast->tag = "instakill";
    ship.superPowerCollider = blast->AddComponent<BoxCollider2D>();
    ship.superPowerCollider->size = {kSuperPowerSize, kSuperPowerSize};
    ship.superPowerCollider->enabled = false;
    auto* ps = blast->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->sprite = Picture(sprites::kSpark);
    ps->startColor = SkinStyles()[0].accent;
    ps->bursts = {{0, 160}};
    ps->duration = 0.2f;
    ps->startSpeedMin = 14;
    ps->startSpeedMax = 26;
    ps->startLifetimeMin = 0.3f;
    ps->startLifetimeMax = 0.6f;
    ps->startSizeMin = 0.3f;
    ps->startSizeMax = 0.7f;
    ps->drag = 2;
    ps->sortingOrder = kShipSortingOrder + 10;
    ps->maxParticles = 200;
    ship.superPowerEffect = ps;
    BlastRing(engine, blast, 0, kSuperPowerSize * 0.35f);
    BlastRing(engine, blast, 0.06f, kSuperPowerSize * 0.7f);
    BlastRing(engine, blast, 0.12f, kSuperPowerSize * 1.05f);
}

void BuildController(PlayerShip& ship) {
    PlayerController& c = *ship.controller;
    c.playerSkinSO = PlayerSkinAssets();
    c.turret = ship.turret;
    c.superPowerCollider = ship.superPowerCollider;
    c.superPowerEffect = ship.superPowerEffect;
    c.playerRotate = ship.playerRotate;
    c.playerSRs.push_back(ship.shipBodySR);
    for (SpriteRenderer* sr : ship.turretSRs) c.playerSRs.push_back(sr);
    c.moveSpeed = PlayerController::kBaseMoveSpeed;
    c.currentHP = kShipLives;
    c.explosiveBulletRate = 0;  // the shop's upgrade alone sets the chance: 1 in 100 to begin with
    c.shipLevel = 1;
    c.deadEffect = ship.weapons.deadEffect;
    c.trailEffect = ship.trailEffect;
    c.shipBodySR = ship.shipBodySR;
    for (SpriteRenderer* sr : ship.turretSRs) c.turretSRs.push_back(sr);
    c.playerTrail = ship.playerTrail;
}

// A skin as read, with the names of its pictures, so they can be looked up again once the art is in.
struct ReadSkinAsset {
    std::shared_ptr<PlayerSkinSO> skin;
    std::string body;
    std::vector<std::string> turrets;

    void LookUpPictures() const {
        skin->shipBodySR = Picture(body);
        skin->turretSR.clear();
        for (const std::string& name : turrets) skin->turretSR.push_back(Picture(name));
    }
};

ReadSkinAsset ReadSkin(const AssetFields& f, int expectedId) {
    f.OnlyKeys({"name", "skinId", "shipBodySR", "turretSR", "color"});
    ReadSkinAsset read{std::make_shared<PlayerSkinSO>(), ReadSpriteName(f, "shipBodySR"), ReadSpriteNames(f, "turretSR", 4, 4)};
    PlayerSkinSO& skin = *read.skin;
    skin.name = f.String("name");
    // The saved skin number is also the index into the list, so the two must agree.
    skin.skinId = f.Int("skinId", 0, 1 << 20);
    if (skin.skinId != expectedId)
        f.Fail("skinId", "must be " + std::to_string(expectedId) + ", its place in the list (the saved skin number indexes it)");
    skin.color = ReadColor(f, "color");
    read.LookUpPictures();
    return read;
}

std::vector<PlayerSkinRef> LoadedSkins(const std::vector<ReadSkinAsset>& read) {
    std::vector<PlayerSkinRef> out;
    for (const ReadSkinAsset& r : read) out.push_back(r.skin);
    return out;
}

std::vector<ReadSkinAsset> ReadSkins(const std::string& fileName) {
    AssetFields root = LoadJsonAsset(fileName);
    root.OnlyKeys({"skins"});
    std::vector<ReadSkinAsset> out;
    for (const AssetFields& entry : root.Array("skins", 1, 64)) out.push_back(ReadSkin(entry, int(out.size())));
    return out;
}

}  // namespace

std::vector<PlayerSkinRef> LoadPlayerSkins(const std::string& fileName) {
    std::vector<PlayerSkinRef> out;
    for (const ReadSkinAsset& read : ReadSkins(fileName)) out.push_back(read.skin);
    return out;
}

const std::vector<PlayerSkinRef>& PlayerSkinAssets() {
    static const std::vector<ReadSkinAsset> read = ReadSkins(kSkinAssetFile);
    static const std::vector<PlayerSkinRef> skins = LoadedSkins(read);
    // Read before the art was loaded (a test, say), the pictures would stay stand-ins for good: look
    // them up again whenever the library has changed. The records stay the same, so pointers into the
    // list (the shop's catalogue) stay good.
    static std::pair<int, size_t> seen{SpriteLibrary::Get().revision(), SpriteLibrary::Get().size()};
    const std::pair<int, size_t> now{SpriteLibrary::Get().revision(), SpriteLibrary::Get().size()};
    if (now != seen) {
        for (const ReadSkinAsset& r : read) r.LookUpPictures();
        seen = now;
    }
    return skins;
}

ParticleSystem* BuildShipTrail(Engine& engine, GameObject* ship) {
    GameObject* trail = engine.CreateGameObject("trail", ship);
    trail->transform.localPosition = {0, -0.7f, 0};
    trail->transform.localEulerAngles.z = 180;  // emits backwards, out of the engine
    auto* ps = trail->AddComponent<ParticleSystem>();
    ps->startColor = SkinStyles()[0].primary;
    ps->looping = true;
    ps->emissionRate = 45;
    ps->spreadDegrees = 25;
    ps->startSpeedMin = 1.5f;
    ps->startSpeedMax = 3.0f;
    ps->startLifetimeMin = 0.25f;
    ps->startLifetimeMax = 0.5f;
    ps->startSizeMin = 0.15f;
    ps->startSizeMax = 0.35f;
    ps->shrink = true;
    ps->sortingOrder = kShipSortingOrder - 1;
    return ps;
}

PlayerShip BuildPlayerShip(Engine& engine, Vector3 position) {
    // One build: every part exists before any of them wakes (the guns look for the controller above them).
    engine.BeginBuild();
    PlayerShip ship;
    ship.weapons = BuildPlayerWeaponPrefabs();
    ship.root = engine.CreateGameObject("Player");
    ship.root->tag = "Player";
    ship.root->transform.localPosition = position;
    ship.rb = ship.root->AddComponent<Rigidbody2D>();
    ship.collider = ship.root->AddComponent<BoxCollider2D>();
    ship.collider->size = {1.0f, 1.2f};
    ship.shipBodySR = ship.root->AddComponent<SpriteRenderer>();
    ship.shipBodySR->sprite = Picture(sprites::kShipBody[0]);
    ship.shipBodySR->sortingOrder = kShipSortingOrder;
    ship.controller = ship.root->AddComponent<PlayerController>();
    BuildTurret(engine, ship);
    BuildTrail(engine, ship);
    BuildSuperPower(engine, ship);
    BuildController(ship);
    engine.EndBuild();
    return ship;
}

void AddPlayerContent(Engine&, const PlayerShip& ship, const GameplayHud& hud, GameManager& run) {
    if (PlayerController* c = ship.controller) {
        c->hpUI = hud.hpUI;
        c->joystick_Move = hud.joystickMove;
        c->joystick_Rotate = hud.joystickRotate;
    }
    if (hud.superPowerButton) {
        Ref<PlayerController> ref(ship.controller);
        hud.superPowerButton->AddListener([ref] {
            if (PlayerController* c = ref.get()) c->Skill();
        });
        hud.superPowerButton->gameObject->AddComponent<SuperPowerShortcut>()->button = hud.superPowerButton;
    }
    run.powerUps = BuildPowerUpPrefabs(PowerUpAssets());
}

}  // namespace af
