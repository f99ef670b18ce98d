#pragma once
// Grows an enemy's gun with the stage: on the enemy's first frame it arms its EnemyShoot with the volley
// of the step that covers the run's stage, so the first stages ring the sky with fewer, slower bullets
// and later ones with the full volley. Without a run controller the gun keeps the volley it was built
// with. An enemy keeps its gun for life; enemies arriving after a stage raise get the new one.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"

namespace af {

class EnemyGunRamp : public Component {
public:
    struct Step {
        int fromStage = 1;
        PrefabRef volley;
    };
    std::vector<Step> steps;  // ascending fromStage

    // The volley for a stage: the last step starting at or below it (null before the first step).
    static PrefabRef VolleyFor(const std::vector<Step>& steps, int stage);

    void Start() override;
};

}  // namespace af
