#pragma once
// Small builders for the widget trees of the menu screens: a placed node, a label, a picture, a
// framed button. Decorative pictures let pointers through; only controls and overlays catch them.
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

namespace widgets {

inline constexpr Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kLeft{0, 0.5f}, kCentre{0.5f, 0.5f},
    kRight{1, 0.5f}, kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

const Sprite* Art(std::string_view name);
GameObject* Node(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                 Vector2 pivot = {0.5f, 0.5f});
// A node filling its parent, inset by the margins.
GameObject* Fill(GameObject* parent, const std::string& name, float left = 0, float bottom = 0, float right = 0,
                 float top = 0);
Text* Label(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Color color,
            Vector2 anchor, Vector2 position, Vector2 size, TextAlign align = TextAlign::Center);
// A picture on the object itself; framed sprites are drawn as nine pieces.
Image* AddPicture(GameObject* o, std::string_view sprite, Color color = Color::white(), bool catchesPointers = false);
Image* Picture(GameObject* parent, const std::string& name, std::string_view sprite, Vector2 anchor,
               Vector2 position, Vector2 size, Color color = Color::white());
// A framed button with a caption (empty: none); the caption label is the button object's first child.
Button* MakeButton(GameObject* parent, const std::string& name, std::string_view frame, const std::string& caption,
                   float fontSize, Vector2 anchor, Vector2 position, Vector2 size);

}  // namespace widgets
}  // namespace af
