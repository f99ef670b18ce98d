#pragma once
// An advertisement the player chooses to watch for a reward: granted (onUserEarnedReward) only when it
// was watched to its end. Register its notifications before loading; show it once loaded.
#include <string>

#include "platform/ads/FullScreenAd.h"

namespace af {

class RewardedAd : public FullScreenAd {
public:
    explicit RewardedAd(std::string unitId);

    void RegisterNotifications(RewardedAdNotifications notifications);
    // Gives up on a load that has not finished: true if it was still loading (nothing more will be
    // reported), false if it already loaded (it is being shown) or ended.
    bool CancelLoad();
};

}  // namespace af
