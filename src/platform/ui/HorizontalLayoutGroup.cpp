/*
 * Rebuilds the row by walking the shown children with a running x, then sizes its own rect to the
 * total.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include "platform/ui/RectTransform.h"

namespace af {

void HorizontalLayoutGroup::Update() { Layout(); }

void HorizontalLayoutGroup::Layout() {
    RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    float x = paddingLeft;
    bool first = true;
    for (GameObject* child : gameObject->children()) {
        RectTransform* rt = child->activeSelf() ? child->GetComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        if (!first) x += spacing;
        first = false;
        // With both anchors on one point, sizeDelta.x is the child's full width, which the running
        // x relies on.
        rt->anchorMin = rt->anchorMax = {0, 0.5f};
        rt->pivot = {0, 0.5f};
        rt->anchoredPosition = {x, 0};
        x += rt->sizeDelta.x;
    }
    x += paddingRight;
    // The rect grows from its left edge; only its width is ours to set.
    const float parentWidth = own->parentRect().size().x;
    const float anchoredSpan = (own->anchorMax.x - own->anchorMin.x) * parentWidth;
    // Stretched anchors already supply width: a row of 800 in a parent of 500, anchored 0 to 1,
    // stores 300.
    own->sizeDelta.x = x - anchoredSpan;
}

}  // namespace af
