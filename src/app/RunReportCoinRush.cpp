/*
 * Keeps one record for each coin area visited and lists them as JSON. EndFrame and
 * BeforeSceneChange both call Observe, which opens a record when the area object is a new one and
 * refreshes the newest through Read. Json goes through visits(), which reads a still existing area
 * once more into a copy, so the stored records stay untouched.
 */
#include "app/RunReportCoinRush.h"

#include <cmath>

#include "coinrush/MoneyAreaManager.h"

namespace af {
namespace {

const char* EndingName(MoneyAreaManager::Ending ending) {
    switch (ending) {
        // Null marks a visit not yet ended and becomes JSON null in endedBy.
        case MoneyAreaManager::Ending::Open: return nullptr;
        case MoneyAreaManager::Ending::TimeUp: return "time up";
        case MoneyAreaManager::Ending::LeftEarly: return "left early";
        case MoneyAreaManager::Ending::ProgramClosed: return "program closed";
    }
    return nullptr;
}

void Read(const MoneyAreaManager& area, double now, CoinRushReport::Visit& v) {
    // This must come before coinsPickedUp is overwritten, since a rise is the only sign of a
    // pickup. Going from 3 to 5 at time 42 in a visit started at 30 sets lastPickupAt to 12.
    if (area.coinsPickedUp > v.coinsPickedUp) v.lastPickupAt = now - v.startedAt;
    v.coinBoost = area.coinBoost;
    v.coinsPickedUp = area.coinsPickedUp;
    v.collected = area.totalCoin;
    v.banked = area.coinsBanked();
    v.endedBy = EndingName(area.ending());
    // A negative endedAt means the visit still runs, so its length grows with now; once ended it
    // stays fixed.
    v.seconds = (area.endedAt() >= 0 ? area.endedAt() : now) - v.startedAt;
}

double Rounded(double v) { return std::round(v * 1000) / 1000; }

}  // namespace

void CoinRushReport::EndFrame(Engine&) { Observe(); }
// Catches what changed since the last frame's end, before the scene is replaced.
void CoinRushReport::BeforeSceneChange(Engine&) { Observe(); }

void CoinRushReport::Observe() {
    MoneyAreaManager* area = MoneyAreaManager::instance.get();
    // Counted from the area's first frame, when its coins are on the field.
    if (!area || !area->laidOut()) return;
    if (visits_.empty() || visits_.back().area.get() != area) {
        visits_.push_back({});
        Visit& v = visits_.back();
        v.area.Reset(area);
        v.startedAt = area->startedAt();
        v.coinsOnField = static_cast<int>(engine_.FindGameObjectsWithTag("Coin").size());
    }
    Read(*area, engine_.time.time, visits_.back());
}

std::vector<CoinRushReport::Visit> CoinRushReport::visits() const {
    std::vector<Visit> out = visits_;
    // Only the newest visit can need a fresh reading; earlier ones keep their last.
    if (!out.empty())
        if (const MoneyAreaManager* area = out.back().area.get()) Read(*area, engine_.time.time, out.back());
    return out;
}

nlohmann::ordered_json CoinRushReport::Json() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Visit& v : visits())
        list.push_back({{"startedAt", Rounded(v.startedAt)}, {"seconds", Rounded(v.seconds)},
                        {"coinBoost", Rounded(v.coinBoost)}, {"coinsOnField", v.coinsOnField},
                        {"coinsPickedUp", v.coinsPickedUp},
                        {"lastPickupAt", v.lastPickupAt >= 0 ? nlohmann::ordered_json(Rounded(v.lastPickupAt)) : nullptr},
                        {"collected", v.collected}, {"banked", v.banked},
                        {"endedBy", v.endedBy ? nlohmann::ordered_json(v.endedBy) : nullptr}});
    return list;
}

}  // namespace af
