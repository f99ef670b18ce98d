// The autopilot and advertisements: a full-screen card is closed as soon as it allows (a rewarded one once
// its reward is earned), the way a player who wants the reward would; nothing else is flown meanwhile.
#include "app/Autopilot.h"

#include "platform/ads/AdNetwork.h"

namespace af {

bool Autopilot::CloseAdvertisement() {
    if (escapeHeld_) {
        device_->SetKey(KeyCode::Escape, false);
        escapeHeld_ = false;
    }
    std::shared_ptr<AdNetwork> network = AdNetwork::Current();
    const AdPresentation card = network ? network->presentation() : AdPresentation{};
    if (!card.showing) return false;
    const bool watched = card.format != AdFormat::Rewarded || card.rewardEarned;
    if (card.closable && watched) {
        device_->SetKey(KeyCode::Escape, true);
        escapeHeld_ = true;
    }
    return true;
}

}  // namespace af
