/*
 * Moves the hand each frame between its rest position and that position plus `direction`, on a
 * sine of real time.
 */
#include "screens/HintHand.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace stratum {

void HintHand::Awake() {
    if (const auto* rt = gameObject().GetComponent<engine::RectTransform>()) rest = rt->AnchoredPosition();
}

void HintHand::LateUpdate() {
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    if (!rt) return;
    const double t = engine::Time::unscaledTime() * static_cast<double>(rate);
    // Maps the sine from -1..1 to 0..1: at t = 0.25 the hand is at full reach, at t = 0.75 back at
    // rest.
    const float k = 0.5f + 0.5f * static_cast<float>(std::sin(t * 6.283185307179586));
    glm::vec2 at = rest;
    if (landscapeRest)
        if (const engine::Transform* parent = transform().Parent())
            if (const auto* frame = parent->gameObject().GetComponent<engine::RectTransform>();
                frame && frame->SizeDelta().x > frame->SizeDelta().y)
                at = *landscapeRest;
    rt->SetAnchoredPosition(at + direction * k);
}

}  // namespace stratum
