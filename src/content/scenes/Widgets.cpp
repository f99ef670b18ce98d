/*
 * Small builders for UI objects, layered on one another. Node and Fill create a child with a
 * rectangle, either anchored at a point or stretched to its parent, and AddPicture puts an Image
 * on an object. Label, Picture and MakeButton combine these and return the component, so callers
 * can adjust it further.
 */
#include "content/scenes/Widgets.h"

#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace af::widgets {

const Sprite* Art(std::string_view name) { return SpriteLibrary::Get()[std::string(name)]; }

// The engine is reached through the parent, so parent must not be null.
GameObject* Node(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                 Vector2 pivot) {
    GameObject* o = parent->engine().CreateGameObject(name, parent);
    o->AddComponent<RectTransform>()->SetAnchored(anchor, position, size, pivot);
    return o;
}

// Margins run left, bottom, right, top, an order that is easy to mix up in a call.
GameObject* Fill(GameObject* parent, const std::string& name, float left, float bottom, float right, float top) {
    GameObject* o = parent->engine().CreateGameObject(name, parent);
    o->AddComponent<RectTransform>()->SetStretch(left, bottom, right, top);
    return o;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Color color,
            Vector2 anchor, Vector2 position, Vector2 size, TextAlign align) {
    auto* t = Node(parent, name, anchor, position, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    return t;
}

Image* AddPicture(GameObject* o, std::string_view sprite, Color color, bool catchesPointers) {
    auto* image = o->AddComponent<Image>();
    // An empty name skips the lookup and leaves an image with colour only.
    image->sprite = sprite.empty() ? nullptr : Art(sprite);
    image->color = color;
    image->raycastTarget = catchesPointers;
    // Sprites with a border are sliced, so a frame can take any size without its corners
    // stretching.
    if (image->sprite && image->sprite->border > 0) image->type = Image::Type::Sliced;
    return image;
}

Image* Picture(GameObject* parent, const std::string& name, std::string_view sprite, Vector2 anchor,
               Vector2 position, Vector2 size, Color color) {
    Image* image = AddPicture(Node(parent, name, anchor, position, size), sprite, color);
    // Sliced frames must fill their rectangle; other pictures keep their proportions inside it.
    image->preserveAspect = image->type != Image::Type::Sliced;
    return image;
}

Button* MakeButton(GameObject* parent, const std::string& name, std::string_view frame, const std::string& caption,
                   float fontSize, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* o = Node(parent, name, anchor, position, size);
    // The frame has to catch pointers, or presses would pass the button by.
    AddPicture(o, frame, Color::white(), true);
    Button* button = o->AddComponent<Button>();
    if (!caption.empty()) Label(o, "Text", caption, fontSize, Color::white(), kCentre, {0, 0}, size);
    return button;
}

}  // namespace af::widgets
