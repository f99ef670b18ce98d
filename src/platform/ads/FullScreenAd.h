#pragma once
// What every full-screen advertisement format offers its owner: made for a unit id on the installed
// network, it loads, says whether it has loaded, shows, and is destroyed. Every operation is safe on any
// thread; the notifications arrive on the network's thread. Destroying the object (or calling Destroy)
// silences it: no notification reaches its handlers after.
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"

namespace af {

class Advertisement;

class FullScreenAd {
public:
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();
    void Destroy();

    const std::string& unitId() const;
    const std::shared_ptr<Advertisement>& advertisement() const { return ad_; }

protected:
    FullScreenAd(AdFormat format, std::string unitId);
    ~FullScreenAd();

    std::shared_ptr<Advertisement> ad_;
};

}  // namespace af
