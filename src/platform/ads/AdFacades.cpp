// InterstitialAd and RewardedAd: thin owners of an Advertisement on the network installed when made.
#include <utility>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/Advertisement.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"

namespace af {
namespace {

std::shared_ptr<Advertisement> Make(AdFormat format, std::string unitId) {
    // Made on the main thread: the engine running there gives the network its frames from now on.
    if (Engine* engine = Engine::CurrentOrNull()) engine->GetSystem<AdsSystem>();
    return std::make_shared<Advertisement>(format, std::move(unitId), AdNetwork::Current());
}

}  // namespace

InterstitialAd::InterstitialAd(std::string unitId) : ad_(Make(AdFormat::Interstitial, std::move(unitId))) {}
InterstitialAd::~InterstitialAd() { ad_->Destroy(); }
void InterstitialAd::RegisterNotifications(InterstitialAdNotifications n) { ad_->SetInterstitialNotifications(std::move(n)); }
void InterstitialAd::LoadAd(const AdRequest& request) { ad_->Load(request); }
bool InterstitialAd::IsLoaded() const { return ad_->state() == Advertisement::State::Loaded; }
void InterstitialAd::Show() { ad_->Show(); }
void InterstitialAd::Destroy() { ad_->Destroy(); }
const std::string& InterstitialAd::unitId() const { return ad_->unitId(); }

RewardedAd::RewardedAd(std::string unitId) : ad_(Make(AdFormat::Rewarded, std::move(unitId))) {}
RewardedAd::~RewardedAd() { ad_->Destroy(); }
void RewardedAd::RegisterNotifications(RewardedAdNotifications n) { ad_->SetRewardedNotifications(std::move(n)); }
void RewardedAd::LoadAd(const AdRequest& request) { ad_->Load(request); }
bool RewardedAd::IsLoaded() const { return ad_->state() == Advertisement::State::Loaded; }
void RewardedAd::Show() { ad_->Show(); }
void RewardedAd::Destroy() { ad_->Destroy(); }
bool RewardedAd::CancelLoad() { return ad_->CancelLoad(); }
const std::string& RewardedAd::unitId() const { return ad_->unitId(); }

}  // namespace af
