/*
 * Drops a gift down its holder, with an animator serving purely as the timer. Configure sets up
 * the states, Start passes the end of the fall on to onFallEnd, and LateUpdate turns the fall's
 * phase into a position.
 */
#include "screens/GiftFall.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace stratum {

void GiftFall::Configure(engine::Animator& animator) {
    engine::AnimatorController controller;
    controller.states = {engine::AnimatorState::Looping("idle", 1.0f),
                         engine::AnimatorState::OneShot(FallState, FallSeconds)};
    // The "show" trigger starts the fall from any state, and a fall under way can start over.
    controller.transitions = {
        engine::AnimatorTransition::FromAny(FallState, {engine::AnimatorCondition::Triggered("show")})
            .AllowingSelf()};
    animator.SetController(std::move(controller));
    animator.SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
}

void GiftFall::Start() {
    const engine::Ref<GiftFall> self = this;
    if (engine::Animator* a = animator.Get()) a->OnClipEnd.Subscribe([self](const std::string& state) {
        GiftFall* fall = self.Get();
        if (fall && state == FallState && fall->onFallEnd) fall->onFallEnd();
    });
}

void GiftFall::LateUpdate() {
    engine::Animator* a = animator.Get();
    engine::RectTransform* item = gift.Get();
    const auto* holder = gameObject().GetComponent<engine::RectTransform>();
    if (!a || !item || !holder) return;
    // Outside the fall the phase is 0, which parks the gift at its starting point.
    const float phase = a->IsInState(FallState) ? a->Phase() : 0.0f;
    const float height = holder->SizeDelta().y;
    // Two full swings per fall, 60 units to each side; at phase 0.125 the sine is 1 and the offset
    // 60.
    const float sway = std::sin(phase * 6.2831853f * 2.0f) * 60.0f;
    // From just above the holder's top to below its bottom.
    item->SetAnchoredPosition({sway, -phase * (height + item->SizeDelta().y)});
}

}  // namespace stratum
