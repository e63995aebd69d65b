// A horizontal scrollbar: a value 0..1 shown by the position of its handle
// (a child object), set by pressing or dragging along the bar. Pointer down
// and up are announced too, for controls that treat a held bar specially.
// Used by FastScroll only, which the shipped screens do not place.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

class Scrollbar : public Component, public PointerHandler {
public:
    // Moved to show the value; may be absent. Its width is handleSize of
    // the bar's.
    Ref<RectTransform> handle;
    float handleSize = 0.2f;  // fraction of the bar, 0..1

    Event<float> onValueChanged;  // after every change of the value
    Event<> onPointerDown;
    Event<> onPointerUp;

    float Value() const { return value_; }
    // Clamped to 0..1; fires onValueChanged when it changes.
    void SetValue(float value);
    // As SetValue, without the callback (a control echoing its own state).
    void SetValueWithoutNotify(float value);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

private:
    // The value under a pointer at `position` (canvas units): the handle's
    // centre follows the pointer.
    float ValueAt(glm::vec2 position) const;
    void PlaceHandle();

    float value_ = 0.0f;
};

}  // namespace engine
