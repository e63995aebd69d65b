/*
 * Scales and sizes the object's rectangle against the nearest canvas above it, or the default
 * reference resolution when there is none.
 */
#include "screens/PortraitColumn.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace stratum {

void PortraitColumn::Apply() {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return;
    const engine::Canvas* canvas = nullptr;
    for (const engine::Transform* t = transform().Parent(); t && !canvas; t = t->Parent())
        canvas = t->gameObject().GetComponent<engine::Canvas>();
    const glm::vec2 size = canvas ? canvas->CanvasSize() : engine::Canvas::referenceResolutionDefault;
    const float scale = std::min(size.x / Width, size.y / Height);
    if (scale <= 0.0f) return;
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    // The scale set below shrinks this height again: a 540 x 1200 canvas gives scale 0.5 and
    // height 2400, drawn as 1200.
    rt->sizeDelta = {Width, size.y / scale};
    rt->SetAnchoredPosition({0.0f, 0.0f});
    transform().SetLocalScale({scale, scale, 1.0f});
}

}  // namespace stratum
