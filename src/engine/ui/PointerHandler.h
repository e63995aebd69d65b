// Implemented by components that take pointer events from the EventSystem.
// Positions are in canvas units. Each callback has a default that ignores it.
#pragma once

#include <glm/vec2.hpp>

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f};  // since the last drag event
    // When the press began: Time::unscaledTime(), real seconds.
    double pressTime = 0.0;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Up over the same widget that took the down, without a drag between.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine
