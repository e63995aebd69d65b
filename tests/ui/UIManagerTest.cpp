// The screen and window manager in a small UI scene: the order of fades and
// broadcasts for screens, the window stack and the notification, as a
// counting subscriber and the elements' opacity see them.
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "ui/UIFixture.h"
#include "ui/ScreenBackground.h"

namespace Korvel::UI::test {
namespace {

using Calls = std::vector<std::string>;
using Strings = std::vector<std::string>;

// Adds one shared start to the scene. Most tests call StartUp first, so the broadcasts they then
// compare are those of their own calls alone.
class UIManagerTest : public UIFixture {
protected:
    // The manager's first frame shows the main screen; the fades end.
    void StartUp() {
        // The main screen appears in the manager's first frame, not when the scene is built, so
        // one frame has to run before the fades can settle. Take then throws away the four start
        // broadcasts, which would otherwise head the next list a test compares.
        Run(Frame);
        Settle();
        subscriber.Take();
    }
};

// Runs without StartUp, since it checks the state before the first frame and the start broadcasts
// that StartUp discards.
TEST_F(UIManagerTest, FirstFrameShowsTheMainScreenWithItsStates) {
    EXPECT_EQ(manager->CurrentScreen(), nullptr);
    EXPECT_EQ(manager->GetCountWindowInStack(), 0);
    Run(Frame);
    EXPECT_EQ(manager->CurrentScreen(), mainScreen);
    EXPECT_TRUE(UIManager::IsSelectedMainScreen());
    // All four calls arrive within the first frame, while the main screen is still fading in. The
    // three element states go out first and the general view change last.
    EXPECT_EQ(subscriber.Take(), (Calls{"back HIDE", "settings SHOW", "money SHOW", "view"}));
    // The root group blocks every button until the show has ended.
    EXPECT_FALSE(rootGroup->interactable);
    Settle();
    // Settle runs 30 frames, half a second, which outlasts the show; only then does the root group
    // accept input again.
    EXPECT_TRUE(Shown(mainScreen));
    EXPECT_TRUE(rootGroup->interactable);
    // No screen of this scene carries a backdrop.
    EXPECT_TRUE(Hidden(backdrop));
}

// Asking for the screen that is already current starts no fade and no broadcast.
TEST_F(UIManagerTest, BackToMainWhenAlreadyCurrentOnlyHidesTheNotification) {
    StartUp();
    // Far longer than the checks below, so only the call hides it.
    manager->timeNotification = 30.0f;
    UIManager::ShowNotification("hello");
    Settle();
    ASSERT_TRUE(Shown(notificationObject));
    int completions = 0;
    UIManager::BackToMainScreen([&] { ++completions; });
    // Twice the notification's own animation time leaves room for its fade-out, and stays far
    // below the 30 seconds of its timer.
    Run(2.0 * manager->timeAnimationNotification);
    EXPECT_TRUE(Hidden(notificationObject));
    // The completion is dropped, not run at once, so a caller cannot count on it when the main
    // screen was already showing.
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(subscriber.Take().empty());
    EXPECT_TRUE(Shown(mainScreen));
}

// Closing a named window: the top one as HideWindow does; a covered one
// leaves the stack at once, hidden as it stood, and the top stays with its
// state; one on no stack changes nothing.
TEST_F(UIManagerTest, ClosingANamedWindowClosesThatOneOnly) {
    StartUp();
    UIManager::ShowWindow(*windowA);
    Settle();
    // B's state differs from A's, which has none, so a money broadcast sent by mistake for A would
    // show up in the list.
    UIManager::ShowWindow(*windowB, ElementState().SetShow(EnTypeShow::CUSTOM));
    Settle();
    subscriber.Take();

    // A lies covered under B here. The list is read before any frame runs, so the stack change and
    // its broadcast happen inside the call.
    UIManager::HideWindow(*windowA);
    EXPECT_EQ(subscriber.Take(), (Calls{"view"})) << "the money view keeps the top window's state";
    Settle();
    EXPECT_EQ(Stack(), (Strings{"WindowB"}));
    EXPECT_TRUE(Shown(windowB));
    EXPECT_TRUE(Hidden(windowA));

    // A is on no stack by now, so this second close must send not even the view change.
    UIManager::HideWindow(*windowA);
    EXPECT_TRUE(subscriber.Take().empty());
    EXPECT_EQ(Stack(), (Strings{"WindowB"}));

    UIManager::HideWindow(*windowB);
    // B was the last window, so the money view returns to the main screen's own SHOW, and the
    // background leaves along with B.
    EXPECT_EQ(subscriber.Take(), (Calls{"money SHOW", "view"}));
    Settle();
    EXPECT_TRUE(Hidden(windowB));
    EXPECT_TRUE(Hidden(windowBackground));
}

// Windows set aside come back in their order with their states, except one
// closed meanwhile; the background comes back with them.
TEST_F(UIManagerTest, WindowsSetAsideComeBackInTheirOrder) {
    StartUp();
    UIManager::ShowWindow(*windowA);
    UIManager::ShowWindow(*windowB, ElementState().SetShow(EnTypeShow::CUSTOM));
    Settle();
    UIManager::SetAsideWindows();
    Settle();
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(Hidden(windowB));
    EXPECT_TRUE(Hidden(windowBackground));
    // Drops what opening and setting aside have sent, so that the list below holds only the
    // broadcasts of the restore.
    subscriber.Take();

    UIManager::RestoreWindows();
    Settle();
    EXPECT_EQ(Stack(), (Strings{"WindowA", "WindowB"}));
    EXPECT_TRUE(Shown(windowB));
    EXPECT_TRUE(Hidden(windowA));
    EXPECT_TRUE(Shown(windowBackground));
    // The restore opens the windows again from the bottom up: A with no state, then B with its
    // CUSTOM, each followed by a view change. B therefore ends on top with its state in force.
    EXPECT_EQ(subscriber.Take(), (Calls{"money none", "view", "money CUSTOM", "view"}));

    UIManager::SetAsideWindows();
    // B is not on the stack at this point, but closing it must also strike it from the windows set
    // aside, or the restore would bring it back.
    UIManager::HideWindow(*windowB);  // paid while set aside
    UIManager::RestoreWindows();
    Settle();
    EXPECT_EQ(Stack(), (Strings{"WindowA"}));
    EXPECT_TRUE(Hidden(windowB));
    // The first restore used up the set-aside windows. If it had kept them, A would now stand on
    // the stack twice.
    UIManager::RestoreWindows();
    EXPECT_EQ(Stack(), (Strings{"WindowA"})) << "once only";
}

TEST_F(UIManagerTest, TwoWindowsAndTheirMoneyStatesAsEachCloses) {
    StartUp();
    UIManager::ShowWindow(*windowA);
    // A window opened without a state sends a null state, which the subscriber writes as "none";
    // the main screen's SHOW does not stay in force.
    EXPECT_EQ(subscriber.Take(), (Calls{"money none", "view"}));
    Settle();
    ASSERT_TRUE(Shown(windowA));
    ASSERT_TRUE(Shown(windowBackground));

    UIManager::ShowWindow(*windowB, ElementState().SetShow(EnTypeShow::CUSTOM));
    EXPECT_EQ(subscriber.Take(), (Calls{"money CUSTOM", "view"}));
    // The background fades in again from transparent.
    EXPECT_EQ(Opacity(windowBackground), 0.0f);
    Settle();
    // A covered window is inactive but keeps its place on the stack, which is how it can return
    // when B closes.
    EXPECT_TRUE(Hidden(windowA));
    EXPECT_TRUE(Shown(windowB));
    EXPECT_EQ(Stack(), (Strings{"WindowA", "WindowB"}));

    UIManager::HideWindow();
    // The state sent on a close is the one stored with the window beneath, here A's missing one,
    // not that of the window that closed.
    EXPECT_EQ(subscriber.Take(), (Calls{"money none", "view"}));
    Settle();
    EXPECT_TRUE(Shown(windowA));
    EXPECT_TRUE(Hidden(windowB));
    EXPECT_TRUE(Shown(windowBackground));

    // The last one: the background goes and the screen's state comes back.
    UIManager::HideWindow();
    EXPECT_EQ(subscriber.Take(), (Calls{"money SHOW", "view"}));
    Settle();
    EXPECT_TRUE(Hidden(windowA));
    EXPECT_TRUE(Hidden(windowBackground));
    EXPECT_EQ(manager->GetCountWindowInStack(), 0);

    // An empty stack: nothing happens, nothing is broadcast.
    UIManager::HideWindow();
    UIManager::HideAllWindows();
    EXPECT_TRUE(subscriber.Take().empty());
}

// A missing state is still sent as null. If the close skipped it, the money view would keep the
// closed window's CUSTOM.
TEST_F(UIManagerTest, ClosingTheLastWindowResendsTheScreensStateEvenWhenNone) {
    StartUp();
    UIManager::ShowScreen(*upgrades);
    EXPECT_EQ(subscriber.Take(), (Calls{"back none", "settings none", "money none", "view"}));
    UIManager::ShowWindow(*windowA, ElementState().SetShow(EnTypeShow::CUSTOM));
    Settle();
    subscriber.Take();
    UIManager::HideWindow();
    EXPECT_EQ(subscriber.Take(), (Calls{"money none", "view"}));
}

TEST_F(UIManagerTest, HideAllOfThreeHidesTheTopOnceAndEmptiesTheStack) {
    StartUp();
    for (engine::GameObject* window : {windowA, windowB, windowC}) {
        UIManager::ShowWindow(*window);
        // Each window settles before the next opens, so no fade of a covered window is left to
        // upset the count of running fades below.
        Settle();
    }
    subscriber.Take();
    ASSERT_EQ(manager->GetCountWindowInStack(), 3);
    UIManager::HideAllWindows();
    // One pair for three windows: the covered ones do not come up in between, and the money view
    // goes straight to the screen's state.
    EXPECT_EQ(subscriber.Take(), (Calls{"money SHOW", "view"}));
    EXPECT_EQ(manager->GetCountWindowInStack(), 0);
    // One fade for the top window and one for the background; the covered
    // windows were hidden when they were covered.
    ASSERT_EQ(fades->animationProcesses.size(), 2u);
    EXPECT_NE(fades->RunningProcess(*windowC), nullptr);
    EXPECT_NE(fades->RunningProcess(*windowBackground), nullptr);
    Settle();
    for (engine::GameObject* window : {windowA, windowB, windowC, windowBackground}) EXPECT_TRUE(Hidden(window));
}

// Screens and windows are kept apart: changing the screen beneath neither closes the windows nor
// alters their stored states.
TEST_F(UIManagerTest, ShowScreenWithWindowsOpenLeavesThemAndTheNextCloseSendsTheNewTop) {
    StartUp();
    UIManager::ShowWindow(*windowA, ElementState().SetShow(EnTypeShow::HIDE));
    UIManager::ShowWindow(*windowB, ElementState().SetShow(EnTypeShow::CUSTOM));
    Settle();
    subscriber.Take();
    int completions = 0;
    UIManager::ShowScreen(*upgrades, {}, ElementState().SetShow(EnTypeShow::SHOW), {}, [&] { ++completions; });
    // The third argument is the money state, so only that list gets SHOW while back and settings
    // get null. It goes out even though B is on top with CUSTOM.
    EXPECT_EQ(subscriber.Take(), (Calls{"back none", "settings none", "money SHOW", "view"}));
    Settle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Stack(), (Strings{"WindowA", "WindowB"}));
    EXPECT_TRUE(Shown(windowB));
    EXPECT_TRUE(Shown(upgrades));
    EXPECT_TRUE(Hidden(mainScreen));
    EXPECT_FALSE(UIManager::IsSelectedMainScreen());
    UIManager::HideWindow();
    // With B gone the top is A, so A's HIDE is sent and not the SHOW of the new screen.
    EXPECT_EQ(subscriber.Take(), (Calls{"money HIDE", "view"}));
    // Showing the current screen again does nothing at all.
    UIManager::ShowScreen(*upgrades, {}, {}, {}, [&] { ++completions; });
    Settle();
    EXPECT_TRUE(subscriber.Take().empty());
    // Still 1 from the first show: the completion given for the already current screen is dropped.
    EXPECT_EQ(completions, 1);
}

TEST_F(UIManagerTest, AScreenWithABackdropShowsItAndOneWithoutHidesIt) {
    // The component sits on the screen's object and names the sprite; the manager copies that to
    // the one shared backdrop when the screen is shown.
    auto& wants = upgrades->AddComponent<ScreenBackground>();
    wants.sprite = "panel";
    wants.color = {0.2f, 0.4f, 0.6f, 1.0f};
    StartUp();
    UIManager::ShowScreen(*upgrades);
    Settle();
    EXPECT_TRUE(Shown(backdrop));
    EXPECT_EQ(backdrop->GetComponent<engine::Image>()->sprite, "panel");
    UIManager::BackToMainScreen();
    Settle();
    // The main screen has no such component, so going back to it takes the backdrop away.
    EXPECT_TRUE(Hidden(backdrop));
}

// Timeline from the first call: the second comes at 0.5 s, the first timer would end at 1.0 s, the
// checks fall at 1.4 s and 1.55 s, and the second timer ends at 1.5 s between them.
TEST_F(UIManagerTest, ANotificationReplacingAnotherStaysItsFullTimeFromTheNewCall) {
    StartUp();
    UIManager::ShowNotification("not enough money", "coin");
    Run(0.5);
    UIManager::ShowNotification("not enough crystals");
    // Text and icons change at once, and the message fades in from transparent.
    EXPECT_EQ(NotificationText(), "not enough crystals");
    EXPECT_EQ(Opacity(notificationObject), 0.0f);
    // The replaced timer's end (0.5 s from now) and its cancel hide nothing.
    Run(0.9);
    EXPECT_TRUE(Shown(notificationObject));
    Run(0.15);
    // Not Shown means only that the fade-out has begun and the opacity is below 1; the object may
    // still be active, so Hidden is checked after a further Settle.
    EXPECT_FALSE(Shown(notificationObject));
    Settle();
    EXPECT_TRUE(Hidden(notificationObject));
}

// Here the second call comes in the middle of the first fade-in, so the opacity carries on, where
// a message already fully shown starts again from 0.
TEST_F(UIManagerTest, ANotificationReplacedDuringItsShowStaysShown) {
    StartUp();
    UIManager::ShowNotification("first");
    Run(0.05);
    const float reached = Opacity(notificationObject);
    // Both bounds matter: at 0 or at 1 the replacement would not meet a running fade and the test
    // would prove nothing.
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 1.0f);
    UIManager::ShowNotification("second");
    // The fade goes on from where it was.
    EXPECT_EQ(Opacity(notificationObject), reached);
    Run(0.95);
    EXPECT_TRUE(Shown(notificationObject));
    EXPECT_EQ(NotificationText(), "second");
    Run(0.5);
    EXPECT_TRUE(Hidden(notificationObject));
}

