// The carousel in a bare World: the per-frame row (window upkeep, clamp,
// inertia, snap, centre), the start index placed and centred at once, the
// scrollbar's one mapping both ways and the page dots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "ui/FastScroll.h"
#include "ui/HorizontalScroll.h"
#include "ui/ViewPointsScroll.h"

namespace Korvel::UI::test {
namespace {

// Drives the carousel in a world without a real screen, by setting its drag input or start index,
// stepping frames and reading where the elements stand. An element has a place in the row, its
// index in CreatedElements, and a label, the list item it shows; the two differ once a short row
// scrolls over a longer list. Later tests hang a scrollbar and page dots on the same carousel and
// check that they follow its centre element, and that the bar moves the row while it is held.
constexpr double Frame = 1.0 / 60.0;

// Elements named "item0", "item1", ... after the template that built them.
std::vector<HorizontalScroll::Template> Items(int count) {
    // The templates run later, inside ShowElements, so each lambda captures its own copy of i; a
    // reference to the loop variable would be dead by then.
    std::vector<HorizontalScroll::Template> items;
    for (int i = 0; i < count; ++i)
        items.push_back([i](engine::Transform& parent) -> engine::GameObject& {
            engine::GameObject& o = engine::GameObject::Create("item" + std::to_string(i), &parent);
            o.AddComponent<engine::RectTransform>().SetSizeDelta({500, 500});
            return o;
        });
    return items;
}

class HorizontalScrollTest : public ::testing::Test {
protected:
    HorizontalScrollTest() {
        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& panel = engine::GameObject::Create("Carousel", &canvas.transform());
        panel.AddComponent<engine::RectTransform>().Stretch();
        panel.AddComponent<engine::Image>();
        scroll = &panel.AddComponent<HorizontalScroll>();
        // Not zero, so that a position worked out without the offset fails: the centre slot is at
        // x = 40.
        scroll->offset = {40.0f, 10.0f};
        // Keeps every centre event in order, so tests can also catch one that is fired twice.
        scroll->OnChangeCenterElement += [this](int index) { centres.push_back(index); };
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(Frame);
    }
    // k is the place in the row, not the item's label.
    float X(size_t k) const { return scroll->CreatedElements[k]->transform().LocalPosition().x; }
    // The slot of element k in a row whose first element stands s slots off the centre.
    float Slot(float s) const { return scroll->offset.x + scroll->spaceDistance * s; }
    std::vector<int> Labels() const { return scroll->indexesElements; }
    // The label of the element standing in the centre slot, or -1.
    int Centred() const {
        // The comparison is exact, so a row still gliding between slots gives -1. Use it once the
        // row has been placed or has settled.
        for (size_t k = 0; k < scroll->CreatedElements.size(); ++k)
            if (X(k) == scroll->offset.x) return scroll->indexesElements[k];
        return -1;
    }

