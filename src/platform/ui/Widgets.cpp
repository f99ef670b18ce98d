/*
 * Builds widgets by stacking small steps: Panel or Fill creates a child object with its rectangle,
 * AddText or AddPicture puts a graphic on it, and the remaining builders chain these. Each returns
 * the new object or component, so a caller can adjust it further.
 */
#include "platform/ui/Widgets.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace af::ui {

const Sprite* Art(std::string_view name) { return SpriteLibrary::Get()[std::string(name)]; }

GameObject* Panel(GameObject* parent, const std::string& name, const Place& at) {
    GameObject* o = parent->engine().CreateGameObject(name, parent);
    o->AddComponent<RectTransform>()->SetAnchored(at.anchor, at.position, at.size, at.pivot);
    return o;
}

GameObject* Fill(GameObject* parent, const std::string& name, float left, float bottom, float right, float top) {
    GameObject* o = parent->engine().CreateGameObject(name, parent);
    o->AddComponent<RectTransform>()->SetStretch(left, bottom, right, top);
    return o;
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
    auto* image = o->AddComponent<Image>();
    // An empty name skips the library lookup and leaves the image with no sprite, as Shade relies
    // on.
    image->sprite = sprite.empty() ? nullptr : Art(sprite);
    image->color = color;
    image->raycastTarget = catchesPointers;
    // This has to follow the sprite assignment, since the border decides the type.
    if (image->sprite && image->sprite->border > 0) image->type = Image::Type::Sliced;
    return image;
}

Image* Picture(GameObject* parent, const std::string& name, std::string_view sprite, const Place& at, Color color) {
    Image* image = AddPicture(Panel(parent, name, at), sprite, color);
    // Relies on the type AddPicture has just chosen: a sliced frame may stretch to any shape,
    // another picture may not.
    image->preserveAspect = image->type != Image::Type::Sliced;
    return image;
}

Image* Shade(GameObject* parent, Color color) { return AddPicture(Fill(parent, "Shade"), "", color, true); }

Button* FramedButton(GameObject* parent, const std::string& name, std::string_view frame, const Place& at,
                     std::function<void()> onClick) {
    GameObject* o = Panel(parent, name, at);
    // Hit-testing finds graphics, not buttons, so the frame must catch pointers for a press to
    // reach the Button on the same object.
    AddPicture(o, frame, Color::white(), true);
    Button* button = o->AddComponent<Button>();
    // An empty std::function throws when called, so it is never added as a listener.
    if (onClick) button->AddListener(std::move(onClick));
    return button;
}

Button* TextButton(GameObject* parent, const std::string& name, std::string_view frame, const std::string& caption,
                   float fontSize, const Place& at, std::function<void()> onClick) {
    Button* button = FramedButton(parent, name, frame, at, std::move(onClick));
    // Text turns raycastTarget off in its constructor, so presses on the caption fall through to
    // the frame. The label copies the size given here and does not follow a later resize of the
    // button.
    if (!caption.empty()) Label(button->gameObject, "Text", caption, fontSize, Color::white(), Centred({0, 0}, at.size));
    return button;
}

}  // namespace af::ui
