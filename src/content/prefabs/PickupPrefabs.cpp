/*
 * Reads the power-up data file into checked records and builds the prefabs for power-ups, coins
 * and the money-drop marker. Each record pairs the gameplay values with a sprite name and a
 * sparkle colour, and a power-up prefab keeps its own copy of that pair. Collectable pickups share
 * one layout: tag, trigger and behaviour on the root, with the picture and the sparkle on separate
 * children. File order is kept from the records through to the prefab list.
 */
#include "content/prefabs/PickupPrefabs.h"

#include "content/art/SpriteNames.h"
#include "content/data/JsonAsset.h"
#include "content/data/PlayerAssetFields.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "player/CoinValue.h"
#include "player/MoneyDrop.h"
#include "player/PowerUpEffect.h"
#include "player/SelfDestroy.h"

namespace af {
namespace {

// Upper limit for the four strength fields below, whose lower limit is 0.
constexpr float kMaxStrength = 1000;

const Sprite* Art(const std::string& name) { return SpriteLibrary::Get()[name]; }

// Turns one entry of the file into a record. The gameplay values go into a shared object, while
// the sprite name and colour stay beside it because only the template's look needs them.
PowerUpAsset ReadPowerUp(const AssetFields& f) {
    f.OnlyKeys({"powerUpName", "typeNumber", "shipUpgrade", "damageBoost", "fireRate", "speed", "sprite", "color"});
    auto so = std::make_shared<PowerUpSO>();
    so->powerUpName = f.String("powerUpName");
    // Any other number would be a pickup that is collected and does nothing: a slip in the file.
    so->typeNumber = f.FloatKind("typeNumber", {{powerup::kSpeed, "speed boost"},
                                                {powerup::kShipUpgrade, "gun stage"},
                                                {powerup::kDamage, "damage boost"},
                                                {powerup::kFireRate, "fire-rate boost"},
                                                {powerup::kScore, "score boost"}});
    so->shipUpgrade = f.Float("shipUpgrade", 0, kMaxStrength);
    so->damageBoost = f.Float("damageBoost", 0, kMaxStrength);
    so->fireRate = f.Float("fireRate", 0, kMaxStrength);
    so->speed = f.Float("speed", 0, kMaxStrength);
    return {so, ReadSpriteName(f, "sprite"), ReadColor(f, "color")};
}

// Sets up a one-off burst that stays silent when the pickup appears and has to be played by other
// code. It draws one order above the pickup's own picture, 9 over 8.
void Sparkle(ParticleSystem& ps, Color color, int count) {
    ps.playOnAwake = false;
    ps.sprite = Art(std::string(sprites::kSpark));
    ps.startColor = color;
    ps.bursts = {{0, count}};
    ps.duration = 0.5f;
    ps.startSpeedMin = 2;
    ps.startSpeedMax = 7;
    ps.startLifetimeMin = 0.2f;
    ps.startLifetimeMax = 0.5f;
    ps.startSizeMin = 0.15f;
    ps.startSizeMax = 0.35f;
    ps.drag = 2;
    ps.sortingOrder = kPickupSortingOrder + 1;
}

void BuildPowerUp(GameObject& root, const PowerUpAsset& asset) {
    root.tag = "PowerUp";
    root.AddComponent<BoxCollider2D>()->size = {1.2f, 1.2f};
    // Pickups made from this template point at the same data object, so a change to it at run time
    // would show in each of them.
    root.AddComponent<PowerUpEffect>()->powerUpSO = asset.so;
    root.AddComponent<SelfDestroy>()->timeDestroy = kPickupLifetime;
    GameObject* look = root.engine().CreateGameObject("Sprite", &root);
    auto* sr = look->AddComponent<SpriteRenderer>();
    sr->sprite = Art(asset.sprite);
    sr->sortingOrder = kPickupSortingOrder;
    // The sparkle has its own child, made after the picture, so hiding the picture's object leaves
    // the burst alone.
    GameObject* effect = root.engine().CreateGameObject("PowerUpEffect", &root);
    Sparkle(*effect->AddComponent<ParticleSystem>(), asset.color, 36);
}

void BuildCoin(GameObject& root, int coinValue) {
    root.tag = "Coin";
    root.AddComponent<BoxCollider2D>()->size = {0.8f, 0.8f};
    auto* value = root.AddComponent<CoinValue>();
    value->coinValue = coinValue;
    // The first child is the coin's visible part, hidden when it is taken; the sparkle must outlive it.
    GameObject* look = root.engine().CreateGameObject("Sprite", &root);
    auto* sr = look->AddComponent<SpriteRenderer>();
    sr->sprite = Art(std::string(sprites::kCoin));
    sr->sortingOrder = kPickupSortingOrder;
    GameObject* effect = root.engine().CreateGameObject("CoinEffect", &root);
    auto* ps = effect->AddComponent<ParticleSystem>();
    Sparkle(*ps, {1, 0.85f, 0.3f, 1}, 20);
    // The coin's component gets a direct pointer to the burst, since it does not start by itself.
    value->coinEffect = ps;
}

// A marker only: it gets no tag and no trigger here, so it cannot be picked up like a coin. Its
// smaller picture draws at order 10, over coins and their sparkles.
void BuildMoneyDrop(GameObject& root) {
    root.AddComponent<MoneyDrop>();
    GameObject* look = root.engine().CreateGameObject("Sprite", &root);
    look->transform.localScale = {0.6f, 0.6f, 1};
    auto* sr = look->AddComponent<SpriteRenderer>();
    sr->sprite = Art(std::string(sprites::kCoin));
    sr->sortingOrder = kPickupSortingOrder + 2;
}

}  // namespace

std::vector<PowerUpAsset> LoadPowerUpAssets(const std::string& fileName) {
    AssetFields root = LoadJsonAsset(fileName);
    root.OnlyKeys({"powerUps"});
    std::vector<PowerUpAsset> out;
    // Accepts 5 to 16 entries and appends them in file order, which becomes the drop list's order.
    for (const AssetFields& entry : root.Array("powerUps", kMinPowerUps, kMaxPowerUps)) out.push_back(ReadPowerUp(entry));
    return out;
}

const std::vector<PowerUpAsset>& PowerUpAssets() {
    // Loaded on the first call. If loading throws, the static stays unset and the next call reads
    // the file again.
    static const std::vector<PowerUpAsset> assets = LoadPowerUpAssets();
    return assets;
}

// Each function captures a copy of its asset, so the prefabs outlive the vector passed in, though
// the copies still share the data object. That object must not be null, because its name is read
// here.
std::vector<PrefabRef> BuildPowerUpPrefabs(const std::vector<PowerUpAsset>& assets) {
    std::vector<PrefabRef> prefabs;
    for (const PowerUpAsset& asset : assets)
        prefabs.push_back(std::make_shared<Prefab>("PowerUp " + asset.so->powerUpName,
                                                   [asset](GameObject& root) { BuildPowerUp(root, asset); }));
    return prefabs;
}

// The value is fixed when the prefab is made, so coins of different worth need separate prefabs.
PrefabRef BuildCoinPrefab(int coinValue) {
    return std::make_shared<Prefab>("Coin", [coinValue](GameObject& root) { BuildCoin(root, coinValue); });
}

PrefabRef BuildMoneyDropPrefab() { return std::make_shared<Prefab>("MoneyDrop", BuildMoneyDrop); }

}  // namespace af
