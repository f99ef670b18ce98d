#pragma once
// The advertising network behind InterstitialAd and RewardedAd. Load, Show and Dismiss may be called on
// any thread; the network answers through the advertisement's Notify* calls on whatever thread it likes.
// Frame runs on the main thread once a frame (after input is polled) for networks that draw: the local
// network's advertisement cards.
//
// The program installs the network it wants (the local one; a real SDK in another build). Until then
// an offline network answers: it accepts every request and never fills one, so nothing appears.
#include <memory>

#include "platform/ads/AdTypes.h"
#include "platform/core/Engine.h"

namespace af {

class Advertisement;

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void Load(const std::shared_ptr<Advertisement>& ad, const AdRequest& request) = 0;
    virtual void Show(const std::shared_ptr<Advertisement>& ad) = 0;
    // The advertisement was destroyed: drop it, and take it off the screen if it is up.
    virtual void Dismiss(uint64_t serial) {}
    virtual void Frame(Engine& engine) {}
    virtual AdPresentation presentation() const { return {}; }
    // Called on the main thread when the network is replaced: it stops delivering notifications and takes
    // its advertisement off the screen (advertisements still holding it find it silent).
    virtual void Shutdown() {}

    static std::shared_ptr<AdNetwork> Current();
    // nullptr puts the offline network back; the old one is shut down. Main thread, while the engine
    // that showed its advertisements still runs.
    static void Install(std::shared_ptr<AdNetwork> network);
};

// Gives the installed network its main-thread frame. Made by the first advertisement created on an
// engine (or by the program at start); makes the input module first so Frame reads this frame's input.
class AdsSystem : public EngineSystem {
public:
    explicit AdsSystem(Engine& engine);
    void BeginFrame(Engine& engine) override;
};

}  // namespace af
