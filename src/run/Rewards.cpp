/*
 * Adds the offset to the record's rate before GetMultiplierAt works out the growth; 1 is the
 * neutral factor.
 */
#include "run/Rewards.h"

#include "progress/ApplicationManager.h"
#include "run/GameManager.h"

namespace af::rewards {

float StageGrowth(int level, float rateOffset) {
    const ApplicationManager* record = ApplicationManager::GetInstance();
    if (!record) return 1;
    return GameManager::GetMultiplierAt(level, record->multiplier + rateOffset, record->levelReset);
}

}  // namespace af::rewards
