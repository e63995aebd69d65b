// Pointer routing: window pixels to the top-most widget under them, clicks
// only for a release over the pressed widget without a drag, drags past the
// threshold, pointers on empty space to the play area, and the raycast
// answering as a plain walk of the tree does.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using namespace uitest;

// Drives pointer events through EventSystem in window pixels and compares what widgets and the
// play area receive with what they should. A press picks its receiver by raycast, and that
// receiver keeps the pointer until release, wherever it moves; a press that hits no widget goes to
// the play area. PointerLog records call names and event data in step, so the same index in both
// belongs to one call. The final test pits the raycast against a simple recursive walk while a
// random tree keeps changing.
constexpr glm::vec2 kCentre{540, 960};  // window pixels at the reference size

class EventSystemTest : public ::testing::Test {
protected:
    // SetUp runs after the members are built, so the play area exists by now. It is registered
    // anew for the world of each test.
    void SetUp() override { EventSystem::SetPlayArea(&playArea); }

    World world;
    GameObject& canvas = MakeCanvas();
    // The play area is an object outside the canvas, so a raycast does not find it; it hears only
    // what EventSystem hands it.
    PointerLog& playArea = GameObject::Create("play area").AddComponent<PointerLog>();
};

TEST_F(EventSystemTest, TheTopMostOfOverlappingButtonsTakesTheClick) {
    int first = 0, second = 0;
    MakeButton(canvas, {0.5f, 0.5f}, {300, 300}, first);
    MakeButton(canvas, {0.5f, 0.5f}, {200, 200}, second);  // later sibling: drawn over the first
    Tap(world, kCentre);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // 120 units right of centre is inside the first button, which reaches 150, and outside the
    // second, which reaches 100.
    Tap(world, kCentre + glm::vec2(120, 0));  // only the first reaches out here
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(playArea.calls.empty());
}

