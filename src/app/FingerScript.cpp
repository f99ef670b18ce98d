/*
 * Step checks each finger's span against game time and moves it from Waiting to Down to Lifted,
 * never back; Put turns each change into a scripted pointer call or an SDL touch event.
 */
#include "app/FingerScript.h"

#include <SDL.h>

#include <utility>

#include "platform/core/Time.h"
#include "platform/render/DrawList.h"

namespace af {
namespace {
// Any touch device id but SDL's mouse-as-touch one; pointer ids clear of the autopilot's.
constexpr SDL_TouchID kScriptTouch = 7;
constexpr int kFirstPointer = 100;
}  // namespace

FingerScript::FingerScript(std::vector<Options::Finger> fingers, ScriptedInputDevice* scripted)
    : scripted_(scripted) {
    for (const Options::Finger& f : fingers) fingers_.push_back({f});
}

void FingerScript::Step(double gameTime) {
    for (size_t i = 0; i < fingers_.size(); ++i) {
        Finger& f = fingers_[i];
        if (f.phase == Phase::Waiting && Time::Reached(gameTime, f.place.from)) {
            Put(int(i), true);
            f.phase = Phase::Down;
        }
        // Not an else: a frame that passes both `from` and `to` still puts the finger down and
        // lifts it, in that order.
        if (f.phase == Phase::Down && Time::Reached(gameTime, f.place.to)) {
            Put(int(i), false);
            f.phase = Phase::Lifted;
        }
    }
}

void FingerScript::Put(int index, bool down) {
    const Options::Finger& f = fingers_[size_t(index)].place;
    // The scripted device is given pixels, so x = 0.5 on a 1280-wide screen becomes 640; SDL's
    // finger events carry the 0..1 fraction unchanged.
    if (scripted_) {
        if (down)
            scripted_->HoldPointer(kFirstPointer + index,
                                   {f.x * float(Screen::width()), f.y * float(Screen::height())});
        else
            scripted_->ReleasePointer(kFirstPointer + index);
        return;
    }
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.touchId = kScriptTouch;
    e.tfinger.fingerId = index;
    e.tfinger.x = f.x;
    e.tfinger.y = f.y;
    e.tfinger.pressure = down ? 1.f : 0.f;
    SDL_PushEvent(&e);
}

}  // namespace af
