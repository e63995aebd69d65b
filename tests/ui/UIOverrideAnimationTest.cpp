// An element with its own animation: the animator's speed and triggers, the
// UI's root group blocked until a clip ends, deactivation at the end of a
// hide, and the show's completion run once.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "ui/UIFixture.h"
#include "ui/UIOverrideAnimation.h"

namespace Korvel::UI::test {
namespace {

class UIOverrideAnimationTest : public UIFixture {
protected:
    UIOverrideAnimationTest() {
        // Clips of one second at speed 1, scaled by "speed".
        engine::AnimatorController controller;
        controller.states = {engine::AnimatorState::Looping("idle", 1.0f),
                             engine::AnimatorState::OneShot("show", 1.0f, "speed"),
                             engine::AnimatorState::OneShot("hide", 1.0f, "speed")};
        controller.transitions = {
            engine::AnimatorTransition::FromAny("show", {engine::AnimatorCondition::Triggered("show")}),
            engine::AnimatorTransition::FromAny("hide", {engine::AnimatorCondition::Triggered("hide")})};
        animator = &windowA->AddComponent<engine::Animator>(controller);
        own = &windowA->AddComponent<UIOverrideAnimation>();
        Run(Frame);
        Settle();
    }
    engine::Animator* animator = nullptr;
    UIOverrideAnimation* own = nullptr;
};

TEST_F(UIOverrideAnimationTest, AWindowWithItsOwnAnimationPlaysItsClips) {
    UIManager::ShowWindow(*windowA);
    EXPECT_TRUE(windowA->ActiveSelf());
    EXPECT_TRUE(own->IsShow());
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.0f / manager->timeAnimationWindow);
    EXPECT_FALSE(rootGroup->interactable);
    // The press guard's group may be there, but no fade starts it from 0.
    const auto* group = windowA->GetComponent<engine::CanvasGroup>();
    EXPECT_TRUE(!group || group->alpha == 1.0f) << "no default fade";
    Run(0.3);
    EXPECT_TRUE(rootGroup->interactable);
    UIManager::HideWindow();
    EXPECT_FALSE(own->IsShow());
    EXPECT_TRUE(windowA->ActiveSelf()) << "until the hide clip ends";
    Run(0.3);
    EXPECT_FALSE(windowA->ActiveSelf());
}

TEST_F(UIOverrideAnimationTest, TheShowsCompletionRunsOnce) {
    int completions = 0;
    own->PlayAnimationShow(0.2f, [&] { ++completions; });
    Run(0.3);
    EXPECT_EQ(completions, 1);
    own->PlayAnimationHide(0.2f);
    Run(0.3);
    own->PlayAnimationShow(0.2f, {});
    Run(0.3);
    EXPECT_EQ(completions, 1) << "later clip ends do not run it again";

    // A hide before the show's clip ended: that show never completes.
    own->PlayAnimationShow(0.2f, [&] { ++completions; });
    Run(0.05);
    own->PlayAnimationHide(0.2f);
    Run(0.3);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(windowA->ActiveSelf());
}

}  // namespace
}  // namespace Korvel::UI::test