TEST_F(UIManagerTest, ANotificationWithoutIconHidesEveryIconImage) {
    StartUp();
    const auto& icons = manager->notification->iconsViews;
    UIManager::ShowNotification("with", "crystal");
    for (const auto& icon : icons) {
        // One icon name fills every image of the widget. ActiveSelf reads the image's own flag,
        // whatever its parent's state.
        EXPECT_TRUE(icon->gameObject().ActiveSelf());
        EXPECT_EQ(icon->sprite, "crystal");
    }
    UIManager::ShowNotification("without");
    for (const auto& icon : icons) EXPECT_FALSE(icon->gameObject().ActiveSelf());
}

TEST_F(UIManagerTest, WithoutANotificationWidgetNothingHappens) {
    // Cleared before StartUp, so the first show of the main screen also has to cope without a
    // widget.
    manager->notification = nullptr;
    StartUp();
    UIManager::ShowNotification("lost");
    UIManager::HideNotification();
    EXPECT_EQ(manager->notificationTween, nullptr);
    EXPECT_TRUE(Hidden(notificationObject));
}

// Screen fades run on real time, while the notification's stay is counted in game time, which
// stands still at scale 0.
TEST_F(UIManagerTest, AtTimeScaleZeroFadesEndButTheNotificationWaits) {
    StartUp();
    engine::Time::SetTimeScale(0.0f);
    int completions = 0;
    UIManager::ShowScreen(*upgrades, {}, {}, {}, [&] { ++completions; });
    UIManager::ShowNotification("paused");
    Run(5.0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Shown(upgrades));
    EXPECT_TRUE(Shown(notificationObject));
    engine::Time::SetTimeScale(1.0f);
    // The stay starts counting only now: after five paused seconds the message is still up at 0.9
    // s and gone by 1.4 s of game time.
    Run(0.9);
    EXPECT_TRUE(Shown(notificationObject));
    Run(0.5);
    EXPECT_TRUE(Hidden(notificationObject));
}

