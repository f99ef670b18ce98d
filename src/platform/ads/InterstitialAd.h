#pragma once
// A full-screen advertisement shown between moments of play; register its notifications before loading.
#include <string>

#include "platform/ads/FullScreenAd.h"

namespace af {

class InterstitialAd : public FullScreenAd {
public:
    explicit InterstitialAd(std::string unitId);

    void RegisterNotifications(InterstitialAdNotifications notifications);
};

}  // namespace af
