// Rectangle layout on a canvas at the reference resolution: anchors at a point
// and stretched, pivots, nesting, scale about the pivot, and moving an element
// to a canvas point.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "engine/scene/SceneLoad.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeRect;
using uitest::Near;
using uitest::RectOf;

// Checks where rectangles land on the canvas, first against hand-computed numbers and then against
// a fresh walk of a randomly changing tree. The fixture gives each test a new world and canvas; a
// test hangs rectangles below that canvas, changes their layout or transform values and reads the
// result back in canvas units, with y growing upwards. The random test compares the rectangles'
// own answers with frames passed down from the root. The last test watches the structure counter,
// and its cases share objects, so they have to run in the order listed.
class RectTransformTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the world exists before MakeCanvas()
    // creates its object.
    World world;
    GameObject& canvas = MakeCanvas();
};

struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    glm::vec2 min, size;  // expected canvas rectangle
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheCanvasRectangle) {
    // The size is the anchor span times the parent's size, plus sizeDelta; the pivot lies at its
    // share of that span, plus anchoredPosition. For the stretched case with a smaller size that
    // gives 1080 - 40 = 1040 by 1920 - 100 = 1820, with the pivot at (540, 970), so min is (540 -
    // 520, 970 - 910) = (20, 60).
    const LayoutCase cases[] = {
        {"point at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {490, 910}, {100, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {200, 50}, {10, 20}, {10, 20}, {200, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {200, 50}, {-10, -20}, {870, 1850}, {200, 50}},
        {"pivot away from the anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 60}, {0, 0}, {540, 900}, {100, 60}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}},
        {"stretched with a smaller size", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -100}, {0, 10}, {20, 60}, {1040, 1820}},
        {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {-40, 150}, {0, 0}, {20, 1770}, {1040, 150}},
    };
    // Rectangles from earlier cases stay on the canvas as siblings; the expected values do not
    // allow for them, since a rectangle is placed from its parent alone.
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& rt = GameObject::Create(c.name, &canvas.transform()).AddComponent<RectTransform>();
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchoredPosition);
        const Rect r = rt.CanvasRect();
        EXPECT_TRUE(Near(r.min, c.min));
        EXPECT_TRUE(Near(r.size, c.size));
        // The canvas position is the pivot's point, not a corner or the centre: the top bar with
        // pivot (0.5, 1) gives (20 + 520, 1770 + 150) = (540, 1920).
        EXPECT_TRUE(Near(rt.CanvasPosition(), c.min + c.size * c.pivot));
    }
}

TEST_F(RectTransformTest, AnchoredPositionIsTheTransformsLocalPosition) {
    GameObject& o = MakeRect(canvas, {0.5f, 0.5f}, {100, 100});
    auto& rt = RectOf(o);
    // Written through the transform and read back through the rectangle. The pivot goes to (540 +
    // 30, 960 - 40) = (570, 920), and half of 100 off each axis gives the corner (520, 870).
    o.transform().SetLocalPosition({30, -40, 7});
    EXPECT_TRUE(Near(rt.AnchoredPosition(), {30, -40}));
    EXPECT_TRUE(Near(rt.CanvasRect().min, {520, 870}));
    rt.SetAnchoredPosition({1, 2});
    EXPECT_EQ(o.transform().LocalPosition(), glm::vec3(1, 2, 7));  // depth is left alone
}

TEST_F(RectTransformTest, StretchWithInsetsKeepsThemFromEachEdge) {
    auto& rt = RectOf(MakeRect(canvas, {0.5f, 0.5f}, {1, 1}));
    // The first pair insets the left and bottom edges, the second the right and top. The centred
    // anchors and the 1 by 1 size from creation must leave no trace in the result.
    rt.Stretch({10, 20}, {30, 40});
    EXPECT_TRUE(Near(rt.CanvasRect().min, {10, 20}));
    EXPECT_TRUE(Near(rt.CanvasRect().Max(), {1080 - 30, 1920 - 40}));
}