TEST_F(UIManagerTest, KillingEveryTweenHidesTheNotification) {
    StartUp();
    UIManager::ShowNotification("level change");
    Settle();
    // Half a second into the stay. Left alone, the timer would run another half second before any
    // fade-out, so a hidden message after the next Settle comes from the kill.
    engine::Tweens::KillAll();
    Settle();
    EXPECT_TRUE(Hidden(notificationObject));
}

TEST_F(UIManagerTest, AWindowReopenedDuringItsHideEndsShownOnTheStack) {
    StartUp();
    UIManager::ShowWindow(*windowA);
    Settle();
    UIManager::HideWindow();
    // Six frames, about half of the window's 0.2 s fade, so the hide is still running when the
    // window is opened again.
    Run(0.1);
    const float reached = Opacity(windowA);
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 1.0f);
    UIManager::ShowWindow(*windowA);
    // It turns round from the opacity it had reached.
    EXPECT_EQ(Opacity(windowA), reached);
    Settle();
    // The end of the interrupted hide must not deactivate the window, and the root group must not
    // stay blocked by a fade that was replaced.
    EXPECT_TRUE(Shown(windowA));
    EXPECT_TRUE(Shown(windowBackground));
    EXPECT_EQ(Stack(), (Strings{"WindowA"}));
    EXPECT_TRUE(rootGroup->interactable);
}

