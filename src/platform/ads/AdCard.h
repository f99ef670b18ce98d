#pragma once
// The local network's full-screen advertisement: a generated picture with its product line, a countdown
// and, once the countdown allows, a close control. It holds all input while it is up, so nothing under it
// is pressed; it counts unscaled time, so it runs while the game is frozen. Closable with a click or tap
// on the close control, Escape, or a gamepad button (East, Back, Start or South), and only once allowed.
#include <memory>

#include "platform/ads/AdTypes.h"
#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"

namespace af {

class Advertisement;
struct LocalAdNetworkSettings;

class AdCard : public ScreenLayerSource {
public:
    AdCard(Engine& engine, std::shared_ptr<Advertisement> ad, const LocalAdNetworkSettings& settings);
    ~AdCard() override;
    AdCard(const AdCard&) = delete;
    AdCard& operator=(const AdCard&) = delete;

    // One frame: the countdown moves on and the close input is read. True when the player closed it.
    bool Frame(Engine& engine);

    bool closable() const;
    bool rewardEarned() const;
    double secondsLeft() const;
    AdPresentation presentation() const;
    const std::shared_ptr<Advertisement>& advertisement() const { return ad_; }

    void BuildScreenLayer(DrawList& out) override;
    int screenLayerOrder() const override { return 1000; }

private:
    bool rewarded() const;
    bool CloseRequested(Engine& engine) const;
    Vector2 CloseCentre() const;
    float CloseRadius() const;
    void DrawCloseControl(DrawList& out, float s) const;
    void DrawRewardBar(DrawList& out, Vector2 tl, Vector2 br, float s) const;

    Engine& engine_;
    std::shared_ptr<Advertisement> ad_;
    double countdown_;   // seconds until the reward (rewarded) or the close control (interstitial)
    double skipAfter_;   // rewarded: seconds until it may be closed without the reward
    double elapsed_ = 0;
    int design_;
    uint64_t openedFrame_;
};

}  // namespace af
