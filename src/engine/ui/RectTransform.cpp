#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

glm::vec2 RectTransform::AnchoredPosition() const {
    const glm::vec3& p = transform().LocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(glm::vec2 p) {
    const glm::vec3& old = transform().LocalPosition();
    transform().SetLocalPosition({p.x, p.y, old.z});
}

void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = -(insetMin + insetMax);
    SetAnchoredPosition((insetMin - insetMax) * 0.5f);
}

void RectTransform::Anchor(glm::vec2 point, glm::vec2 size, glm::vec2 offset) {
    anchorMin = anchorMax = pivot = point;
    sizeDelta = size;
    SetAnchoredPosition(offset);
}

Rect RectTransform::ParentRect() const {
    const Transform* parent = transform().Parent();
    if (parent)
        if (const auto* rt = parent->gameObject().GetComponent<RectTransform>()) return rt->CanvasRect();
    if (const Canvas* canvas = gameObject().GetComponent<Canvas>()) return {{0, 0}, canvas->CanvasSize()};
    return {{0, 0}, Canvas::referenceResolutionDefault};
}

Rect RectTransform::LayoutRect(const Rect& parent) const {
    if (gameObject().GetComponent<Canvas>()) return parent;
    const glm::vec2 aMin = parent.min + anchorMin * parent.size;
    const glm::vec2 aMax = parent.min + anchorMax * parent.size;
    const glm::vec2 size = (aMax - aMin) + sizeDelta;
    const glm::vec2 pivotPoint = aMin + (aMax - aMin) * pivot + AnchoredPosition();
    return {pivotPoint - size * pivot, size};
}

Rect RectTransform::CanvasRect() const {
    const Rect layout = LayoutRect(ParentRect());
    const glm::vec3& s = transform().LocalScale();
    const glm::vec2 pivotPoint = layout.min + layout.size * pivot;
    const glm::vec2 size = layout.size * glm::vec2(s.x, s.y);
    return {pivotPoint - size * pivot, size};
}

glm::vec2 RectTransform::CanvasPosition() const {
    const Rect layout = LayoutRect(ParentRect());
    return layout.min + layout.size * pivot;
}

void RectTransform::SetCanvasPosition(glm::vec2 p) {
    SetAnchoredPosition(AnchoredPosition() + (p - CanvasPosition()));
}

}  // namespace engine
