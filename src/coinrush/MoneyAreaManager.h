#pragma once
// The coin rush area: a timed bonus visit. On its first frame it works out what a coin is worth from
// the highest stage reached, scatters a hundred coins over a fixed field and starts the countdown; when
// the time is up it adds the collected coins to the saved ones and opens the main menu by name.
//
// A player on a desktop can leave early with Escape (or a pad's Back), and may close the window; either
// way the coins collected so far are banked on the way out, exactly once. Nothing collected leaves the
// saved coins untouched.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace af {

class MoneyAreaManager : public Component {
public:
    // How a visit ended.
    enum class Ending { Open, TimeUp, LeftEarly, ProgramClosed };

    PrefabRef coin;  // carries CoinValue
    float coinBoost = 0;
    int totalCoin = 0;
    Ref<Text> coinText;
    int countDown = kStartCountDown;  // seconds; counted down to -1
    Ref<Text> countDownUI;
    static Ref<MoneyAreaManager> instance;
    float coinMultiplier = 0;  // scene value that no behaviour reads

    // Thirty seconds: a straight sweep of the whole field takes about that long at the ship's speed, so
    // a good route can take nearly every coin and a loose one most of them.
    static constexpr int kStartCountDown = 30;
    static constexpr int kCoinCount = 100;
    // The grid the coins land on, whole units, both ends included.
    static constexpr int kFieldMinX = -20, kFieldMaxX = 19, kFieldMinY = -10, kFieldMaxY = 9;
    static constexpr float kMinCoinScale = 0.8f, kMaxCoinScale = 1.0f;
    // Coin values grow faster here than in a run.
    static constexpr float kExtraGrowth = 0.3f;
    static constexpr const char* kCountDownPrefix = "Time Remaining : ";

    // The tiered growth multiplier, the same rule as everywhere else in the game.
    static float GetMultiplierAt(int level, float multiplier, int resetAtLevel);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    // Leaves before the time is up: banks what was collected and opens the main menu. Nothing happens
    // once the visit has ended.
    void LeaveEarly();

    // Collected coins count only while the visit is open: after the end they would never be banked.
    bool isOpen() const { return ending_ == Ending::Open; }
    // The coins are on the field (from the area's first frame on).
    bool laidOut() const { return laidOut_; }
    Ending ending() const { return ending_; }
    bool banked() const { return banked_; }
    int32_t coinsBanked() const { return coinsBanked_; }
    int coinsPickedUp = 0;  // how many coins were taken, whatever their value
    double startedAt() const { return startedAt_; }
    double endedAt() const { return endedAt_; }

private:
    void SpawnCoins();
    Routine CountDown();
    // Ends the visit: banks the total and, unless the program is closing, opens the main menu.
    void Finish(Ending how);
    void Bank();

    RoutineHandle countDownHandle_;
    Ending ending_ = Ending::Open;
    bool laidOut_ = false;
    bool banked_ = false;
    int32_t coinsBanked_ = 0;
    double startedAt_ = 0, endedAt_ = -1;
};

}  // namespace af