TEST_F(UIManagerTest, AWindowClosedDuringItsShowEndsHidden) {
    StartUp();
    UIManager::ShowWindow(*windowA);
    Run(0.05);
    UIManager::HideWindow();
    Settle();
    EXPECT_TRUE(Hidden(windowA));
    EXPECT_TRUE(Hidden(windowBackground));
    EXPECT_EQ(manager->GetCountWindowInStack(), 0);
    EXPECT_TRUE(rootGroup->interactable);
}

TEST_F(UIManagerTest, ClosingTheTopWindowWhileTheOneBeneathStillFadesOutShowsIt) {
    StartUp();
    UIManager::ShowWindow(*windowA);
    Settle();
    UIManager::ShowWindow(*windowB);
    Run(0.05);
    // Makes sure that A is still on its way out when B closes, so its fade has to turn round.
    ASSERT_GT(Opacity(windowA), 0.0f);
    ASSERT_LT(Opacity(windowA), 1.0f);
    UIManager::HideWindow();
    Settle();
    EXPECT_TRUE(Shown(windowA));
    EXPECT_TRUE(Hidden(windowB));
    EXPECT_TRUE(Shown(windowBackground));
}

TEST_F(UIManagerTest, BackdropTurnsRoundWhenScreensChangeQuickly) {
    upgrades->AddComponent<ScreenBackground>();
    StartUp();
    UIManager::ShowScreen(*upgrades);
    Settle();
    UIManager::BackToMainScreen();
    Run(0.05);
    // The backdrop's hide is under way but not done; if its ending still took effect, the backdrop
    // would vanish under the new screen.
    ASSERT_LT(Opacity(backdrop), 1.0f);
    UIManager::ShowScreen(*upgrades);
    Settle();
    EXPECT_TRUE(Shown(backdrop));
}

