#include "platform/input/InputModule.h"

#include <utility>

namespace af {

void InputModule::Poll() {
    bool wasHeld[kKeyCount];
    for (int k = 0; k < kKeyCount; ++k) wasHeld[k] = state_.keys[k];
    const bool quit = state_.quitRequested;

    InputState fresh;
    // The mouse stays where it was unless the device says otherwise.
    fresh.mousePosition = state_.mousePosition;
    if (device_) device_->Poll(fresh);
    fresh.quitRequested = fresh.quitRequested || quit;  // a quit request is never taken back
    state_ = std::move(fresh);

    for (int k = 0; k < kKeyCount; ++k)
        keyDown_[k] = state_.keysPressed[k] || (state_.keys[k] && !wasHeld[k]);
}

}  // namespace af
