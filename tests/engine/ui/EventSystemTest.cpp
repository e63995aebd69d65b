// Pointer routing: window pixels to the top-most widget under them, clicks
// only for a release over the pressed widget without a drag, drags past the
// threshold, and pointers on empty space to the play area.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using namespace uitest;

constexpr glm::vec2 kCentre{540, 960};  // window pixels at the reference size

class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override { EventSystem::SetPlayArea(&playArea); }

    World world;
    GameObject& canvas = MakeCanvas();
    PointerLog& playArea = GameObject::Create("play area").AddComponent<PointerLog>();
};

TEST_F(EventSystemTest, TheTopMostOfOverlappingButtonsTakesTheClick) {
    int first = 0, second = 0;
    MakeButton(canvas, {0.5f, 0.5f}, {300, 300}, first);
    MakeButton(canvas, {0.5f, 0.5f}, {200, 200}, second);  // later sibling: drawn over the first
    Tap(world, kCentre);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    Tap(world, kCentre + glm::vec2(120, 0));  // only the first reaches out here
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(playArea.calls.empty());
}

TEST_F(EventSystemTest, ACanvasWithAHigherSortingOrderIsOnTop) {
    int popup = 0, hud = 0, base = 0;
    GameObject& popupCanvas = MakeCanvas(5, "popups");  // made first, but sorted above
    MakeButton(popupCanvas, {0.5f, 0.5f}, {200, 200}, popup);
    GameObject& hudCanvas = MakeCanvas(1, "hud");
    MakeButton(hudCanvas, {0.5f, 0.5f}, {200, 200}, hud);
    MakeButton(canvas, {0.5f, 0.5f}, {200, 200}, base);
    Tap(world, kCentre);
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(hud, 0);
    EXPECT_EQ(EventSystem::Raycast(world, kCentre), &popupCanvas.transform().GetChild(0)->gameObject());

    popupCanvas.SetActive(false);
    Tap(world, kCentre);
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(hud, 1);
    EXPECT_EQ(base, 0);
}

