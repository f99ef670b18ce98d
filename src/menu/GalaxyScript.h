#pragma once
// The root of a galaxy map: its planets, numbered from a starting stage five stages apart, so twenty
// planets span a hundred stages. The same root carries the map's canvas group, which the new-map
// reveal fades in.
#include <vector>

#include "menu/PlanetScript.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace af {

class GalaxyScript : public Component {
public:
    Ref<GameObject> mapParent;  // the planets lie at and below it
    int startingLevel = 1;
    std::vector<Ref<PlanetScript>> planets;

    // Collects the planets: every planet on mapParent and below, depth first, skipping hidden objects.
    void Awake() override;
    // Write-only property: stores the starting stage and renumbers the planets. The i-th planet gets
    // stage s + 5i and is playable when the highest checkpoint has reached that stage.
    void set_StartingLevel(int value);
};

// The first stage of the map that holds the highest checkpoint: the checkpoint's digits but the last two,
// followed by "01" (1 below 100). So 96 gives 1, 101 gives 101, 256 gives 201.
int StartingLevelFor(int highestLevelPlayable);

}  // namespace af
