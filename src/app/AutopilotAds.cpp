// The autopilot and the screens services put over the game: advertisement cards and the leaderboard.
#include "app/AutopilotAds.h"

#include "app/Autopilot.h"
#include "platform/ads/AdNetwork.h"
#include "platform/gameservices/GameServices.h"

namespace af {
namespace {
constexpr int kServicesPointer = 7;  // apart from the pilot's own pointer
}

bool ServiceScreensPilot::Frame(ScriptedInputDevice& device) {
    // A press goes out for one frame, then its release.
    if (tapHeld_) {
        device.ReleasePointer(kServicesPointer);
        tapHeld_ = false;
        return true;
    }
    if (escapeHeld_) {
        device.SetKey(KeyCode::Escape, false);
        escapeHeld_ = false;
        return true;
    }
    const AdPresentation ad = AdNetwork::Current()->presentation();
    if (ad.showing) {
        device.next.leftStick = {};
        device.next.rightStick = {};
        const bool watched = ad.format == AdFormat::Interstitial || ad.rewardEarned;
        if (ad.closable && watched) {
            device.HoldPointer(kServicesPointer, {ad.closeX, ad.closeY});
            tapHeld_ = true;
        }
        return true;
    }
    if (GameServices::leaderboardShowing()) {
        device.SetKey(KeyCode::Escape, true);
        escapeHeld_ = true;
        return true;
    }
    return false;
}

bool Autopilot::CloseAdvertisement() { return serviceScreens_.Frame(*device_); }

}  // namespace af
