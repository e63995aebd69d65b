/*
 * Turns pointer events on the panel into drag values that other components poll. OnDrag stores the
 * latest movement as a fraction of the canvas and LateUpdate clears it, so a reader must look
 * during the same frame. Movement with two or more touches takes another path: Update compares the
 * active pointers with the positions it kept from the frame before.
 */
#include "treasures/InputPanel.h"

#include <map>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace stratum {

void InputPanel::OnPointerDown(const engine::PointerEventData&) {
    held = true;
    TapDown.Invoke();
}

void InputPanel::OnPointerUp(const engine::PointerEventData&) {
    held = false;
    TapUp.Invoke();
}

void InputPanel::OnDrag(const engine::PointerEventData& eventData) {
    // Canvas units scale both ways alike, so the fraction is the same as in
    // pixels.
    const engine::Canvas* canvas = nullptr;
    for (engine::Transform* t = &transform(); t && !canvas; t = t->Parent())
        canvas = t->gameObject().GetComponent<engine::Canvas>();
    const glm::vec2 size = canvas ? canvas->CanvasSize() : engine::Canvas::referenceResolutionDefault;
    // The value is assigned, not added, so the last drag event of a frame wins: 192 units on a
    // canvas 1920 wide give 0.1.
    if (size.x > 0.0f) InputX = eventData.delta.x / size.x;
    if (size.y > 0.0f) InputY = eventData.delta.y / size.y;
}

void InputPanel::OnEndDrag(const engine::PointerEventData&) {
    InputX = 0.0f;
    InputY = 0.0f;
}

void InputPanel::Update() {
    const std::vector<engine::PointerEvent>& pointers = engine::Input::ActivePointers();
    std::map<int, glm::vec2> now;
    for (const engine::PointerEvent& p : pointers) now[p.pointerId] = p.position;
    if (pointers.size() < 2) {
        InputDoubleX = 0.0f;
        InputDoubleY = 0.0f;
    } else {
        float best = 0.0f;
        for (const auto& [id, position] : now) {
            const auto before = lastPositions.find(id);
            // A touch that has just landed has no earlier position to measure from, so it waits
            // one frame.
            if (before == lastPositions.end()) continue;
            const glm::vec2 moved = position - before->second;
            const float squared = glm::dot(moved, moved);
            if (squared > best) {
                best = squared;
                // Window pixels run downward; the panel's y runs up.
                InputDoubleX = moved.x;
                InputDoubleY = -moved.y;
            }
        }
    }
    // Replaced with any number of pointers, so lifted ones drop out and a first finger already has
    // a base when a second lands.
    lastPositions = std::move(now);
}

void InputPanel::LateUpdate() {
    InputX = 0.0f;
    InputY = 0.0f;
}

}  // namespace stratum
