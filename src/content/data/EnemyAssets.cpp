#include "content/data/EnemyAssets.h"

#include "content/data/JsonAsset.h"

namespace af {
namespace {

// Generous bounds: wide enough for any tuning, narrow enough to catch a slipped digit or a sign.
constexpr float kMaxValue = 1e6f;

// The kinds the game gives a meaning to; any other number would be an enemy nobody designed.
EnemySO ReadEnemySO(const AssetFields& f) {
    f.OnlyKeys({"name", "shipType", "damage", "fireRate", "health", "attackRange", "scoreValue", "moneyValue"});
    EnemySO so;
    so.name = f.String("name");
    so.shipType = f.FloatKind("shipType", {{0, "chases and clings"},
                                           {1, "keeps its distance"},
                                           {2, "homes in"},
                                           {3, "keeps its distance"},
                                           {5, "keeps its distance, mini-boss death sound"}});
    so.damage = f.Float("damage", 0, kMaxValue);
    so.fireRate = f.Float("fireRate", 0, kMaxValue);
    // An enemy with no hit points would die before it was ever seen.
    so.health = f.Float("health", 0.001f, kMaxValue);
    so.attackRange = f.Float("attackRange", 0, 1000);
    so.scoreValue = f.Float("scoreValue", 0, kMaxValue);
    so.moneyValue = f.Float("moneyValue", 0, kMaxValue);
    return so;
}

}  // namespace

std::vector<EnemyAssetRef> LoadEnemyAssets(const std::string& fileName) {
    AssetFields root = LoadJsonAsset(fileName);
    root.OnlyKeys({"enemies"});
    std::vector<EnemyAssetRef> out;
    for (const AssetFields& entry : root.Array("enemies", kEnemyAssetCount, kEnemyAssetCount))
        out.push_back(std::make_shared<const EnemySO>(ReadEnemySO(entry)));
    return out;
}

const std::vector<EnemyAssetRef>& EnemyAssets() {
    static const std::vector<EnemyAssetRef> assets = LoadEnemyAssets();
    return assets;
}

}  // namespace af
