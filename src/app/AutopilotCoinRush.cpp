#include "app/AutopilotCoinRush.h"

#include <algorithm>
#include <limits>

#include "coinrush/MoneyAreaManager.h"
#include "coinrush/PlayerMoneyController.h"
#include "platform/core/Engine.h"
#include "player/CoinValue.h"

namespace af {
namespace {

float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }

// Improvement passes are stopped after this many, which 100 coins never need.
constexpr int kMaxPasses = 50;

}  // namespace

std::vector<int> PlanCoinRoute(Vector2 start, const std::vector<Vector2>& coins) {
    const int n = static_cast<int>(coins.size());
    std::vector<int> route;
    std::vector<bool> taken(size_t(n), false);
    Vector2 at = start;
    for (int k = 0; k < n; ++k) {
        int best = -1;
        float bestDistance = std::numeric_limits<float>::max();
        for (int i = 0; i < n; ++i)
            if (!taken[size_t(i)] && Distance(at, coins[size_t(i)]) < bestDistance)
                best = i, bestDistance = Distance(at, coins[size_t(i)]);
        taken[size_t(best)] = true;
        route.push_back(best);
        at = coins[size_t(best)];
    }
    // 2-opt on an open path from `start`: reversing route[i..j] replaces the legs (before i, i) and
    // (j, after j) with (before i, j) and (i, after j); the path has no leg after its last stop.
    auto point = [&](int index) { return index < 0 ? start : coins[size_t(route[size_t(index)])]; };
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool improved = false;
        for (int i = 0; i < n - 1; ++i)
            for (int j = i + 1; j < n; ++j) {
                const Vector2 a = point(i - 1), b = point(i), c = point(j);
                float before = Distance(a, b), after = Distance(a, c);
                if (j + 1 < n) {
                    const Vector2 d = point(j + 1);
                    before += Distance(c, d);
                    after += Distance(b, d);
                }
                if (after < before - 1e-4f) {
                    std::reverse(route.begin() + i, route.begin() + j + 1);
                    improved = true;
                }
            }
        if (!improved) break;
    }
    return route;
}

bool CoinRushPilot::Frame(ScriptedInputDevice& device) {
    MoneyAreaManager* area = MoneyAreaManager::instance.get();
    if (!area || !area->isOpen()) return false;
    GameObject* ship = nullptr;
    for (GameObject* o : area->engine().FindGameObjectsWithTag("Player"))
        if (o->GetComponent<PlayerMoneyController>()) ship = o;
    // The coins are laid out on the area's first frame; until then there is nothing to plan.
    if (!ship || !area->laidOut()) return true;
    const Vector2 at = ship->transform.position().xy();
    if (area_.get() != area) Plan(*area, at);
    while (next_ < route_.size()) {
        GameObject* coin = route_[next_].coin.get();
        const CoinValue* value = coin ? coin->GetComponent<CoinValue>() : nullptr;
        if (value && value->canTake) break;
        ++next_;  // taken, on purpose or on the way
    }
    if (next_ >= route_.size()) return true;
    const Vector2 heading = (route_[next_].at - at).normalized();
    device.next.leftStick = heading;
    device.next.rightStick = heading;
    return true;
}

void CoinRushPilot::Plan(MoneyAreaManager& area, Vector2 ship) {
    area_.Reset(&area);
    route_.clear();
    next_ = 0;
    std::vector<Stop> coins;
    std::vector<Vector2> points;
    for (GameObject* o : area.engine().FindGameObjectsWithTag("Coin")) {
        coins.push_back({Ref<GameObject>(o), o->transform.position().xy()});
        points.push_back(coins.back().at);
    }
    for (int i : PlanCoinRoute(ship, points)) route_.push_back(coins[size_t(i)]);
}

}  // namespace af
