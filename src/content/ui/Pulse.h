#pragma once
// Makes a widget breathe: its scale swells and settles around 1, so a caption catches the eye.
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace af {

class Pulse : public Component {
public:
    float amount = 0.06f;  // share of the size
    float speed = 5;       // radians per second of real time
    void LateUpdate() override {
        const float s = 1 + amount * std::sin(float(engine().time.realtimeSinceStartup) * speed);
        transform().localScale = {s, s, 1};
    }
};

}  // namespace af
