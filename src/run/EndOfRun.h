#pragma once
// What the end of one run did: what it banked into the saved progress and what the game over showed.
// Kept on the run controller for whoever looks on (the panel's count-up, the run report, the autopilot).
#include <cstdint>

namespace af {

struct EndOfRun {
    bool banked = false;             // the run's counters are in the store (at most once per run)
    // The counters as banked (bullets still in flight may add to the run's own after its game over).
    int64_t score = 0;
    int32_t bossKills = 0;
    int32_t stage = 0;
    int32_t checkpoint = 0;
    int32_t scoreBonus = 0;          // the share of the score paid out as coins
    int32_t killBonus = 0;           // one coin per enemy destroyed
    int32_t coinBonus = 0;           // the coins collected
    int32_t coinsBanked = 0;         // the three shares together, as added to the store's coins
    bool newHighScore = false;       // the run's score became the stored best and was posted
    bool interstitialShown = false;  // the game over showed the interstitial advertisement
    bool countUpDone = false;        // the panel's count-up has reached its total
    int doubleScoreOffers = 0;       // times the double-score advertisement was asked for (retries too)
    bool doubleScoreGranted = false; // it was watched to the end: the next runs score double
};

}  // namespace af
