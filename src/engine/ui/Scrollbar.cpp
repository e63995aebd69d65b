/*
 * Turns presses and drags along a bar into a value from 0 to 1 and lays out the handle to match.
 * Both pointer paths run through ValueAt and SetValue, which notifies listeners only when the
 * clamped value differs. SetValueWithoutNotify does the storing for both setters and moves the
 * handle.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Scrollbar::SetValue(float value) {
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped == value_) return;
    SetValueWithoutNotify(clamped);
    onValueChanged.Invoke(value_);
}

void Scrollbar::SetValueWithoutNotify(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    PlaceHandle();
}

float Scrollbar::ValueAt(glm::vec2 position) const {
    const auto* bar = gameObject().GetComponent<RectTransform>();
    if (!bar) return value_;
    const Rect rect = bar->CanvasRect();
    const float size = std::clamp(handleSize, 0.0f, 1.0f);
    // The handle's centre can move over the bar less one handle width: a 200 unit bar with
    // handleSize 0.2 has a travel of 160, so a press 100 units in gives (100 - 20) / 160 = 0.5.
    const float travel = rect.size.x * (1.0f - size);
    if (travel <= 0.0f) return 0.0f;
    return (position.x - rect.min.x - rect.size.x * size * 0.5f) / travel;
}

void Scrollbar::PlaceHandle() {
    RectTransform* h = handle.Get();
    if (!h) return;
    const float size = std::clamp(handleSize, 0.0f, 1.0f);
    // Anchored across the bar's height, over the part of its width the value selects.
    h->SetAnchorMin({value_ * (1.0f - size), 0.0f});
    h->SetAnchorMax({value_ * (1.0f - size) + size, 1.0f});
    h->SetSizeDelta({0.0f, 0.0f});
    h->SetAnchoredPosition({0.0f, 0.0f});
}

void Scrollbar::OnPointerDown(const PointerEventData& data) {
    onPointerDown.Invoke();
    SetValue(ValueAt(data.position));
}

void Scrollbar::OnDrag(const PointerEventData& data) { SetValue(ValueAt(data.position)); }

void Scrollbar::OnPointerUp(const PointerEventData&) { onPointerUp.Invoke(); }

}  // namespace engine
