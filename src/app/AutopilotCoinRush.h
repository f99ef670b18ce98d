#pragma once
// The autopilot's way through the coin rush area, with the movement stick a player uses: on the
// visit's first frame it plans one route through every coin (nearest first, then shortened by undoing
// crossings), and then flies to the first coin of the route that is still there, aiming along its way.
// It lets the countdown run out, so the visit ends as the area means it to.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"
#include "platform/math/Vector.h"

namespace af {

class MoneyAreaManager;

// The order in which to visit `coins` from `start`: nearest first, then improved by reversing any
// stretch whose ends cross (2-opt on the open path). Indices into `coins`.
std::vector<int> PlanCoinRoute(Vector2 start, const std::vector<Vector2>& coins);

class CoinRushPilot {
public:
    // One frame; true while a coin rush visit is open (the pilot then leaves everything else alone).
    bool Frame(ScriptedInputDevice& device);

private:
    struct Stop {
        Ref<GameObject> coin;
        Vector2 at;
    };
    void Plan(MoneyAreaManager& area, Vector2 ship);

    Ref<MoneyAreaManager> area_;
    std::vector<Stop> route_;
    size_t next_ = 0;
};

}  // namespace af