TEST_F(EventSystemTest, ACanvasWithAHigherSortingOrderIsOnTop) {
    int popup = 0, hud = 0, base = 0;
    // The fixture's canvas came first, then this one, then the hud, so neither first nor last made
    // would explain the popup winning.
    GameObject& popupCanvas = MakeCanvas(5, "popups");  // made first, but sorted above
    MakeButton(popupCanvas, {0.5f, 0.5f}, {200, 200}, popup);
    GameObject& hudCanvas = MakeCanvas(1, "hud");
    MakeButton(hudCanvas, {0.5f, 0.5f}, {200, 200}, hud);
    MakeButton(canvas, {0.5f, 0.5f}, {200, 200}, base);
    Tap(world, kCentre);
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(hud, 0);
    EXPECT_EQ(EventSystem::Raycast(world, kCentre), &popupCanvas.transform().GetChild(0)->gameObject());

    // Hiding the top canvas hands the tap to the next sorting order, not to the canvas made first.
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
    // The release lands on empty space, yet the button still gets it, because the press decides
    // the receiver. That clears the pressed state without counting a click.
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
    // A move inside the threshold is not reported at all.
    EXPECT_EQ(log.calls, (Calls{"Down"}));
    Move(world, kCentre + glm::vec2(30, 0));
    Move(world, kCentre + glm::vec2(30, 20));
    Up(world, kCentre + glm::vec2(30, 20));
    // The move that crosses the threshold sends BeginDrag and Drag together. On release Up comes
    // before EndDrag, and no Click follows.
    EXPECT_EQ(log.calls, (Calls{"Down", "BeginDrag", "Drag", "Drag", "Up", "EndDrag"}));
    ASSERT_EQ(log.data.size(), 6u);
    // The first Drag's delta runs from the last move, 30 - 10 = 20, not from the press, which
    // would give 30.
    EXPECT_TRUE(Near(log.data[2].delta, {20, 0}));  // canvas units since the last move; y up
    EXPECT_TRUE(Near(log.data[3].delta, {0, -20}));
    EXPECT_TRUE(Near(log.data[3].pressPosition, {540, 960}));
    // The release pixel is (570, 980), and y flips to 1920 - 980 = 940.
    EXPECT_TRUE(Near(log.data[5].position, {570, 940}));

    // A press that stays within the threshold clicks.
    log.calls.clear();
    Down(world, kCentre);
    // The pointer is about 11.3 units from the press here, still a click, while 30 units above was
    // a drag.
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
    // Pixel y 1700 becomes 1920 - 1700 = 220 in canvas units.
    EXPECT_TRUE(Near(playArea.data[0].position, {100, 220}));

    playArea.calls.clear();
    Down(world, empty);
    Move(world, empty + glm::vec2(0, -50));
    Up(world, empty + glm::vec2(0, -50));
    EXPECT_EQ(playArea.calls, (Calls{"Down", "BeginDrag", "Drag", "Up", "EndDrag"}));

    // Released over a widget: no click for either.
    playArea.calls.clear();
    Down(world, empty);
    // There is no move in between, so despite the distance no drag begins: the release alone does
    // not start one.
    Up(world, kCentre);
    EXPECT_EQ(playArea.calls, (Calls{"Down", "Up"}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, AWidgetWithoutHandlerBlocksThePlayArea) {
    // The image has no pointer handler, but it is still hit, and the press is swallowed there
    // instead of going to the play area.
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
        // Each case has to undo its own change, since the same button serves them all; the tap
        // after the loop proves the last one was undone.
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
        // The full press and click reach the play area, so a hidden widget neither reacts nor
        // blocks.
        EXPECT_EQ(playArea.calls, (Calls{"Down", "Up", "Click"}));
        c.hide(false);
    }
    Tap(world, kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, WindowPixelsAreScaledToTheCanvas) {
    // Half the reference size gives scale 0.5, so pixel 45 is 90 units, inside the 100-unit
    // button, and pixel 55 is 110 units, past its right edge.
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
    // Both presses arrive in one frame with ids 1 and 2. The anchors put the centres at 0.25 *
    // 1080 = 270 and 0.75 * 1080 = 810.
    PointerFrame(world, {{1, PointerPhase::Down, {270, 960}}, {2, PointerPhase::Down, {810, 960}}});
    EXPECT_TRUE(a.Pressed());
    EXPECT_TRUE(b.Pressed());
    PointerFrame(world, {{2, PointerPhase::Up, {810, 960}}});
    EXPECT_EQ(right, 1);
    // Releasing pointer 2 must leave pointer 1's press alone, so press state is kept per pointer.
    EXPECT_TRUE(a.Pressed());
    // Pointer 1 pressed the left button, so a release over the right one clicks neither.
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
    // A second Down with no Up between: the button is let go first, then the new press goes to the
    // play area.
    Down(world, {100, 1700});
    EXPECT_FALSE(button.Pressed());
    EXPECT_EQ(playArea.calls, (Calls{"Down"}));

    Move(world, {100, 1600});
    Down(world, kCentre);
    // The third Down closes the play area's drag with Up and EndDrag, as a real release would, and
    // without a Click.
    EXPECT_EQ(playArea.calls, (Calls{"Down", "BeginDrag", "Drag", "Up", "EndDrag"}));
    Up(world, kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AHandlerDestroyedDuringThePressGetsNothingMore) {
    auto& panel = MakeRect(canvas, {0.5f, 0.5f}, {600, 600});
    panel.AddComponent<Image>();
    panel.AddComponent<PointerLog>();
    Down(world, kCentre);
    // The pressed object goes away in mid-press. The rest of the gesture has no receiver and must
    // not fall through to the play area.
    world.DestroyImmediate(panel);
    Move(world, kCentre + glm::vec2(100, 0));
    Up(world, kCentre + glm::vec2(100, 0));
    EXPECT_TRUE(playArea.calls.empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The raycast as a plain walk of every node, each frame handed down from its
// parent: what EventSystem::Raycast must answer.
void WalkForHit(GameObject& o, glm::vec2 point, const RectTransform::Frame& parentFrame, GameObject*& hit) {
    // Returning here skips the children as well as the object.
    if (!o.ActiveInHierarchy()) return;
    // A non-blocking group removes its whole subtree, while a disabled group has no effect.
    if (const auto* group = o.GetComponent<CanvasGroup>(); group && group->Enabled() && !group->blocksRaycasts) return;
    // The frame is worked out for objects without a RectTransform too, because their children
    // still need one to be placed in.
    const RectTransform::Frame frame = RectTransform::ChildFrame(o, parentFrame);
    // A later hit overwrites an earlier one. Parents are tested before children and siblings in
    // order, so the last hit is the one drawn on top.
    if (auto* g = o.GetComponent<Graphic>(); g && g->Enabled() && g->raycastTarget)
        if (o.GetComponent<RectTransform>() && frame.CanvasRect().Contains(point)) hit = &o;
    for (Transform* child : o.transform().Children()) WalkForHit(child->gameObject(), point, frame, hit);
}

GameObject* WalkedRaycast(World& world, glm::vec2 pixel) {
    GameObject* hit = nullptr;
    for (Canvas* canvas : Canvas::RootCanvases(world)) {
        GameObject& root = canvas->gameObject();
        // The walk starts at the canvas, so it would miss a pass-through group further up; this
        // asks the parents about it.
        if (const Transform* parent = root.transform().Parent();
            parent && !CanvasGroup::EffectiveBlocksRaycasts(parent->gameObject()))
            continue;
        GameObject* inCanvas = nullptr;
        const auto* rt = root.GetComponent<RectTransform>();
        // The pixel is converted per canvas, since each may have its own scale.
        WalkForHit(root, canvas->ScreenToCanvas(pixel), rt ? rt->ParentFrame() : RectTransform::Frame{}, inCanvas);
        // A canvas without a hit keeps the result of the ones before it. This relies on
        // RootCanvases listing them from bottom to top.
        if (inCanvas) hit = inCanvas;
    }
    return hit;
}

// Random trees of rectangles, images, grouping objects, opacity groups and
// nested canvases under two root canvases; after each of many random changes
// of what a raycast depends on (activity, targets, groups, components added
// and removed, objects made, moved, reparented and destroyed), the raycast
// answers as the plain walk does at random points.
TEST_F(EventSystemTest, RaycastsAnswerAsAWalkOfEveryNodeThroughRandomChanges) {
    // The fixed seed makes a failing step come back on every run of the same build.
    std::mt19937 rng(7);
    auto unit = [&] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng); };
    auto v2 = [&](float lo, float hi) { return glm::vec2(lo + unit() * (hi - lo), lo + unit() * (hi - lo)); };
    auto chance = [&](float p) { return unit() < p; };
    // The two roots stay at indexes 0 and 1 throughout, which below() relies on to leave them out.
    std::vector<GameObject*> all{&canvas, &MakeCanvas(3, "over")};
    auto pick = [&] { return all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(rng)]; };
    // Adds one random node under the parent. About 15% get no rectangle and so no image, and some
    // get a nested canvas, so the odd shapes of tree turn up as well.
    auto grow = [&](GameObject& parent) {
        GameObject& o = GameObject::Create("n", &parent.transform());
        if (chance(0.85f)) {
            auto& rt = o.AddComponent<RectTransform>();
            rt.Anchor(v2(0, 1), v2(50, 600), v2(-100, 100));
            if (chance(0.3f)) o.transform().SetLocalScale({v2(0.5f, 1.5f), 1.0f});
            if (chance(0.7f)) o.AddComponent<Image>().raycastTarget = chance(0.8f);
        }
        if (chance(0.15f)) o.AddComponent<CanvasGroup>().blocksRaycasts = chance(0.5f);
        if (chance(0.05f)) o.AddComponent<Canvas>();
        all.push_back(&o);
    };
    for (int i = 0; i < 80; ++i) grow(*pick());
    auto below = [&] {  // any node but the two roots
        return all[std::uniform_int_distribution<size_t>(2, all.size() - 1)(rng)];
    };
    // A change whose node lacks the component it needs does nothing; the step still compares the
    // answers.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"shown or hidden", [&] { below()->SetActive(chance(0.6f)); }},
        {"target switched",
         [&] {
             if (auto* g = below()->GetComponent<Graphic>()) g->raycastTarget = !g->raycastTarget;
         }},
        {"graphic enabled or not",
         [&] {
             if (auto* g = below()->GetComponent<Graphic>()) g->SetEnabled(!g->Enabled());
         }},
        {"group switched",
         [&] {
             if (auto* g = below()->GetComponent<CanvasGroup>()) g->blocksRaycasts = !g->blocksRaycasts;
         }},
        {"group added",
         [&] {
             if (GameObject* o = below(); !o->GetComponent<CanvasGroup>())
                 o->AddComponent<CanvasGroup>().blocksRaycasts = false;
         }},
        {"image added",
         [&] {
             // An image is added only where the walk could count it, on an object with a
             // rectangle, and only where there is no Graphic yet.
             if (GameObject* o = below(); o->GetComponent<RectTransform>() && !o->GetComponent<Graphic>())
                 o->AddComponent<Image>();
         }},
        {"image removed",
         [&] {
             if (auto* g = below()->GetComponent<Graphic>()) world.DestroyImmediate(*g);
         }},
        {"rectangle added",
         [&] {
             if (GameObject* o = below(); !o->GetComponent<RectTransform>())
                 o->AddComponent<RectTransform>().Anchor(v2(0, 1), v2(50, 600));
         }},
        {"moved", [&] { below()->transform().SetLocalPosition({v2(-300, 300), 0.0f}); }},
        {"scaled", [&] { below()->transform().SetLocalScale({v2(0.3f, 2.0f), 1.0f}); }},
        {"resized",
         [&] {
             if (auto* rt = below()->GetComponent<RectTransform>()) rt->SetSizeDelta(v2(20, 700));
         }},
        {"reparented",
         [&] {
             GameObject* o = below();
             GameObject* parent = pick();
             // An object cannot go under itself or its own descendant, which would close a loop in
             // the tree. The roots may be the new parent but are not moved.
             if (parent != o && !parent->transform().IsChildOf(&o->transform()))
                 o->transform().SetParent(&parent->transform(), chance(0.5f));
         }},
        {"made", [&] { grow(*pick()); }},
        {"destroyed",
         [&] {
             // With fewer than 40 nodes left nothing is destroyed, so the tree is not worn down
             // over the many steps.
             if (all.size() < 40) return;
             GameObject* o = below();
             // Forget the subtree first: once destroyed its objects are freed.
             std::erase_if(all, [o](const GameObject* g) {
                 // This reads the transforms of every listed object, so it has to run while they
                 // are all alive.
                 return g == o || g->transform().IsChildOf(&o->transform());
             });
             DestroyImmediate(*o);
         }},
    };
    int hits = 0;
    for (int step = 0; step < 1500; ++step) {
        const auto& change = changes[std::uniform_int_distribution<size_t>(0, std::size(changes) - 1)(rng)];
        // Step 0 compares the tree as first grown. A change is still drawn then, so its trace
        // names one that was not made.
        if (step > 0) change.second();
        SCOPED_TRACE(::testing::Message() << "step " << step << ": " << change.first);
        for (int i = 0; i < 8; ++i) {
            // v2(0, 1) picks a fraction on each axis, and the product spreads the points over the
            // whole window.
            const glm::vec2 pixel = v2(0, 1) * glm::vec2(1080, 1920);
            GameObject* expected = WalkedRaycast(world, pixel);
            // Stopping at the first mismatch leaves the trace naming the change just before it,
            // the likeliest cause.
            ASSERT_EQ(EventSystem::Raycast(world, pixel), expected);
            if (expected) ++hits;
        }
    }
    // Two null answers also agree, so a tree with nothing to hit would pass unnoticed. Of 1500 * 8
    // = 12000 casts, more than one in eight must hit.
    EXPECT_GT(hits, 1500) << "the casts should often hit something";
}

}  // namespace
}  // namespace engine
