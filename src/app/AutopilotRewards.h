#pragma once
// The autopilot and the menu's reward flows: now and then (every few menu visits, which ones chosen by the
// seed) it presses the menu's coin rush button and watches the get-coins advertisement, and whenever the
// level dialog offers double score it takes the offer before playing. While a flow's overlay is up it
// waits for the advertisement (its card is closed by the service-screens pilot), retries a failure once
// and then closes the overlay, and cancels a wait the network never answers.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Ref.h"

namespace af {

class Button;
class MainCanvasScript;

class RewardsPilot {
public:
    // Off unless the program turns it on: the flows wait on the advertising network in real time.
    bool enabled = false;
    uint64_t seed = 1;
    // The coin rush advertisement is watched on one menu visit in this many.
    int getMoneyEvery = 3;
    // Real seconds a waiting overlay is given before the pilot cancels it.
    double patienceSeconds = 30;

    // One paced step on the menu, after the tour and the shopping; true when it pressed something or a
    // flow is under way (the menu pilot then leaves the menu alone).
    bool Step(MainCanvasScript& menu, const std::string& screen, int visit, const std::function<bool(Button&)>& tap);

    // Whether visit number `visit` (from 1) is one on which the coin rush advertisement is watched.
    bool WatchesGetMoneyOn(int visit) const;

private:
    bool OnOverlay(MainCanvasScript& menu, const std::function<bool(Button&)>& tap);

    Ref<MainCanvasScript> menu_;
    bool getMoneyTried_ = false;     // this visit
    bool doubleScoreTried_ = false;  // this visit
    bool retried_ = false;           // the flow on screen was retried once already
    double waitingSince_ = -1;       // real seconds; -1 while nothing waits
};

}  // namespace af
