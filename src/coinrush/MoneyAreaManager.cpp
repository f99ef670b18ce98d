/*
 * Runs a timed coin-collecting visit from laying out the coins to saving the total. Start works
 * out the coin value, scatters the coins and starts the countdown. Time running out, leaving early
 * and the program closing all meet in Finish, which lets only the first of them through, stops the
 * countdown and calls Bank before any scene change.
 */
#include "coinrush/MoneyAreaManager.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Saturating.h"
#include "platform/settings/PlayerPrefs.h"
#include "player/CoinValue.h"
#include "progress/ApplicationManager.h"
#include "progress/SaveManager.h"
#include "progress/SceneNumbers.h"
#include "run/GameplayLinks.h"
#include "run/Rewards.h"

namespace af {

Ref<MoneyAreaManager> MoneyAreaManager::instance;

float MoneyAreaManager::GetMultiplierAt(int level, float multiplier, int resetAtLevel) {
    // The af:: prefix reaches the free function; without it the method would call itself for ever.
    return af::GetMultiplierAt(level, multiplier, resetAtLevel);
}

// Published in Awake so that other components, such as CoinRushHold, can find the area and ask
// whether it is open.
void MoneyAreaManager::Awake() { instance.Reset(this); }

void MoneyAreaManager::Start() {
    startedAt_ = engine().time.time;
    const SaveManager* save = SaveManager::GetInstance();
    const ApplicationManager* record = ApplicationManager::GetInstance();
    if (!save || !record) Debug::Log("MoneyAreaManager: no saved progress or handoff record; coins grow as at stage 1");
    const int highest = save ? save->highestLevelPlayed() : 1;
    // With no record the rate is just kExtraGrowth.
    const float rate = (record ? record->multiplier : 0.f) + kExtraGrowth;
    coinBoost = GetMultiplierAt(highest, rate, record ? record->levelReset : 1);
    SpawnCoins();
    laidOut_ = true;
    countDownHandle_ = StartRoutine(CountDown());
}

void MoneyAreaManager::SpawnCoins() {
    if (!coin) {
        Debug::Log("MoneyAreaManager: no coin template; the field stays empty");
        return;
    }
    RandomSource& random = engine().random;
    for (int i = 0; i < kCoinCount; ++i) {
        // Whole units on the grid; two coins may land on the same spot.
        const int x = random.Range(kFieldMinX, kFieldMaxX + 1);
        // The integer range leaves out its upper bound, so the + 1 brings in the last grid line: y
        // runs from -10 to 9.
        const int y = random.Range(kFieldMinY, kFieldMaxY + 1);
        GameObject* c = engine().Instantiate(coin, {float(x), float(y), 1}, 0);
        const float s = random.Range(kMinCoinScale, kMaxCoinScale);
        c->transform.localScale = {s, s, 1};
        if (auto* value = c->GetComponent<CoinValue>())
            value->coinValue = rewards::Truncate<int32_t>(coinBoost * float(value->coinValue));
    }
}

Routine MoneyAreaManager::CountDown() {
    // Zero is shown for a second too: 30 down to 0 makes 31 one-second waits, and the count ends
    // at -1.
    while (countDown >= 0) {
        gameplay::SetText(countDownUI, kCountDownPrefix + std::to_string(countDown));
        co_await WaitForSeconds(1);
        countDown -= 1;
    }
    Finish(Ending::TimeUp);
}

void MoneyAreaManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetButtonDown(GamepadButton::Back)) LeaveEarly();
}

void MoneyAreaManager::LeaveEarly() { Finish(Ending::LeftEarly); }

void MoneyAreaManager::OnApplicationQuit() { Finish(Ending::ProgramClosed); }

void MoneyAreaManager::Finish(Ending how) {
    // Only the first ending counts. Closing the program after time is up, for example, neither
    // banks again nor changes the recorded ending.
    if (ending_ != Ending::Open) return;
    ending_ = how;
    endedAt_ = engine().time.time;
    // When time runs out, this is called from inside the very routine it stops.
    StopRoutine(countDownHandle_);
    Bank();
    // A closing program only banks; it has no use for another scene.
    if (how != Ending::ProgramClosed) engine().LoadScene(scenes::kMainMenuName);
}

void MoneyAreaManager::Bank() {
    // Nothing collected: the saved coins are left exactly as they were.
    if (banked_ || totalCoin == 0) return;
    SaveManager* save = SaveManager::GetInstance();
    if (!save) {
        Debug::Log("MoneyAreaManager: no saved progress store; the visit's " + std::to_string(totalCoin) +
                   " coins are not banked");
        return;
    }
    // Read and write in one change, so nothing else can slip a write in between.
    const bool committed = PlayerPrefs::Transaction([&] { save->set_coins(SaturatingAdd(save->coins(), int32_t{totalCoin})); });
    if (!committed) {
        Debug::Log("MoneyAreaManager: the visit's " + std::to_string(totalCoin) + " coins could not be banked");
        return;
    }
    // Set only after the commit succeeds, so banked() and coinsBanked() report coins that were
    // really saved.
    banked_ = true;
    coinsBanked_ = totalCoin;
}

}  // namespace af
