#pragma once
// The on-screen sticks are for fingers. They are shown while touch is the input in use, and for the
// first seconds of a run on a machine with a touch screen until another input is used; with a mouse,
// keys or a gamepad they fade out. Hidden, they still answer a finger (the first touch on a stick
// takes hold of it and brings the sticks back) but not the mouse, and a gamepad still feeds them, so
// its sticks steer and aim as before. On the group over both sticks; times are real time, so the
// sticks come and go in the pause as well.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Joystick.h"

namespace af {

class TouchSticks : public Component {
public:
    Ref<CanvasGroup> group;
    std::vector<Ref<Joystick>> sticks;
    double introSeconds = 5;  // shown this long on a touch screen before anything is used
    float fadeSeconds = 0.3f;

    void Start() override;
    void Update() override;
    // Whether the sticks are wanted on screen now.
    bool Wanted() const;

private:
    void Apply(float alpha);
    double startedAt_ = 0;
};

}  // namespace af
