#pragma once
// An advertisement the player chooses to watch for a reward: granted (onUserEarnedReward) only when it
// was watched to its end. Made for a unit id on the installed network; register the notifications,
// load it, show it once loaded. Every operation is safe on any thread; the notifications arrive on the
// network's thread. Destroying the object silences it.
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"

namespace af {

class Advertisement;

class RewardedAd {
public:
    explicit RewardedAd(std::string unitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    void RegisterNotifications(RewardedAdNotifications notifications);
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    void Destroy();
    // Gives up on a load that has not finished: true if it was still loading (nothing more will be
    // reported), false if it already loaded (it is being shown) or ended.
    bool CancelLoad();

    const std::string& unitId() const;
    const std::shared_ptr<Advertisement>& advertisement() const { return ad_; }

private:
    std::shared_ptr<Advertisement> ad_;
};

}  // namespace af
