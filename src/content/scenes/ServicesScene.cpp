/*
 * Runs a timed show of the service screens over a starfield. BuildServicesScene makes the camera
 * and the backdrop, then adds the component whose Start signs in to the game services and launches
 * the routine. The routine shows an interstitial, a rewarded advertisement and finally the
 * leaderboard, which holds the scores reported at sign-in. Both advertisements are kept as members
 * so that OnDestroy can still reach them if the scene closes midway.
 */
#include "content/scenes/ServicesScene.h"

#include <memory>

#include "content/art/SpriteNames.h"
#include "content/scenes/StarfieldBackdrop.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/gameservices/GameServices.h"
#include "platform/gameservices/LocalGameServicesProvider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widgets.h"

namespace af {
namespace {

constexpr const char* kBoard = "showcase";

class ServicesShowcase : public Component {
public:
    void Start() override {
        GameServices::InstallProvider(LocalGameServicesProvider::InMemory());
        GameServices::InitializeInstance(GameServicesClientConfiguration::Default());
        GameServices::Activate();
        // The scores wait for the sign-in's answer; if it fails none are reported, and the show
        // below runs all the same.
        GameServices::Authenticate([](bool ok) {
            if (!ok) return;
            for (int64_t score : {48'200, 131'750, 9'800, 77'000, 254'300, 61'450})
                GameServices::ReportScore(score, kBoard, nullptr);
        });
        StartRoutine(Show());
    }
    // Either pointer is still null when the scene closes before the routine has reached that
    // advertisement.
    void OnDestroy() override {
        if (interstitial_) interstitial_->Destroy();
        if (rewarded_) rewarded_->Destroy();
    }

private:
    // The fixed waits add up to 0.5 + 7 + 7.5 = 15 seconds; loading time comes on top, as each
    // loop holds the show until its advertisement is ready.
    Routine Show() {
        co_await WaitForSeconds(0.5);
        interstitial_ = std::make_shared<InterstitialAd>("showcase/interstitial");
        interstitial_->LoadAd(AdRequest{});
        while (!interstitial_->IsLoaded()) co_await NextFrame();
        interstitial_->Show();
        co_await WaitForSeconds(7);
        interstitial_->Destroy();
        rewarded_ = std::make_shared<RewardedAd>("showcase/rewarded");
        rewarded_->LoadAd(AdRequest{});
        while (!rewarded_->IsLoaded()) co_await NextFrame();
        rewarded_->Show();
        co_await WaitForSeconds(7.5);
        rewarded_->Destroy();
        GameServices::ShowLeaderboardUI(kBoard);
    }
    std::shared_ptr<InterstitialAd> interstitial_;
    std::shared_ptr<RewardedAd> rewarded_;
};

}  // namespace

void BuildServicesScene(Engine& engine) {
    GameObject* cam = engine.CreateGameObject("Main Camera");
    cam->transform.localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->orthographicSize = 8;
    auto* backdrop = engine.CreateGameObject("Backdrop")->AddComponent<StarfieldBackdrop>();
    backdrop->view.Reset(cam);
    backdrop->BuildGrid(ui::Art(sprites::kBackdrop), 3, 2, {0.35f, 0.4f, 0.7f, 1}, -100);
    backdrop->BuildNebula(ui::Art(sprites::kNebula), -99);
    engine.CreateGameObject("Showcase")->AddComponent<ServicesShowcase>();
}

}  // namespace af
