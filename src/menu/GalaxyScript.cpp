/*
 * Awake gathers the planets once; set_StartingLevel then renumbers and unlocks them by their place
 * in that list, starting from the stage StartingLevelFor works out.
 */
#include "menu/GalaxyScript.h"

#include <string>

#include "progress/SaveManager.h"

namespace af {

namespace {
// Hierarchy order, depth first; a hidden object hides its planets below it too.
void Collect(GameObject& o, std::vector<Ref<PlanetScript>>& out) {
    if (!o.activeSelf()) return;
    for (auto& c : o.components())
        if (auto* p = dynamic_cast<PlanetScript*>(c.get()); p && p->IsAlive()) out.emplace_back(p);
    for (GameObject* child : o.children()) Collect(*child, out);
}
}  // namespace

void GalaxyScript::Awake() {
    planets.clear();
    if (GameObject* parent = mapParent.get()) Collect(*parent, planets);
}

void GalaxyScript::set_StartingLevel(int value) {
    startingLevel = value;
    const SaveManager* save = SaveManager::GetInstance();
    const int highest = save ? save->highestLevelPlayable() : 1;
    for (size_t i = 0; i < planets.size(); ++i) {
        PlanetScript* planet = planets[i].get();
        // A planet gone since Awake is skipped but keeps its index, so those after it do not
        // shift.
        if (!planet) continue;
        // From a start of 101, the planet at index 3 gets stage 116 and opens once the highest
        // checkpoint is at least 116.
        const int stage = startingLevel + 5 * int(i);
        planet->set_Enabled(highest >= stage);
        planet->set_Level(stage);
    }
}

int StartingLevelFor(int highestLevelPlayable) {
    const std::string digits = std::to_string(highestLevelPlayable);
    if (highestLevelPlayable < 0 || digits.size() < 3) return 1;
    return std::stoi(digits.substr(0, digits.size() - 2) + "01");
}

}  // namespace af