TEST_F(RectTransformTest, NestedRectanglesLayOutInTheirParent) {
    GameObject& panel = MakeRect(canvas, {0.5f, 0.5f}, {400, 300}, {100, 0});
    // The expected corner shows that MakeRect puts the pivot at the anchor: the panel's top right
    // is (840, 1110), the offset makes it (830, 1100), and the full 50, not half of it, comes off
    // to give (780, 1050).
    auto& corner = RectOf(MakeRect(panel, {1, 1}, {50, 50}, {-10, -10}));
    auto& fill = RectOf(MakeRect(panel, {0.5f, 0.5f}, {1, 1}));
    fill.Stretch({20, 20}, {20, 20});

    EXPECT_TRUE(Near(RectOf(panel).CanvasRect().min, {440, 810}));
    EXPECT_TRUE(Near(corner.CanvasRect().min, {780, 1050}));
    EXPECT_TRUE(Near(fill.CanvasRect().min, {460, 830}));
    EXPECT_TRUE(Near(fill.CanvasRect().size, {360, 260}));

    // Moving the parent carries the children.
    RectOf(panel).SetAnchoredPosition({0, 100});
    // The corner was already read before the move, so an answer kept from then would fail here.
    // The panel moved by (-100, 100), and the corner by the same.
    EXPECT_TRUE(Near(corner.CanvasRect().min, {680, 1150}));
}

