#include "content/data/EnemyAssets.h"

#include "content/data/JsonAsset.h"

namespace af {

std::vector<EnemyAssetRef> LoadEnemyAssets(const std::string& fileName) {
    AssetFields root = LoadJsonAsset(fileName);
    root.OnlyKeys({"enemies"});
    std::vector<EnemyAssetRef> out;
    for (const AssetFields& entry : root.Array("enemies", kEnemyAssetCount, kEnemyAssetCount)) {
        try {
            out.push_back(std::make_shared<const EnemySO>(EnemySO::FromJson(entry.json())));
        } catch (const EnemySO::FieldError& e) {
            entry.Fail(e.field, e.problem);
        }
    }
    return out;
}

const std::vector<EnemyAssetRef>& EnemyAssets() {
    static const std::vector<EnemyAssetRef> assets = LoadEnemyAssets();
    return assets;
}

}  // namespace af
