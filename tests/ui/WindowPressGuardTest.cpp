// A window's buttons take only presses that began once it had faded in and
// had been up for the designer's delay: a press begun before (a tap meant for
// the pit under a window opening there) clicks nothing, and the guard arms
// again each time the window comes back on top.
#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"
#include "ui/UIFixture.h"
#include "ui/WindowPressGuard.h"

namespace Korvel::UI::test {
namespace {

class WindowPressGuardTest : public UIFixture {
protected:
    WindowPressGuardTest() {
        engine::GameObject& object = engine::GameObject::Create("buttonClose", &windowA->transform());
        button = &object.AddComponent<engine::Button>();
        button->onClick += [this] { ++clicks; };
        Run(Frame);
        Settle();
    }

    // A press that began at `pressTime` (real seconds) and ends now on the button.
    void Release(double pressTime) {
        engine::PointerEventData data;
        data.pressTime = pressTime;
        button->OnPointerDown(data);
        button->OnPointerUp(data);
        button->OnPointerClick(data);
    }

    engine::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(WindowPressGuardTest, APressCountsOnlyFromTheDelayAfterTheWindowAppeared) {
    ASSERT_FLOAT_EQ(manager->windowPressDelay, 0.3f);
    const double opened = engine::Time::unscaledTime();
    UIManager::ShowWindow(*windowA);
    // Held from the moment the window appeared until its fade is long over.
    Run(0.5);
    Release(opened);
    EXPECT_EQ(clicks, 0) << "a press begun as the window appeared";
    // After the fade (0.2 s) but before the delay.
    Release(opened + 0.25);
    EXPECT_EQ(clicks, 0) << "a press begun before the delay ran out";
    Release(opened + 0.32);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(windowA->GetComponent<WindowPressGuard>()->Ready());
}

TEST_F(WindowPressGuardTest, ALongFadeHoldsPressesUntilItEnds) {
    manager->timeAnimationWindow = 1.0f;
    const double opened = engine::Time::unscaledTime();
    UIManager::ShowWindow(*windowA);
    Run(0.6);
    EXPECT_FALSE(windowA->GetComponent<WindowPressGuard>()->Ready());
    Release(opened + 0.5);
    Run(0.6);
    Release(opened + 0.5);
    EXPECT_EQ(clicks, 0) << "a press begun during the fade-in";
    Release(engine::Time::unscaledTime());
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowPressGuardTest, AWindowBackOnTopWaitsAgain) {
    UIManager::ShowWindow(*windowA);
    Settle();
    Release(engine::Time::unscaledTime());
    ASSERT_EQ(clicks, 1);
    UIManager::ShowWindow(*windowB);
    Settle();
    const double uncovered = engine::Time::unscaledTime();
    UIManager::HideWindow();
    Run(0.1);
    Release(uncovered + 0.05);
    EXPECT_EQ(clicks, 1) << "a tap on the closing window above must not reach this one";
    Settle();
    Release(engine::Time::unscaledTime());
    EXPECT_EQ(clicks, 2);
}

TEST_F(WindowPressGuardTest, ADelayOfZeroStillWaitsForTheFade) {
    manager->windowPressDelay = 0.0f;
    const double opened = engine::Time::unscaledTime();
    UIManager::ShowWindow(*windowA);
    Run(0.1);
    Settle();
    Release(opened + 0.1);
    EXPECT_EQ(clicks, 0);
    Release(engine::Time::unscaledTime());
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Korvel::UI::test