TEST_F(RectTransformTest, ScaleResizesAboutThePivot) {
    struct Case {
        glm::vec2 pivot, scale, min, size;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {490, 935}, {100, 50}},
        {{0, 0}, {0.5f, 2}, {540, 960}, {100, 200}},
        {{1, 1}, {2, 2}, {140, 760}, {400, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << "," << c.pivot.y);
        GameObject& o = MakeRect(canvas, {0.5f, 0.5f}, {200, 100});
        auto& rt = RectOf(o);
        // The anchored position is zero and both anchors are at the centre, so the pivot stays at
        // (540, 960) whichever pivot is set; only the rectangle around it shifts.
        rt.SetPivot(c.pivot);
        o.transform().SetLocalScale({c.scale.x, c.scale.y, 1});
        EXPECT_TRUE(Near(rt.CanvasRect().min, c.min));
        EXPECT_TRUE(Near(rt.CanvasRect().size, c.size));
        EXPECT_TRUE(Near(rt.CanvasPosition(), {540, 960}));  // the pivot does not move
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsScale) {
    // A window popping in at half size: its contents shrink with it, towards its pivot.
    GameObject& window = MakeRect(canvas, {0.5f, 0.5f}, {400, 300});
    window.transform().SetLocalScale({0.5f, 0.5f, 1});
    auto& corner = RectOf(MakeRect(window, {1, 1}, {50, 50}, {-10, -10}));
    auto& centre = RectOf(MakeRect(window, {0.5f, 0.5f}, {100, 40}));

    EXPECT_TRUE(Near(RectOf(window).CanvasRect().min, {440, 885}));
    // The parent's scale applies to the offset as well as the size: the window's top right is
    // (640, 1035), the offset of -10 counts as -5, and the 50 by 50 corner takes 25, giving (610,
    // 1005).
    EXPECT_TRUE(Near(corner.CanvasRect().min, {610, 1005}));
    EXPECT_TRUE(Near(corner.CanvasRect().size, {25, 25}));
    EXPECT_TRUE(Near(centre.CanvasRect().size, {50, 20}));
    EXPECT_TRUE(Near(corner.CanvasScale(), {0.5f, 0.5f}));

    // Scales multiply down the tree: 0.5 from the window times 2 here is 1, so the corner is back
    // at its unscaled size.
    corner.transform().SetLocalScale({2, 2, 1});
    EXPECT_TRUE(Near(corner.CanvasRect().size, {50, 50}));
    EXPECT_TRUE(Near(corner.CanvasScale(), {1, 1}));
}

TEST_F(RectTransformTest, SetCanvasPositionPutsThePivotThere) {
    GameObject& plain = MakeRect(canvas, {0.5f, 0.5f}, {400, 300}, {100, 50});
    GameObject& scaled = MakeRect(canvas, {0.5f, 0.5f}, {400, 300}, {100, 50});
    scaled.transform().SetLocalScale({0.5f, 0.25f, 1});
    struct Case {
        const char* name;
        GameObject* parent;
        // How far the anchored position moves for one canvas unit, the inverse of the parent's
        // scale: 1 / 0.5 = 2 across and 1 / 0.25 = 4 up.
        glm::vec2 anchoredPerCanvasUnit;
    };
    for (const Case& c : {Case{"plain parent", &plain, {1, 1}}, Case{"scaled parent", &scaled, {2, 4}}}) {
        SCOPED_TRACE(c.name);
        auto& rt = RectOf(MakeRect(*c.parent, {0, 0}, {60, 60}, {5, 5}));
        // An off-centre pivot, so that placing the centre or a corner at the target instead would
        // fail.
        rt.SetPivot({0.25f, 0.75f});
        const glm::vec2 before = rt.AnchoredPosition();
        const glm::vec2 start = rt.CanvasPosition();
        rt.SetCanvasPosition({300, 400});
        EXPECT_TRUE(Near(rt.CanvasPosition(), {300, 400}));
        // Under the scaled parent the pivot starts at (542.5, 973.75), so the canvas move is
        // (-242.5, -573.75) and the anchored position has to change by (-485, -2295).
        EXPECT_TRUE(Near(rt.AnchoredPosition() - before, (glm::vec2(300, 400) - start) * c.anchoredPerCanvasUnit));
        EXPECT_TRUE(Near(rt.CanvasRect().min + rt.CanvasRect().size * rt.Pivot(), {300, 400}));
    }
}

// A random one of `from`'s components of type T, or nullptr.
template <typename T>
T* AnyOf(std::vector<GameObject*> from, std::mt19937& rng) {
    // The list is taken by value, so this filtering leaves the caller's list whole.
    std::erase_if(from, [](const GameObject* o) { return !o->GetComponent<T>(); });
    if (from.empty()) return nullptr;
    // The distribution's upper bound is inclusive, hence size - 1; an empty list has to return
    // first, as 0 - 1 would wrap round to a huge index.
    return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)]->GetComponent<T>();
}

