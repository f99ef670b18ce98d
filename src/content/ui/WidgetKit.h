#pragma once
// The game's screens are built from the runtime's widget builders in the game's neon palette, with its
// two button shapes: a caption sized to the button, and an icon with an optional caption beside it.
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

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

// The menus' shade over what lies under a dialog.
inline Image* Shade(GameObject* parent) { return Shade(parent, palette::kShade); }

// A framed button with a caption, running `onClick` when pressed.
Button* TextButton(GameObject* parent, const std::string& name, std::string_view frame, const std::string& caption,
                   const Place& at, std::function<void()> onClick);
// A framed button with an icon; a caption, when given, goes beside the icon.
Button* IconButton(GameObject* parent, const std::string& name, std::string_view frame, std::string_view icon,
                   const Place& at, std::function<void()> onClick, const std::string& caption = "");

}  // namespace af::ui
