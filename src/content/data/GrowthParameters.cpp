#include "content/data/GrowthParameters.h"

#include "content/data/JsonAsset.h"

namespace af {

GrowthParameters LoadGrowthParameters(const std::string& fileName) {
    AssetFields root = LoadJsonAsset(fileName);
    root.OnlyKeys({"multiplier", "levelReset"});
    GrowthParameters p;
    // Coins grow at multiplier - 0.01, so the rate must stay above that; above 2 a few stages would
    // already make enemies unkillable.
    p.multiplier = root.Float("multiplier", 0.01f, 2.0f);
    // At least 1, or the tiered growth would recurse without end.
    p.levelReset = root.Int("levelReset", 1, 1000);
    return p;
}

}  // namespace af
