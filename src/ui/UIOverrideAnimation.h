// An element's own show and hide, played by the animator on its object: the
// float parameter "speed" (1 / duration) scales the clips, the triggers
// "show" and "hide" start them, and each clip's end calls AnimationComplete
// (wired to the animator's clip-end callback on first use).
//
// The completion action given to a show runs once, when that show's clip
// ends; a hide asked before then drops it (the show never ended).
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace Korvel::UI {

class UIOverrideAnimation : public engine::Component {
public:
    // Found on first use on the same object.
    engine::Ref<engine::Animator> animator;
    // The pending completion of the last show; none once it ran.
    std::function<void()> func;

    bool IsShow() const { return isShow; }

    // `time` in seconds of the clips at speed 1.
    void PlayAnimationShow(float time, std::function<void()> completion);
    void PlayAnimationHide(float time);
    // Raised when a show or hide clip ends.
    void AnimationComplete();

private:
    bool FindAnimator();
    static void SetRootInteractable(bool interactable);

    bool isShow = true;
    bool subscribed = false;
};

}  // namespace Korvel::UI
