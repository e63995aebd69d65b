// The gallery's drag panel, a full-screen pointer target under the gallery's
// buttons. InputX / InputY hold this frame's last drag movement as fractions
// of the screen width and height and are cleared after every frame's
// updates, so a value is seen for one frame only; with two or more touches
// InputDoubleX / InputDoubleY hold the movement (pixels) of the touch that
// moved most.
#pragma once

#include <map>

#include <glm/vec2.hpp>

#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"

namespace stratum {

class InputPanel : public Singleton<InputPanel>, public engine::PointerHandler {
public:
    float InputX = 0.0f;
    float InputY = 0.0f;
    float InputDoubleX = 0.0f;
    float InputDoubleY = 0.0f;
    // Whether a pointer is held on the panel.
    bool Held() const { return held; }

    engine::Event<> TapDown;
    engine::Event<> TapUp;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnEndDrag(const engine::PointerEventData& eventData) override;

    void Update() override;
    // After every other object's frame updates.
    int ExecutionOrder() const override { return 10000; }
    void LateUpdate() override;

private:
    bool held = false;
    // Window pixels of the pointers held last frame, by pointer id.
    std::map<int, glm::vec2> lastPositions;
};

}  // namespace stratum