    engine::World world;
    HorizontalScroll* scroll = nullptr;
    std::vector<int> centres;
};

TEST_F(HorizontalScrollTest, AFullRowNeverMovesAndTheFirstElementIsCentred) {
    // Four elements for four items: there is nothing to fetch, so 120 frames must leave labels and
    // positions alone and fire no second centre event.
    scroll->ShowElements<engine::RectTransform>(Items(4), 0);
    EXPECT_EQ(scroll->CountElements(), 4);
    EXPECT_EQ(Labels(), (std::vector<int>{0, 1, 2, 3}));
    Run(120);
    EXPECT_EQ(Labels(), (std::vector<int>{0, 1, 2, 3}));
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(X(k), Slot(static_cast<float>(k)));
    EXPECT_EQ(scroll->CreatedElements[0]->transform().LocalPosition().y, scroll->offset.y);
    EXPECT_FLOAT_EQ(scroll->CreatedElements[0]->transform().LocalScale().x, scroll->maxScale);
    EXPECT_FLOAT_EQ(scroll->CreatedElements[1]->transform().LocalScale().x, scroll->minScale);
    EXPECT_EQ(centres, (std::vector<int>{0}));
}

TEST_F(HorizontalScrollTest, ASwipePastTheFirstElementStopsItExactlyInTheCentre) {
    scroll->ShowElements<engine::RectTransform>(Items(3), 1);
    ASSERT_EQ(Centred(), 1);
    // One frame with this input would carry the row far to the right. The clamp has to move all
    // the elements back together, so the third one ends exactly two slots from the first.
    scroll->DragInput = 2000.0f;  // far past the first element's slot
    Run(1);
    EXPECT_EQ(X(0), scroll->offset.x);
    EXPECT_EQ(X(2), Slot(2));
    EXPECT_EQ(scroll->IndexCenterElement(), 0);
    Run(60);
    EXPECT_EQ(X(0), scroll->offset.x) << "no glide: the row already sits on a slot";
}

TEST_F(HorizontalScrollTest, ASlowSwipeSnapsAtOnceAndTheGlideFollowsRealTime) {
    scroll->ShowElements<engine::RectTransform>(Items(3), 0);
    scroll->DragInput = -200.0f;
    Run(1);
    // After one frame the swipe must still be running; otherwise the slow input set next would not
    // show the change from inertia to snapping.
    ASSERT_NE(scroll->DragInput, 0.0f);
    // Below minInput: stopped and gliding in the same frame.
    scroll->DragInput = -0.5f;
    // The slow input still moves the row by its half unit in the coming frame, before the snap, so
    // the glide starts from there.
    const float before = X(0) - 0.5f;
    engine::Time::SetTimeScale(0.0f);
    Run(1);
    EXPECT_EQ(scroll->DragInput, 0.0f);
    // nearbyint rounds to the nearest whole slot, and exact halves to the even one under the
    // default rounding mode.
    const float target = Slot(std::nearbyint((before - scroll->offset.x) / scroll->spaceDistance));
    // One frame covers 5/60, a twelfth, of the distance left. The time scale is 0 here, so a glide
    // on game time would not move at all.
    EXPECT_FLOAT_EQ(X(0), before + (target - before) * 5.0f * static_cast<float>(Frame));
    // Three seconds of frames: with a twelfth of the distance going each time, what is left is far
    // below the tolerance.
    Run(180);
    EXPECT_NEAR(X(0), target, 0.5f) << "the glide runs while the game is paused";
}

TEST_F(HorizontalScrollTest, HalfWayBetweenSlotsSnapsToTheEvenOne) {
    struct Case {
        float firstSlot;  // where the first element stands, in slots off the centre
        float snapsTo;
    };
    // -0.5 goes to 0 while -1.5 and -2.5 both go to -2, so halves do not all round the same way.
    // -1.4 is no tie and goes to the nearer -1.
    for (const Case c : {Case{-0.5f, 0.0f}, Case{-1.5f, -2.0f}, Case{-2.5f, -2.0f}, Case{-1.4f, -1.0f}}) {
        scroll->ShowElements<engine::RectTransform>(Items(5), 0);
        // The whole row is shifted by hand with no drag input, so the snap alone decides where it
        // comes to rest.
        for (size_t k = 0; k < 5; ++k) {
            glm::vec3 p = scroll->CreatedElements[k]->transform().LocalPosition();
            p.x = Slot(c.firstSlot + static_cast<float>(k));
            scroll->CreatedElements[k]->transform().SetLocalPosition(p);
        }
        Run(600);
        EXPECT_NEAR(X(0), Slot(c.snapsTo), 0.01f) << c.firstSlot;
    }
}

TEST_F(HorizontalScrollTest, TheStartIndexIsCentredInTheSameCall) {
    // A full row (every item created) and windows of four elements over
    // lists of six and ten: every index, the two ends included.
    for (const int count : {4, 6, 10}) {
        for (int index = 0; index < count; ++index) {
            // Shown afresh for every index, so no case starts from the labels or positions the
            // previous one left.
            scroll->ShowElements<engine::RectTransform>(Items(4), 0);
            // The list grows but the row keeps its four elements, which then have to be relabelled
            // to reach the later items.
            if (count > 4) scroll->SetCountElements(count);  // a window over a longer list
            // Drops the events from setting up the row, so the one expected below comes from
            // SetStartIndexElement.
            centres.clear();
            scroll->SetStartIndexElement(index);
            EXPECT_EQ(Centred(), index) << count << " " << index;
            EXPECT_EQ(scroll->IndexCenterElement(), index);
            EXPECT_EQ(centres, (std::vector<int>{index}));
            // Consecutive labels inside the list.
            const std::vector<int> labels = Labels();
            for (size_t k = 0; k < labels.size(); ++k) {
                EXPECT_GE(labels[k], 0);
                EXPECT_LT(labels[k], count);
                if (k > 0) {
                    EXPECT_EQ(labels[k], labels[k - 1] + 1);
                }
            }
            if (count == 4) {
                EXPECT_EQ(labels, (std::vector<int>{0, 1, 2, 3})) << "a full row keeps its labels";
            }
            Run(1);
            EXPECT_EQ(scroll->IndexCenterElement(), index) << count << " " << index;
            // Still one entry: the regular frame must come to the same centre and not announce it
            // again.
            EXPECT_EQ(centres, (std::vector<int>{index})) << "the next frame agrees";
        }
    }
}

TEST_F(HorizontalScrollTest, AWindowOverALongListRelabelsAsItScrolls) {
    scroll->ShowElements<engine::RectTransform>(Items(4), 0);
    scroll->SetCountElements(10);
    scroll->SetStartIndexElement(5);
    // Swipe left element by element: the row fetches items from the right.
    for (int i = 0; i < 3; ++i) {
        // One push to the left, then four seconds for the inertia to fade and the row to settle
        // before the next.
        scroll->DragInput = -60.0f;
        Run(240);
    }
    EXPECT_GT(scroll->IndexCenterElement(), 5);
    EXPECT_EQ(Centred(), scroll->IndexCenterElement()) << "settled on a slot";
    EXPECT_LE(Labels().back(), 9);
    // Four consecutive labels span three, so the window has moved as a whole without gaps or
    // repeats.
    EXPECT_EQ(Labels().back() - Labels().front(), 3);
}

TEST_F(HorizontalScrollTest, ADragMovesTheRowBySwipeSpeedTimesTheScreenShare) {
    scroll->ShowElements<engine::RectTransform>(Items(3), 0);
    engine::PointerEventData drag;
    // With a tenth of the screen width, the expected -83 corresponds to a swipe speed of 830; the
    // sign keeps the direction of the finger.
    drag.delta = {-108.0f, 0.0f};  // a tenth of the headless screen
    scroll->OnDrag(drag);
    EXPECT_FLOAT_EQ(scroll->DragInput, -83.0f);
}

class FastScrollTest : public HorizontalScrollTest {
protected:
    FastScrollTest() {
        engine::GameObject& barObject = engine::GameObject::Create("Scrollbar", &scroll->transform());
        barObject.AddComponent<engine::RectTransform>().Anchor({0.5f, 0.0f}, {1000, 40}, {0, 100});
        barObject.AddComponent<engine::Image>();
        bar = &barObject.AddComponent<engine::Scrollbar>();
        fast = &barObject.AddComponent<FastScroll>();
        fast->scroll = scroll;
    }
    // A tap on the bar at `value`'s thumb centre: down and up without moving.
    void TapThumb() {
        // The thumb's centre runs from half a thumb inside the left end to half a thumb inside the
        // right. On a bar 1000 wide with a thumb of 0.2, values 0, 0.5 and 1 give 100, 500 and 900
        // from the left edge.
        const engine::Rect rect = bar->gameObject().GetComponent<engine::RectTransform>()->CanvasRect();
        const float travel = rect.size.x * (1.0f - bar->handleSize);
        engine::PointerEventData at;
        at.position = {rect.min.x + rect.size.x * bar->handleSize * 0.5f + travel * bar->Value(), rect.Center().y};
        bar->OnPointerDown(at);
        bar->OnPointerUp(at);
    }
    engine::Scrollbar* bar = nullptr;
    FastScroll* fast = nullptr;
};

TEST_F(FastScrollTest, OneMappingBothWays) {
    for (const int count : {2, 3, 5, 8}) {
        for (int index = 0; index < count; ++index) {
            // Every index must survive the trip to a bar value and back; a rounding slip would
            // make a mere tap change the element.
            EXPECT_EQ(FastScroll::IndexOf(FastScroll::ValueOf(index, count), count), index) << count;
        }
    }
    EXPECT_EQ(FastScroll::ValueOf(0, 1), 0.0f) << "a single item stands at the start";
    EXPECT_EQ(FastScroll::IndexOf(0.8f, 1), 0);
    // A value beyond the bar's end is held to the last index.
    EXPECT_EQ(FastScroll::IndexOf(1.7f, 5), 4);
}

TEST_F(FastScrollTest, TappingTheThumbKeepsTheCentreElement) {
    scroll->ShowElements<engine::RectTransform>(Items(5), 0);
    Run(1);
    for (const int index : {0, 1, 3, 4}) {
        scroll->SetStartIndexElement(index);
        // Placing the row has already moved the bar, with no frame in between, so the tap below
        // starts from the matching value.
        EXPECT_FLOAT_EQ(bar->Value(), FastScroll::ValueOf(index, 5));
        TapThumb();
        EXPECT_EQ(scroll->IndexCenterElement(), index);
        EXPECT_FALSE(fast->isDrag);
        Run(30);
        EXPECT_EQ(Centred(), index);
    }
}

TEST_F(FastScrollTest, DraggingTheBarJumpsTheRowOnlyWhileHeld) {
    scroll->ShowElements<engine::RectTransform>(Items(5), 0);
    Run(1);
    // Without a press this is a plain value change: were it followed, the row would jump to
    // element 4.
    bar->SetValue(1.0f);  // not held: the row stays
    EXPECT_EQ(scroll->IndexCenterElement(), 0);
    bar->onPointerDown.Invoke();
    EXPECT_TRUE(fast->isDrag);
    // Halfway along a list of five is element 2, and the row must be centred on it before any
    // frame runs.
    bar->SetValue(0.5f);
    EXPECT_EQ(scroll->IndexCenterElement(), 2);
    EXPECT_EQ(Centred(), 2);
    bar->onPointerUp.Invoke();
    EXPECT_FALSE(fast->isDrag);
}

TEST_F(FastScrollTest, ASingleElementPutsTheBarAtTheStart) {
    // Moved off the start first, so the 0 read below shows that the carousel really set the bar.
    bar->SetValueWithoutNotify(0.7f);
    scroll->ShowElements<engine::RectTransform>(Items(1), 0);
    Run(1);
    EXPECT_EQ(bar->Value(), 0.0f);
    TapThumb();
    EXPECT_EQ(scroll->IndexCenterElement(), 0);
}

TEST_F(HorizontalScrollTest, PageDotsFollowTheCountAndLightTheCentre) {
    engine::GameObject& dotsObject = engine::GameObject::Create("Dots", &scroll->transform());
    auto& dots = dotsObject.AddComponent<ViewPointsScroll>();
    dots.scroll = scroll;
    dots.pointViewPrefab = [](engine::Transform& parent) -> engine::GameObject& {
        engine::GameObject& dot = engine::GameObject::Create("dot", &parent);
        // The lit mark has to be the dot's first child, since the check below reads the first
        // child's active flag.
        engine::GameObject::Create("lit", &dot.transform());
        return dot;
    };
    scroll->ShowElements<engine::RectTransform>(Items(3), 0);
    Run(1);
    auto lit = [&] {
        std::vector<bool> on;
        for (const engine::Transform* dot : dotsObject.transform().Children())
            on.push_back(dot->Children().front()->gameObject().ActiveSelf());
        return on;
    };
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false}));
    // The dots must change within this call, as no frame is run before they are read.
    scroll->SetStartIndexElement(2);
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, true}));
    // Going from three items to five has to add dots and light the last one in the same call.
    scroll->ShowElements<engine::RectTransform>(Items(5), 4);
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, false, false, true}));
}

}  // namespace
}  // namespace Korvel::UI::test
