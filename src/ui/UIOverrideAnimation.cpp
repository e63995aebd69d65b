/*
 * Plays an element's show and hide through the Animator on its object. Each request blocks the
 * root opacity group, sets the clip speed and fires a trigger. The clip's end comes back through
 * the handler that FindAnimator attached and reaches AnimationComplete, which finishes the request
 * and frees the root.
 */
#include "ui/UIOverrideAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UIManager.h"

namespace Korvel::UI {

bool UIOverrideAnimation::FindAnimator() {
    if (!animator) animator = gameObject().GetComponent<engine::Animator>();
    engine::Animator* found = animator.Get();
    // Attached once, or each later request would add a handler and one clip end would complete
    // several times.
    if (found && !subscribed) {
        subscribed = true;
        // The clips named "show" and "hide" end the element's animation.
        const engine::Ref<UIOverrideAnimation> self(this);
        found->OnClipEnd += [self](const std::string& state) {
            if (state != "show" && state != "hide") return;
            if (UIOverrideAnimation* own = self.Get()) own->AnimationComplete();
        };
    }
    return found != nullptr;
}

void UIOverrideAnimation::SetRootInteractable(bool interactable) {
    if (auto* root = UIManager::Instance().gameObject().GetComponent<engine::CanvasGroup>())
        root->interactable = interactable;
}

void UIOverrideAnimation::PlayAnimationShow(float time, std::function<void()> completion) {
    const bool found = FindAnimator();
    func = std::move(completion);
    SetRootInteractable(false);
    gameObject().SetActive(true);
    if (found) {
        // A time of 0.2 s gives speed 5; 0 or less falls back to 1, avoiding a division by zero.
        animator->SetFloat("speed", time > 0.0f ? 1.0f / time : 1.0f);
        animator->ResetTrigger("hide");
        animator->SetTrigger("show");
    }
    isShow = true;
}

void UIOverrideAnimation::PlayAnimationHide(float time) {
    const bool found = FindAnimator();
    // The show this hide interrupts or follows has no completion left to run.
    func = nullptr;
    SetRootInteractable(false);
    if (found) {
        animator->SetFloat("speed", time > 0.0f ? 1.0f / time : 1.0f);
        animator->ResetTrigger("show");
        animator->SetTrigger("hide");
    }
    isShow = false;
}

void UIOverrideAnimation::AnimationComplete() {
    if (!isShow) gameObject().SetActive(false);
    // Comes before the action, which may start another show or hide: the new block on the root
    // then stays in force.
    SetRootInteractable(true);
    // Once: a later clip end does not run it again.
    if (std::function<void()> action = std::exchange(func, nullptr)) action();
}

}  // namespace Korvel::UI
