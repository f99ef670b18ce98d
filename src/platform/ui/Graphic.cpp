/*
 * Signs a graphic on and off with the UI system and works out the colour, canvas and rectangle its
 * drawing needs.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace af {

void Graphic::Awake() { engine().GetSystem<UISystem>().AddGraphic(this); }

void Graphic::OnDestroy() {
    if (UISystem* ui = engine().FindSystem<UISystem>()) ui->RemoveGraphic(this);
}

RectTransform* Graphic::rectTransform() const { return gameObject->GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    for (const GameObject* o = gameObject; o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

Color Graphic::DrawColor(float groupAlpha) const {
    // Alpha 0.8 with a state tint of 0.6 in a group at 0.5 draws at 0.24.
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a * groupAlpha};
}

bool Graphic::CanvasRect(Rect& rect, const Canvas*& where) const {
    const RectTransform* rt = rectTransform();
    where = canvas();
    // On failure rect keeps its old value, though where may already be set.
    if (!rt || !where) return false;
    rect = rt->scaledRect();
    return true;
}

}  // namespace af
