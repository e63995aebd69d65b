// Rectangle layout on a canvas at the reference resolution: anchors at a point
// and stretched, pivots, nesting, scale about the pivot, and moving an element
// to a canvas point.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeRect;
using uitest::Near;
using uitest::RectOf;

class RectTransformTest : public ::testing::Test {
protected:
    World world;
    GameObject& canvas = MakeCanvas();
};

struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    glm::vec2 min, size;  // expected canvas rectangle
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheCanvasRectangle) {
    const LayoutCase cases[] = {
        {"point at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {490, 910}, {100, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {200, 50}, {10, 20}, {10, 20}, {200, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {200, 50}, {-10, -20}, {870, 1850}, {200, 50}},
        {"pivot away from the anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 60}, {0, 0}, {540, 900}, {100, 60}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1080, 1920}},
        {"stretched with a smaller size", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -100}, {0, 10}, {20, 60}, {1040, 1820}},
        {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {-40, 150}, {0, 0}, {20, 1770}, {1040, 150}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& rt = GameObject::Create(c.name, &canvas.transform()).AddComponent<RectTransform>();
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.sizeDelta;
        rt.SetAnchoredPosition(c.anchoredPosition);
        const Rect r = rt.CanvasRect();
        EXPECT_TRUE(Near(r.min, c.min));
        EXPECT_TRUE(Near(r.size, c.size));
        EXPECT_TRUE(Near(rt.CanvasPosition(), c.min + c.size * c.pivot));
    }
}

TEST_F(RectTransformTest, AnchoredPositionIsTheTransformsLocalPosition) {
    GameObject& o = MakeRect(canvas, {0.5f, 0.5f}, {100, 100});
    auto& rt = RectOf(o);
    o.transform().SetLocalPosition({30, -40, 7});
    EXPECT_TRUE(Near(rt.AnchoredPosition(), {30, -40}));
    EXPECT_TRUE(Near(rt.CanvasRect().min, {520, 870}));
    rt.SetAnchoredPosition({1, 2});
    EXPECT_EQ(o.transform().LocalPosition(), glm::vec3(1, 2, 7));  // depth is left alone
}

TEST_F(RectTransformTest, StretchWithInsetsKeepsThemFromEachEdge) {
    auto& rt = RectOf(MakeRect(canvas, {0.5f, 0.5f}, {1, 1}));
    rt.Stretch({10, 20}, {30, 40});
    EXPECT_TRUE(Near(rt.CanvasRect().min, {10, 20}));
    EXPECT_TRUE(Near(rt.CanvasRect().Max(), {1080 - 30, 1920 - 40}));
}

TEST_F(RectTransformTest, NestedRectanglesLayOutInTheirParent) {
    GameObject& panel = MakeRect(canvas, {0.5f, 0.5f}, {400, 300}, {100, 0});
    auto& corner = RectOf(MakeRect(panel, {1, 1}, {50, 50}, {-10, -10}));
    auto& fill = RectOf(MakeRect(panel, {0.5f, 0.5f}, {1, 1}));
    fill.Stretch({20, 20}, {20, 20});

    EXPECT_TRUE(Near(RectOf(panel).CanvasRect().min, {440, 810}));
    EXPECT_TRUE(Near(corner.CanvasRect().min, {780, 1050}));
    EXPECT_TRUE(Near(fill.CanvasRect().min, {460, 830}));
    EXPECT_TRUE(Near(fill.CanvasRect().size, {360, 260}));

    // Moving the parent carries the children.
    RectOf(panel).SetAnchoredPosition({0, 100});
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
        rt.pivot = c.pivot;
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
    EXPECT_TRUE(Near(corner.CanvasRect().min, {610, 1005}));
    EXPECT_TRUE(Near(corner.CanvasRect().size, {25, 25}));
    EXPECT_TRUE(Near(centre.CanvasRect().size, {50, 20}));
    EXPECT_TRUE(Near(corner.CanvasScale(), {0.5f, 0.5f}));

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
        glm::vec2 anchoredPerCanvasUnit;
    };
    for (const Case& c : {Case{"plain parent", &plain, {1, 1}}, Case{"scaled parent", &scaled, {2, 4}}}) {
        SCOPED_TRACE(c.name);
        auto& rt = RectOf(MakeRect(*c.parent, {0, 0}, {60, 60}, {5, 5}));
        rt.pivot = {0.25f, 0.75f};
        const glm::vec2 before = rt.AnchoredPosition();
        const glm::vec2 start = rt.CanvasPosition();
        rt.SetCanvasPosition({300, 400});
        EXPECT_TRUE(Near(rt.CanvasPosition(), {300, 400}));
        EXPECT_TRUE(Near(rt.AnchoredPosition() - before, (glm::vec2(300, 400) - start) * c.anchoredPerCanvasUnit));
        EXPECT_TRUE(Near(rt.CanvasRect().min + rt.CanvasRect().size * rt.pivot, {300, 400}));
    }
}

// The renderer and the raycast hand frames down the tree (ChildFrame) instead
// of climbing to the canvas for every node; both must give exactly what
// CanvasRect and CanvasScale give, through grouping objects without a
// rectangle, nested canvases and scaled parents.
TEST_F(RectTransformTest, FramesHandedDownTheTreeAreTheOnesEachNodeClimbsFor) {
    std::mt19937 rng(99);
    auto unit = [&] { return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng); };
    std::vector<GameObject*> nodes{&canvas};
    for (int i = 0; i < 200; ++i) {
        GameObject& parent = *nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)];
        GameObject& o = GameObject::Create("n", &parent.transform());
        const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
        if (kind >= 2) {  // a rectangle; otherwise a plain grouping object, or a canvas of its own
            auto& rt = o.AddComponent<RectTransform>();
            rt.anchorMin = {unit(), unit()};
            rt.anchorMax = rt.anchorMin + glm::vec2(unit(), unit()) * (1.0f - rt.anchorMin);
            rt.pivot = {unit(), unit()};
            rt.sizeDelta = {unit() * 300.0f - 100.0f, unit() * 300.0f - 100.0f};
            rt.SetAnchoredPosition({unit() * 80.0f - 40.0f, unit() * 80.0f - 40.0f});
            o.transform().SetLocalScale({0.5f + unit(), 0.5f + unit(), 1.0f});
        }
        if (kind == 1) o.AddComponent<Canvas>();
        nodes.push_back(&o);
    }
    int checked = 0;
    std::vector<std::pair<GameObject*, RectTransform::Frame>> stack{{&canvas, RectOf(canvas).ParentFrame()}};
    while (!stack.empty()) {
        auto [o, parentFrame] = stack.back();
        stack.pop_back();
        const RectTransform::Frame frame = RectTransform::ChildFrame(*o, parentFrame);
        if (const auto* rt = o->GetComponent<RectTransform>()) {
            const Rect climbed = rt->CanvasRect();
            const Rect handed = frame.CanvasRect();
            ASSERT_EQ(handed.min, climbed.min);
            ASSERT_EQ(handed.size, climbed.size);
            ASSERT_EQ(frame.scale, rt->CanvasScale());
            ++checked;
        }
        for (Transform* child : o->transform().Children()) stack.push_back({&child->gameObject(), frame});
    }
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace engine