TEST_F(EventSystemTest, PressTintsTheButtonAndReleaseOutsideIsNoClick) {
    int clicks = 0;
    Button& button = MakeButton(canvas, {0.5f, 0.5f}, {200, 100}, clicks);
    Down(world, kCentre);
    EXPECT_TRUE(button.Pressed());
    EXPECT_EQ(button.CurrentTint(), button.pressedTint);
    Move(world, kCentre + glm::vec2(4, 0));  // within the drag threshold
    EXPECT_TRUE(button.Pressed());
    Up(world, kCentre + glm::vec2(0, 300));
    EXPECT_FALSE(button.Pressed());
    EXPECT_EQ(button.CurrentTint(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(playArea.calls.empty());  // the press belonged to the button
}

TEST_F(EventSystemTest, DragPastTheThresholdIsADragAndNoClick) {
    auto& panel = MakeRect(canvas, {0.5f, 0.5f}, {600, 600});
    panel.AddComponent<Image>();
    auto& log = panel.AddComponent<PointerLog>();

    Down(world, kCentre);
    Move(world, kCentre + glm::vec2(10, 0));  // 10 units: still a press
    EXPECT_EQ(log.calls, (Calls{"Down"}));
    Move(world, kCentre + glm::vec2(30, 0));
    Move(world, kCentre + glm::vec2(30, 20));
    Up(world, kCentre + glm::vec2(30, 20));
    EXPECT_EQ(log.calls, (Calls{"Down", "BeginDrag", "Drag", "Drag", "Up", "EndDrag"}));
    ASSERT_EQ(log.data.size(), 6u);
    EXPECT_TRUE(Near(log.data[2].delta, {20, 0}));  // canvas units since the last move; y up
    EXPECT_TRUE(Near(log.data[3].delta, {0, -20}));
    EXPECT_TRUE(Near(log.data[3].pressPosition, {540, 960}));
    EXPECT_TRUE(Near(log.data[5].position, {570, 940}));

    // A press that stays within the threshold clicks.
    log.calls.clear();
    Down(world, kCentre);
    Move(world, kCentre + glm::vec2(8, 8));
    Up(world, kCentre + glm::vec2(8, 8));
    EXPECT_EQ(log.calls, (Calls{"Down", "Up", "Click"}));
}

TEST_F(EventSystemTest, EmptySpaceGoesToThePlayArea) {
    int clicks = 0;
    MakeButton(canvas, {0.5f, 0.5f}, {200, 100}, clicks);
    const glm::vec2 empty{100, 1700};
    Tap(world, empty);
    EXPECT_EQ(playArea.calls, (Calls{"Down", "Up", "Click"}));
    EXPECT_TRUE(Near(playArea.data[0].position, {100, 220}));

    playArea.calls.clear();
    Down(world, empty);
    Move(world, empty + glm::vec2(0, -50));
    Up(world, empty + glm::vec2(0, -50));
    EXPECT_EQ(playArea.calls, (Calls{"Down", "BeginDrag", "Drag", "Up", "EndDrag"}));

    // Released over a widget: no click for either.
    playArea.calls.clear();
    Down(world, empty);
    Up(world, kCentre);
    EXPECT_EQ(playArea.calls, (Calls{"Down", "Up"}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, AWidgetWithoutHandlerBlocksThePlayArea) {
    MakeImage(canvas, {0.5f, 0.5f}, {400, 400});  // a panel's background
    Tap(world, kCentre);
    EXPECT_TRUE(playArea.calls.empty());

    // Not a raycast target: pointers pass.
    canvas.transform().GetChild(0)->gameObject().GetComponent<Image>()->raycastTarget = false;
    Tap(world, kCentre);
    EXPECT_EQ(playArea.calls, (Calls{"Down", "Up", "Click"}));
}

TEST_F(EventSystemTest, InactiveOrDisabledWidgetsAreNotHit) {
    int clicks = 0;
    Button& button = MakeButton(canvas, {0.5f, 0.5f}, {200, 100}, clicks);
    struct Case {
        const char* name;
        std::function<void(bool)> hide;  // true hides, false restores
    };
    const Case cases[] = {
        {"object inactive", [&](bool h) { button.gameObject().SetActive(!h); }},
        {"canvas inactive", [&](bool h) { canvas.SetActive(!h); }},
        {"image disabled", [&](bool h) { button.gameObject().GetComponent<Image>()->SetEnabled(!h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playArea.calls.clear();
        c.hide(true);
        Tap(world, kCentre);
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(playArea.calls, (Calls{"Down", "Up", "Click"}));
        c.hide(false);
    }
    Tap(world, kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, WindowPixelsAreScaledToTheCanvas) {
    Canvas::SetScreenSize({540, 960});
    int corner = 0;
    MakeButton(canvas, {0, 1}, {100, 100}, corner);  // top-left, 50 pixels square at this size
    Tap(world, {45, 45});
    EXPECT_EQ(corner, 1);
    Tap(world, {55, 20});
    EXPECT_EQ(corner, 1);
    EXPECT_EQ(playArea.calls, (Calls{"Down", "Up", "Click"}));
}

TEST_F(EventSystemTest, TwoPointersPressTwoButtonsAtOnce) {
    int left = 0, right = 0;
    Button& a = MakeButton(canvas, {0.25f, 0.5f}, {200, 200}, left);
    Button& b = MakeButton(canvas, {0.75f, 0.5f}, {200, 200}, right);
    PointerFrame(world, {{1, PointerPhase::Down, {270, 960}}, {2, PointerPhase::Down, {810, 960}}});
    EXPECT_TRUE(a.Pressed());
    EXPECT_TRUE(b.Pressed());
    PointerFrame(world, {{2, PointerPhase::Up, {810, 960}}});
    EXPECT_EQ(right, 1);
    EXPECT_TRUE(a.Pressed());
    PointerFrame(world, {{1, PointerPhase::Up, {810, 960}}});  // slid onto the other button
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 1);
    EXPECT_FALSE(a.Pressed());
}

TEST_F(EventSystemTest, APressWhoseReleaseWasLostEndsAtTheNextPress) {
    // The window lost the button-up (released outside it): the next press of
    // the same pointer must not leave the old widget held or dragging.
    int clicks = 0;
    Button& button = MakeButton(canvas, {0.5f, 0.5f}, {200, 100}, clicks);
    Down(world, kCentre);
    Down(world, {100, 1700});
    EXPECT_FALSE(button.Pressed());
    EXPECT_EQ(playArea.calls, (Calls{"Down"}));

    Move(world, {100, 1600});
    Down(world, kCentre);
    EXPECT_EQ(playArea.calls, (Calls{"Down", "BeginDrag", "Drag", "Up", "EndDrag"}));
    Up(world, kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AHandlerDestroyedDuringThePressGetsNothingMore) {
    auto& panel = MakeRect(canvas, {0.5f, 0.5f}, {600, 600});
    panel.AddComponent<Image>();
    panel.AddComponent<PointerLog>();
    Down(world, kCentre);
    world.DestroyImmediate(panel);
    Move(world, kCentre + glm::vec2(100, 0));
    Up(world, kCentre + glm::vec2(100, 0));
    EXPECT_TRUE(playArea.calls.empty());
}

}  // namespace
}  // namespace engine