TEST_F(UIManagerTest, ACompletionRunsOnceAndAReplacedFadeDropsIts) {
    StartUp();
    int shown = 0, dropped = 0;
    UIManager::ShowScreen(*upgrades, {}, {}, {}, [&] { ++shown; });
    Settle();
    // A further second of frames would reveal a completion that runs again after the fade has
    // ended.
    Run(1.0);
    EXPECT_EQ(shown, 1);
    UIManager::BackToMainScreen([&] { ++dropped; });
    Run(0.05);
    // Back before the main screen's show ended: that show never ends.
    UIManager::ShowScreen(*upgrades, {}, {}, {}, [&] { ++shown; });
    Settle();
    EXPECT_EQ(dropped, 0);
    // The second show of the upgrade screen interrupts its own hide, yet its completion still
    // runs, once.
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(Hidden(mainScreen));
}

TEST(ElementStateTest, BuildersChainAndAMissingStateReadsAsShow) {
    UIManager::ElementState state;
    EXPECT_EQ(state.ShowType, EnTypeShow::SHOW);
    EXPECT_EQ(state.ColorElement, (engine::Color{1, 1, 1, 1}));
    // Each builder returns the object itself, not a copy, so the chain changes the state it began
    // with; the address check below proves it.
    UIManager::ElementState& same =
        state.SetShow(EnTypeShow::CUSTOM).SetColor({0.5f, 0.5f, 0.5f, 1.0f}).SetSprite("coin");
    EXPECT_EQ(&same, &state);
    EXPECT_EQ(state.ShowType, EnTypeShow::CUSTOM);
    EXPECT_EQ(state.SpriteElement, "coin");
    // A null state reads as SHOW here, although the broadcasts pass the null on and leave its
    // meaning to the subscriber.
    EXPECT_EQ(UIManager::ElementState::ShowOf(nullptr), EnTypeShow::SHOW);
    // These pin the numeric values, so reordering the enumerators would fail here.
    EXPECT_EQ(static_cast<int>(UIManager::EnTypeUI::NOTIFICATION), 2);
    EXPECT_EQ(static_cast<int>(EnTypeShow::CUSTOM), 2);
}

}  // namespace
}  // namespace Korvel::UI::test