// Each rectangle keeps its frame until the layout changes; the renderer and
// the raycast hand frames down the tree (ChildFrame) instead. After every one
// of many random changes of every kind that can move a rectangle, each node's
// kept answers must be exactly the ones a fresh walk down the tree computes,
// through grouping objects without a rectangle, nested canvases and scaled
// parents.
TEST_F(RectTransformTest, KeptFramesFollowEveryLayoutChange) {
    // A fixed seed, so a failing step comes up again on the next run.
    std::mt19937 rng(99);
    auto unit = [&] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng); };
    auto v2 = [&](float lo, float hi) { return glm::vec2(lo + unit() * (hi - lo), lo + unit() * (hi - lo)); };
    auto pick = [&](const std::vector<GameObject*>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng)];
    };
    auto randomise = [&](RectTransform& rt) {
        rt.SetAnchorMin(v2(0, 1));
        // Draws the maximum from what is left above the minimum, which keeps the anchors ordered
        // and within 0 to 1: a minimum of 0.4 and a draw of 0.5 give 0.4 + 0.5 * 0.6 = 0.7.
        rt.SetAnchorMax(rt.AnchorMin() + v2(0, 1) * (1.0f - rt.AnchorMin()));
        rt.SetPivot(v2(0, 1));
        rt.SetSizeDelta(v2(-100, 200));
        rt.SetAnchoredPosition(v2(-40, 40));
    };
    std::vector<GameObject*> built{&canvas};
    for (int i = 0; i < 60; ++i) {
        // The parent is drawn from what is already built, so the tree hangs together below the
        // root canvas and can grow to varying depths.
        GameObject& o = GameObject::Create("n", &pick(built)->transform());
        // 0 leaves a plain object, 1 makes a nested canvas, and 2 to 9 make a rectangle, about
        // eight in ten.
        const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
        if (kind >= 2) {  // a rectangle; otherwise a plain grouping object, or a canvas of its own
            randomise(o.AddComponent<RectTransform>());
            o.transform().SetLocalScale({0.5f + unit(), 0.5f + unit(), 1.0f});
        }
        if (kind == 1) o.AddComponent<Canvas>();
        built.push_back(&o);
    }

    // The fresh answers, walking down from the root canvas; every node
    // reached, in the order reached.
    struct Fresh {
        GameObject* object;
        RectTransform::Frame frame;
    };
    auto walk = [&] {
        std::vector<Fresh> out;
        const RectTransform::Frame root{{{0, 0}, canvas.GetComponent<Canvas>()->CanvasSize()}};
        std::vector<std::pair<GameObject*, RectTransform::Frame>> stack{{&canvas, root}};
        while (!stack.empty()) {
            // Copied out of the stack, not bound by reference, because the pop and the pushes
            // below would leave a reference dangling.
            auto [o, parentFrame] = stack.back();
            stack.pop_back();
            const RectTransform::Frame frame = RectTransform::ChildFrame(*o, parentFrame);
            out.push_back({o, frame});
            // Objects without a rectangle are walked too, so the frame reaches the rectangles
            // beneath them.
            for (Transform* child : o->transform().Children()) stack.push_back({&child->gameObject(), frame});
        }
        return out;
    };
    // Collected afresh for each change, since objects are created and destroyed along the way and
    // the pointers in `built` go stale.
    auto nodes = [&] {
        std::vector<GameObject*> out;
        for (const Fresh& f : walk()) out.push_back(f.object);
        return out;
    };
    auto reparent = [&](GameObject& o, const std::vector<GameObject*>& all) {
        GameObject& parent = *pick(all);
        // Parenting an object to itself or to its own descendant would make a cycle; such a draw
        // is skipped, and the step then checks an unchanged tree.
        if (&parent != &o && !parent.transform().IsChildOf(&o.transform()))
            o.transform().SetParent(&parent.transform(), unit() < 0.5f);
    };
    // Each change acts on `o` (never the root canvas), on `rt` (a rectangle
    // below the root, or none) or on the whole tree.
    struct Target {
        GameObject& o;
        RectTransform* rt;
        const std::vector<GameObject*>& all;
    };
    // Wraps a change to a rectangle so that it does nothing when none is left below the root.
    auto onRect = [](auto change) {
        return [change](const Target& t) {
            if (t.rt) change(*t.rt);
        };
    };
    const std::pair<const char*, std::function<void(const Target&)>> changes[] = {
        {"anchorMin", onRect([&](RectTransform& rt) { rt.SetAnchorMin(v2(0, 1) * rt.AnchorMax()); })},
        {"anchorMax", onRect([&](RectTransform& rt) {
             rt.SetAnchorMax(rt.AnchorMin() + v2(0, 1) * (1.0f - rt.AnchorMin()));
         })},
        {"pivot", onRect([&](RectTransform& rt) { rt.SetPivot(v2(0, 1)); })},
        {"sizeDelta", onRect([&](RectTransform& rt) { rt.SetSizeDelta(v2(-100, 200)); })},
        {"anchored position", onRect([&](RectTransform& rt) { rt.SetAnchoredPosition(v2(-50, 50)); })},
        {"canvas position", onRect([&](RectTransform& rt) { rt.SetCanvasPosition(v2(0, 1000)); })},
        {"local position",
         [&](const Target& t) {
             t.o.transform().SetLocalPosition({v2(-50, 50), unit()});
         }},
        {"local scale",
         [&](const Target& t) {
             t.o.transform().SetLocalScale({v2(0.5f, 1.5f), 1.0f});
         }},
        {"world position",
         [&](const Target& t) {
             t.o.transform().SetPosition({v2(0, 1000), 0.0f});
         }},
        {"reparent", [&](const Target& t) { reparent(t.o, t.all); }},
        {"grouping object reparented",
         [&](const Target& t) {
             // Keeps plain objects that have children. Moving one changes the frames of rectangles
             // further down while their own parent links stay as they were.
             std::vector<GameObject*> groups = t.all;
             std::erase_if(groups, [&](const GameObject* g) {
                 return g == &canvas || g->GetComponent<RectTransform>() || g->GetComponent<Canvas>() ||
                        g->transform().ChildCount() == 0;
             });
             if (!groups.empty()) reparent(*pick(groups), t.all);
         }},
        {"screen size", [&](const Target&) { Canvas::SetScreenSize(v2(300, 2500)); }},
        {"reference resolution",
         [&](const Target& t) { AnyOf<Canvas>(t.all, rng)->SetReferenceResolution(v2(500, 2000)); }},
        {"match width or height",
         [&](const Target& t) { AnyOf<Canvas>(t.all, rng)->SetMatchWidthOrHeight(unit()); }},
        {"rectangle added",
         [&](const Target& t) {
             if (!t.o.GetComponent<RectTransform>()) randomise(t.o.AddComponent<RectTransform>());
         }},
        {"canvas added",
         [&](const Target& t) {
             if (!t.o.GetComponent<Canvas>()) t.o.AddComponent<Canvas>();
         }},
        {"rectangle removed", onRect([&](RectTransform& rt) { world.DestroyImmediate(rt); })},
        {"canvas removed",
         [&](const Target& t) {
             // The root keeps its Canvas: walk() reads its size, and the changes that pick a
             // random canvas use the result without a null check.
             if (auto* c = t.o.GetComponent<Canvas>(); c && &t.o != &canvas) world.DestroyImmediate(*c);
         }},
        {"object created",
         [&](const Target& t) {
             randomise(GameObject::Create("n", &t.o.transform()).AddComponent<RectTransform>());
         }},
        {"object destroyed",
         [&](const Target& t) {
             // Destroying an object takes its whole subtree along, so this stops at 40 nodes or
             // fewer to leave enough rectangles to check.
             if (t.all.size() > 40) DestroyImmediate(t.o);
         }},
        {"tween",
         [&](const Target& t) {
             if (unit() < 0.5f)
                 Tweens::LocalMove(t.o.transform(), {v2(-50, 50), 0.0f}, 0.05f);
             else
                 Tweens::Scale(t.o.transform(), {v2(0.5f, 1.5f), 1.0f}, 0.05f);
             // The test steps the world only here, so a tween of 0.05 s, about three steps of 1/60
             // s, runs on through later tween changes with other changes in between.
             world.Step(1.0 / 60);
         }},
    };

    int checked = 0;
    // Step 0 checks the tree as built, before any change.
    for (int step = 0; step < 3000; ++step) {
        const char* name = "built";
        if (step > 0) {
            const std::vector<GameObject*> all = nodes();
            // The walk lists the root canvas first, so dropping the first entry leaves what is
            // below it.
            const std::vector<GameObject*> below(all.begin() + 1, all.end());
            const auto& change =
                changes[std::uniform_int_distribution<size_t>(0, std::size(changes) - 1)(rng)];
            name = change.first;
            // The object and the rectangle are drawn separately and need not belong together. With
            // nothing below the root, the canvas itself stands in as the object.
            change.second({below.empty() ? canvas : *pick(below), AnyOf<RectTransform>(below, rng), all});
        }
        SCOPED_TRACE(testing::Message() << "step " << step << ": " << name);
        // Reading every rectangle at each step also means that the next change meets answers
        // already kept, which it has to invalidate.
        for (const Fresh& f : walk()) {
            const auto* node = f.object->GetComponent<RectTransform>();
            if (!node) continue;
            const Rect fresh = f.frame.CanvasRect();
            // Compared exactly, not with Near: a kept answer has to equal the fresh one to the
            // last bit, and the first mismatch ends the test.
            ASSERT_EQ(node->CanvasRect().min, fresh.min);
            ASSERT_EQ(node->CanvasRect().size, fresh.size);
            ASSERT_EQ(node->CanvasScale(), f.frame.scale);
            ASSERT_EQ(node->CanvasPosition(),
                      f.frame.ToCanvas(f.frame.layout.min + f.frame.layout.size * node->Pivot()));
            ++checked;
        }
    }
    // Guards against passing with next to nothing compared: it asks for more than 15 rectangles
    // per step on average, 45,000 in all.
    EXPECT_GT(checked, 3000 * 15);
}

