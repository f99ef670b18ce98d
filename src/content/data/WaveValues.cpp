#include "content/data/WaveValues.h"

#include "content/data/JsonAsset.h"

namespace af {

WaveValues LoadWaveValues(const std::string& fileName) {
    AssetFields root = LoadJsonAsset(fileName);
    root.OnlyKeys({"firstSpawnDelay", "startSpawnTime", "startVariety", "volleyRamp"});
    WaveValues w;
    w.firstSpawnDelay = root.Float("firstSpawnDelay", 0, 60);
    // The spawn-rate ramp works down from here to its floor of 0.3 to 0.4 s.
    w.startSpawnTime = root.Float("startSpawnTime", 0.1f, 30);
    // Entries 0 to 4 of the template list are the wave kinds.
    w.startVariety = root.Int("startVariety", 1, 5);
    w.volleyRamp.clear();
    for (const AssetFields& f : root.Array("volleyRamp", 1, 100)) {
        f.OnlyKeys({"fromStage", "bulletShare", "speedShare"});
        VolleyStep s;
        s.fromStage = f.Int("fromStage", 1, 1000000);
        s.bulletShare = f.Float("bulletShare", 0.01f, 4);
        s.speedShare = f.Float("speedShare", 0.1f, 4);
        // Steps in stage order, starting at the first stage, so every stage has exactly one.
        if (w.volleyRamp.empty() ? s.fromStage != 1 : s.fromStage <= w.volleyRamp.back().fromStage)
            f.Fail("fromStage", w.volleyRamp.empty() ? "the first step must start at stage 1"
                                                     : "must be above the step before it");
        w.volleyRamp.push_back(s);
    }
    return w;
}

const WaveValues& Waves() {
    static const WaveValues values = LoadWaveValues();
    return values;
}

}  // namespace af
