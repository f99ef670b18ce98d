#pragma once
// Builders for widget trees on a canvas: a placed panel, a label, a picture, a framed button. A Place
// says where a widget goes in its parent (anchor, offset from it, size, pivot), in the canvas's
// reference units. Decorative pictures let pointers through; only controls and overlays catch them.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/math/Vector.h"
#include "platform/render/DrawList.h"

namespace af {

class Button;
class Image;
class Text;
struct Sprite;

namespace ui {

// Anchors of the parent's corners, edges and centre.
namespace anchor {
inline constexpr Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kLeft{0, 0.5f}, kCentre{0.5f, 0.5f},
    kRight{1, 0.5f}, kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};
}

struct Place {
    Vector2 anchor{0.5f, 0.5f};
    Vector2 position;
    Vector2 size{100, 100};
    Vector2 pivot{0.5f, 0.5f};
};
// A widget of `size` centred `position` away from the parent's centre.
inline Place Centred(Vector2 position, Vector2 size) { return {anchor::kCentre, position, size, {0.5f, 0.5f}}; }

// A sprite of the library by name (its stand-in when there is none of that name).
const Sprite* Art(std::string_view name);

// An empty widget placed in its parent.
GameObject* Panel(GameObject* parent, const std::string& name, const Place& at);
// An empty widget covering its parent, less an inset on each side.
GameObject* Fill(GameObject* parent, const std::string& name, float left = 0, float bottom = 0, float right = 0,
                 float top = 0);

Text* AddText(GameObject* o, const std::string& text, float fontSize, Color color,
              TextAlign align = TextAlign::Center);
Text* Label(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Color color,
            const Place& at, TextAlign align = TextAlign::Center);

// A picture on the object itself (none for an empty name); framed sprites, those with a nine-slice
// border, are drawn as nine pieces and stretch as such.
Image* AddPicture(GameObject* o, std::string_view sprite, Color color = Color::white(), bool catchesPointers = false);
// A placed picture; one that is not framed keeps its sprite's proportions.
Image* Picture(GameObject* parent, const std::string& name, std::string_view sprite, const Place& at,
               Color color = Color::white());
// A full-cover shade that also keeps presses from reaching what lies under a dialog.
Image* Shade(GameObject* parent, Color color);

// A button on a frame picture, running `onClick` (when given) when pressed.
Button* FramedButton(GameObject* parent, const std::string& name, std::string_view frame, const Place& at,
                     std::function<void()> onClick = {});
// A framed button with a caption across it (none for an empty caption), the button object's first child.
Button* TextButton(GameObject* parent, const std::string& name, std::string_view frame, const std::string& caption,
                   float fontSize, const Place& at, std::function<void()> onClick = {});

}  // namespace ui
}  // namespace af
