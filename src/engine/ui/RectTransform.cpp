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

namespace {

void Assign(glm::vec2& field, glm::vec2 value) {
    if (field == value) return;
    field = value;
    LayoutEpoch::Advance();
}

}  // namespace

void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    Assign(anchorMin_, anchor);
}
void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    Assign(anchorMax_, anchor);
}
void RectTransform::SetPivot(glm::vec2 pivot) {
    Assign(pivot_, pivot);
}
void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    Assign(sizeDelta_, sizeDelta);
}

void RectTransform::SetAnchors(glm::vec2 anchor) {
    SetAnchorMin(anchor);
    SetAnchorMax(anchor);
}

void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    SetAnchorMin({0, 0});
    SetAnchorMax({1, 1});
    SetPivot({0.5f, 0.5f});
    SetSizeDelta(-(insetMin + insetMax));
    SetAnchoredPosition((insetMin - insetMax) * 0.5f);
}

void RectTransform::Anchor(glm::vec2 point, glm::vec2 size, glm::vec2 offset) {
    SetAnchors(point);
    SetPivot(point);
    SetSizeDelta(size);
    SetAnchoredPosition(offset);
}

const RectTransform::Frame& RectTransform::OwnFrame() const {
    const uint64_t epoch = LayoutEpoch::Current();
    if (frameEpoch_ != epoch) {
        frame_ = FrameWithin(ParentFrame());
        frameEpoch_ = epoch;
    }
    return frame_;
}

RectTransform::Frame RectTransform::ParentFrame() const {
    // The nearest rectangle above, by its kept frame; a plain grouping object
    // in between does not cut the element off from its canvas, and a canvas
    // object without a rectangle of its own still gives its size.
    for (const Transform* t = transform().Parent(); t; t = t->Parent()) {
        if (const auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt->OwnFrame();
        if (const auto* canvas = t->gameObject().GetComponent<Canvas>()) return {{{0, 0}, canvas->CanvasSize()}};
    }
    if (const Canvas* canvas = gameObject().GetComponent<Canvas>()) return {{{0, 0}, canvas->CanvasSize()}};
    return {{{0, 0}, Canvas::referenceResolutionDefault}};
}

RectTransform::Frame RectTransform::ChildFrame(const GameObject& object, const Frame& parent) {
    // The same choice ParentFrame makes for the children, one level at a time.
    if (const auto* rt = object.GetComponent<RectTransform>()) return rt->FrameWithin(parent);
    if (const auto* canvas = object.GetComponent<Canvas>()) return {{{0, 0}, canvas->CanvasSize()}};
    return parent;
}

RectTransform::Frame RectTransform::FrameWithin(const Frame& parent) const {
    Frame own;
    own.layout = LayoutRect(parent.layout);
    // Own scale about the pivot, then the parent's map.
    const glm::vec3& s = transform().LocalScale();
    const glm::vec2 scale(s.x, s.y);
    const glm::vec2 pivotPoint = own.layout.min + own.layout.size * pivot_;
    own.scale = parent.scale * scale;
    own.offset = parent.ToCanvas(pivotPoint) - pivotPoint * own.scale;
    return own;
}

Rect RectTransform::LayoutRect(const Rect& parent) const {
    if (gameObject().GetComponent<Canvas>()) return parent;
    const glm::vec2 aMin = parent.min + anchorMin_ * parent.size;
    const glm::vec2 aMax = parent.min + anchorMax_ * parent.size;
    const glm::vec2 size = (aMax - aMin) + sizeDelta_;
    const glm::vec2 pivotPoint = aMin + (aMax - aMin) * pivot_ + AnchoredPosition();
    return {pivotPoint - size * pivot_, size};
}

Rect RectTransform::CanvasRect() const { return OwnFrame().CanvasRect(); }

glm::vec2 RectTransform::CanvasScale() const { return OwnFrame().scale; }

glm::vec2 RectTransform::CanvasPosition() const {
    const Frame& f = OwnFrame();
    return f.ToCanvas(f.layout.min + f.layout.size * pivot_);
}

void RectTransform::SetCanvasPosition(glm::vec2 p) {
    // A canvas unit is 1 / scale units of the parent's space; a parent scaled
    // to nothing on an axis leaves that axis where it is.
    const glm::vec2 scale = ParentFrame().scale;
    const glm::vec2 delta = p - CanvasPosition();
    SetAnchoredPosition(AnchoredPosition() + glm::vec2(scale.x != 0.0f ? delta.x / scale.x : 0.0f,
                                                       scale.y != 0.0f ? delta.y / scale.y : 0.0f));
}

}  // namespace engine
