/*
 * Lays out the game's two button shapes, deriving caption size, icon size and positions from the
 * button's own size.
 */
#include "content/ui/WidgetKit.h"

#include <utility>

#include "platform/ui/Button.h"

namespace af::ui {

Button* TextButton(GameObject* parent, const std::string& name, std::string_view frame, const std::string& caption,
                   const Place& at, std::function<void()> onClick) {
    // The extra size argument selects the other TextButton overload, so this does not call itself.
    // A button 100 high gets a caption of 36.
    return TextButton(parent, name, frame, caption, at.size.y * 0.36f, at, std::move(onClick));
}

Button* IconButton(GameObject* parent, const std::string& name, std::string_view frame, std::string_view icon,
                   const Place& at, std::function<void()> onClick, const std::string& caption) {
    Button* button = FramedButton(parent, name, frame, at, std::move(onClick));
    const float side = at.size.y * 0.62f;
    if (caption.empty()) {
        Picture(button->gameObject, "Icon", icon, Centred({0, 0}, {side, side}));
        return button;
    }
    // Icon at the left, caption filling the rest.
    const float iconX = -at.size.x / 2 + at.size.y / 2;
    Picture(button->gameObject, "Icon", icon, Centred({iconX, 0}, {side, side}));
    // For a 300 by 100 button the icon is centred at -100 and the text is 180 wide, from -50 to
    // 130, which leaves 20 free at the right edge. The width must exceed the height by more than
    // 20 for any text room to remain.
    const float textWidth = at.size.x - at.size.y - 20;
    Label(button->gameObject, "Text", caption, at.size.y * 0.3f, palette::kWhite,
          Centred({iconX + at.size.y / 2 + textWidth / 2, 0}, {textWidth, at.size.y}));
    return button;
}

}  // namespace af::ui
