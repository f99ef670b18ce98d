#include "content/ui/WidgetKit.h"

#include "content/scenes/Widgets.h"
#include "platform/core/Engine.h"

namespace af::ui {

const Sprite* Art(std::string_view name) { return widgets::Art(name); }

GameObject* Panel(GameObject* parent, const std::string& name, const Place& at) {
    return widgets::Node(parent, name, at.anchor, at.position, at.size, at.pivot);
}

GameObject* Fill(GameObject* parent, const std::string& name, float left, float bottom, float right, float top) {
    return widgets::Fill(parent, name, left, bottom, right, top);
}

Text* AddText(GameObject* o, const std::string& text, float fontSize, Color color, TextAlign align) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    return t;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Color color,
            const Place& at, TextAlign align) {
    return AddText(Panel(parent, name, at), text, fontSize, color, align);
}

Image* AddPicture(GameObject* o, std::string_view sprite, Color color, bool catchesPointers) {
    return widgets::AddPicture(o, sprite, color, catchesPointers);
}

Image* Picture(GameObject* parent, const std::string& name, std::string_view sprite, const Place& at, Color color) {
    Image* image = AddPicture(Panel(parent, name, at), sprite, color);
    image->preserveAspect = image->type != Image::Type::Sliced;
    return image;
}

Image* Shade(GameObject* parent, Color color) { return AddPicture(Fill(parent, "Shade"), "", color, true); }

namespace {
Button* FramedButton(GameObject* parent, const std::string& name, std::string_view frame, const Place& at,
                     std::function<void()> onClick) {
    GameObject* o = Panel(parent, name, at);
    AddPicture(o, frame, palette::kWhite, true);
    Button* button = o->AddComponent<Button>();
    if (onClick) button->AddListener(std::move(onClick));
    return button;
}
}  // namespace

Button* TextButton(GameObject* parent, const std::string& name, std::string_view frame, const std::string& caption,
                   const Place& at, std::function<void()> onClick) {
    Button* button = FramedButton(parent, name, frame, at, std::move(onClick));
    Label(button->gameObject, "Text", caption, at.size.y * 0.36f, palette::kWhite, Centred({0, 0}, at.size));
    return button;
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
    const float textWidth = at.size.x - at.size.y - 20;
    Label(button->gameObject, "Text", caption, at.size.y * 0.3f, palette::kWhite,
          Centred({iconX + at.size.y / 2 + textWidth / 2, 0}, {textWidth, at.size.y}));
    return button;
}

}  // namespace af::ui
