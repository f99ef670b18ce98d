#pragma once
// A full-screen advertisement shown between moments of play. Made for a unit id on the installed
// network; register the notifications, load it, ask whether it has loaded, show it, destroy it. Every
// operation is safe on any thread; the notifications arrive on the network's thread.
// Destroying the object (or calling Destroy) silences it: no notification reaches its handlers after.
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"

namespace af {

class Advertisement;

class InterstitialAd {
public:
    explicit InterstitialAd(std::string unitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void RegisterNotifications(InterstitialAdNotifications notifications);
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    void Destroy();

    const std::string& unitId() const;
    const std::shared_ptr<Advertisement>& advertisement() const { return ad_; }

private:
    std::shared_ptr<Advertisement> ad_;
};

}  // namespace af
