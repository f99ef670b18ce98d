// The reward flows' overlay over the whole menu: a shade that takes every press, the waiting state
// (a caption and a way out for a network that never answers) and the failed state (retry or close).
#include "content/art/SpriteNames.h"
#include "content/scenes/MenuScreens.h"
#include "content/ui/WidgetKit.h"
#include "platform/ui/FocusScope.h"

namespace af {

using namespace ui;

void BuildRewardOverlay(const MenuBuild& b) {
    GameObject* root = Fill(b.canvas, "AdOverlay");
    Shade(root);
    auto* scope = root->AddComponent<FocusScope>();
    scope->layer = 2;  // above the level dialog it may cover
    scope->onBack = b.Call([](MainCanvasScript& m) { m.CancelWatchingAdsButton(); });
    auto pressed = [&b](void (MainCanvasScript::*operation)()) {
        return b.Call([operation](MainCanvasScript& m) {
            m.PlayButtonSound();
            (m.*operation)();
        });
    };

    GameObject* waiting = Panel(root, "Loading", Centred({0, 0}, {1000, 420}));
    AddPicture(waiting, sprites::kPanel, palette::kWhite, true);
    Label(waiting, "Message", "Loading advertisement...", 56, palette::kWhite, {anchor::kTop, {0, -110}, {920, 100}});
    IconButton(waiting, "Cancel", sprites::kButtonMagenta, sprites::kIconClose, Centred({0, -90}, {400, 110}),
               pressed(&MainCanvasScript::CancelWatchingAdsButton), "CANCEL");

    GameObject* failed = Panel(root, "Failed", Centred({0, 0}, {1000, 460}));
    AddPicture(failed, sprites::kPanel, palette::kWhite, true);
    Label(failed, "Message", "The advertisement could not be loaded.", 40, palette::kWhite,
          {anchor::kTop, {0, -110}, {920, 120}});
    scope->firstFocus = IconButton(failed, "Retry", sprites::kButtonGold, sprites::kIconVideo,
                                   Centred({-220, -100}, {400, 110}), pressed(&MainCanvasScript::RetryWatchingAdsButton),
                                   "RETRY");
    IconButton(failed, "Close", sprites::kButtonCyan, sprites::kIconClose, Centred({220, -100}, {400, 110}),
               pressed(&MainCanvasScript::CancelWatchingAdsButton), "CLOSE");

    failed->SetActive(false);
    root->SetActive(false);
    b.menu->loadingAdRoot = root;
    b.menu->loadingAd = waiting;
    b.menu->failToLoad = failed;
}

}  // namespace af
