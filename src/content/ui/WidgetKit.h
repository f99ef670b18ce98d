#pragma once
// Building blocks for the game's screens: placed panels, labels, pictures and buttons on a canvas, in
// the game's neon palette. A Place says where a widget goes in its parent (anchor, offset from it,
// size, pivot), in 1920x1080 reference units.
#include <functional>
#include <string>
#include <string_view>

#include "platform/render/DrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace af::ui {

namespace palette {
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kCyan{0.45f, 1, 1, 1};
inline constexpr Color kGold{1, 0.84f, 0.3f, 1};
inline constexpr Color kMagenta{1, 0.45f, 0.9f, 1};
inline constexpr Color kGreen{0.45f, 1, 0.55f, 1};
inline constexpr Color kRed{1, 0.3f, 0.35f, 1};
inline constexpr Color kPale{0.8f, 0.85f, 1, 1};
inline constexpr Color kShade{0, 0, 0.03f, 0.7f};
}  // namespace palette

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

// A picture; decorative ones let pointers through. Frames with a nine-slice border stretch as such.
Image* AddPicture(GameObject* o, std::string_view sprite, Color color = palette::kWhite, bool catchesPointers = false);
Image* Picture(GameObject* parent, const std::string& name, std::string_view sprite, const Place& at,
               Color color = palette::kWhite);
// A full-cover shade that also keeps presses from reaching what lies under a dialog.
Image* Shade(GameObject* parent, Color color = palette::kShade);

// A framed button with a caption, running `onClick` when pressed.
Button* TextButton(GameObject* parent, const std::string& name, std::string_view frame, const std::string& caption,
                   const Place& at, std::function<void()> onClick);
// A framed button with an icon; a caption, when given, goes beside the icon.
Button* IconButton(GameObject* parent, const std::string& name, std::string_view frame, std::string_view icon,
                   const Place& at, std::function<void()> onClick, const std::string& caption = "");

}  // namespace af::ui