// The shape count moves with every change that can make a rectangle appear
// at a path or leave it, and stands still while rectangles only move, so a
// look-up by path that found nothing can be kept while tweens run.
TEST_F(RectTransformTest, StructureCountMovesWhenTheTreeOfRectanglesChangesShape) {
    struct Case {
        const char* name;
        std::function<void()> change;
        // Whether the structure count must differ after the change; by how much does not matter.
        bool reshapes;
    };
    GameObject& panel = MakeRect(canvas, {0.5f, 0.5f}, {100, 100}, {}, "Panel");
    GameObject& other = MakeRect(canvas, {0.5f, 0.5f}, {50, 50}, {}, "Other");
    GameObject& plain = GameObject::Create("Plain");  // no rectangle anywhere below
    GameObject& holder = GameObject::Create("Holder");
    MakeRect(holder, {0.5f, 0.5f}, {10, 10}, {}, "Inner");
    // Kept through the scene load, so that only the new scene's objects count there.
    DontDestroyOnLoad(canvas);
    // The scene's object has no rectangle, yet loading it is expected to move the count.
    world.RegisterScene("Next", [](SceneSteps& steps) { steps.Add([] { GameObject::Create("FromScene"); }); });
    // Later cases build on earlier ones: `plain` and `holder` are reparented and then destroyed,
    // and `other` moves under the panel before it loses its rectangle.
    const Case cases[] = {
        {"a rectangle moved", [&] { panel.GetComponent<RectTransform>()->SetAnchoredPosition({5, 7}); }, false},
        {"a rectangle resized", [&] { panel.GetComponent<RectTransform>()->SetSizeDelta({30, 40}); }, false},
        {"a rectangle's object moved", [&] { panel.transform().SetLocalPosition({1, 2, 0}); }, false},
        {"an object without one reparented", [&] { plain.transform().SetParent(&canvas.transform()); }, false},
        {"an object without one destroyed", [&] { world.DestroyImmediate(plain); }, false},
        {"a rectangle added", [&] { GameObject::Create("New", &canvas.transform()).AddComponent<RectTransform>(); },
         true},
        {"a rectangle given a new parent", [&] { other.transform().SetParent(&panel.transform()); }, true},
        {"a grouping object with one below reparented", [&] { holder.transform().SetParent(&canvas.transform()); },
         true},
        {"a rectangle removed", [&] { world.DestroyImmediate(*other.GetComponent<RectTransform>()); }, true},
        {"an object with one below destroyed", [&] { world.DestroyImmediate(holder); }, true},
        {"a scene's objects becoming findable", [&] { world.LoadScene("Next"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, so that a count moved by an earlier case is not credited to
        // this one.
        const uint64_t structure = LayoutEpoch::Structure();
        c.change();
        EXPECT_EQ(LayoutEpoch::Structure() != structure, c.reshapes);
    }
}

}  // namespace
}  // namespace engine
