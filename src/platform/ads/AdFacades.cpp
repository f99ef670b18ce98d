// FullScreenAd and its formats: thin owners of an Advertisement on the network installed when made.
#include <utility>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/Advertisement.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"

namespace af {

FullScreenAd::FullScreenAd(AdFormat format, std::string unitId) {
    // Made on the main thread: the engine running there gives the network its frames from now on.
    if (Engine* engine = Engine::CurrentOrNull()) engine->GetSystem<AdsSystem>();
    ad_ = std::make_shared<Advertisement>(format, std::move(unitId), AdNetwork::Current());
}
FullScreenAd::~FullScreenAd() { ad_->Destroy(); }
void FullScreenAd::LoadAd(const AdRequest& request) { ad_->Load(request); }
bool FullScreenAd::IsLoaded() const { return ad_->state() == Advertisement::State::Loaded; }
void FullScreenAd::Show() { ad_->Show(); }
void FullScreenAd::Destroy() { ad_->Destroy(); }
const std::string& FullScreenAd::unitId() const { return ad_->unitId(); }

InterstitialAd::InterstitialAd(std::string unitId) : FullScreenAd(AdFormat::Interstitial, std::move(unitId)) {}
void InterstitialAd::RegisterNotifications(InterstitialAdNotifications n) { ad_->SetInterstitialNotifications(std::move(n)); }

RewardedAd::RewardedAd(std::string unitId) : FullScreenAd(AdFormat::Rewarded, std::move(unitId)) {}
void RewardedAd::RegisterNotifications(RewardedAdNotifications n) { ad_->SetRewardedNotifications(std::move(n)); }
bool RewardedAd::CancelLoad() { return ad_->CancelLoad(); }

}  // namespace af
