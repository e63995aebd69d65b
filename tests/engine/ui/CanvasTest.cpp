// Canvas scaling from the reference resolution to the window, and the mapping
// between window pixels (y down) and canvas units (y up).
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeRect;
using uitest::Near;
using uitest::RectOf;

// Checks the canvas's arithmetic: the scale factor chosen from the window and the match value, the
// canvas size that follows as window size divided by scale, and the conversion of points both
// ways. The screen size is static state on Canvas, shared by the canvases of a world, so tests set
// it before they read anything derived from it. The last test in the file is separate: it checks
// that component lookup by base or exact type gives the right object as components come and go.
class CanvasTest : public ::testing::Test {
protected:
    World world;
    GameObject& root = MakeCanvas();
    Canvas& canvas = *root.GetComponent<Canvas>();
};

TEST_F(CanvasTest, ScaleFactorMatchesWidthHeightOrBetween) {
    struct Case {
        const char* name;
        glm::vec2 screen;
        float match;
        float scale;
        glm::vec2 canvasSize;
    };
    // Width alone gives 1080 / 1080 = 1 and height alone 1080 / 1920 = 0.5625. Halfway is their
    // geometric mean, sqrt(1 * 0.5625) = 0.75, not the average 0.78, and the canvas is then 1080 /
    // 0.75 = 1440 units a side.
    const Case cases[] = {
        {"reference window", {1080, 1920}, 0.5f, 1.0f, {1080, 1920}},
        {"half-size window, width", {540, 960}, 0.0f, 0.5f, {1080, 1920}},
        {"half-size window, height", {540, 960}, 1.0f, 0.5f, {1080, 1920}},
        {"half-size window, between", {540, 960}, 0.5f, 0.5f, {1080, 1920}},
        {"square window, width", {1080, 1080}, 0.0f, 1.0f, {1080, 1080}},
        {"square window, height", {1080, 1080}, 1.0f, 0.5625f, {1920, 1920}},
        {"square window, between", {1080, 1080}, 0.5f, 0.75f, {1440, 1440}},
    };
    // Made once and reused, so each case also checks that the child's rectangle follows a change
    // of screen size or match.
    auto& stretched = RectOf(MakeRect(root, {0.5f, 0.5f}, {1, 1}));
    stretched.Stretch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas::SetScreenSize(c.screen);
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
        EXPECT_TRUE(Near(canvas.CanvasSize(), c.canvasSize, 0.05f));
        // The canvas's own rectangle, and so a stretched child, covers the window.
        EXPECT_TRUE(Near(stretched.CanvasRect().size, c.canvasSize, 0.05f));
        // Max() is the top right corner in canvas units, which is y = 0 in window pixels.
        EXPECT_TRUE(Near(canvas.CanvasToScreen(stretched.CanvasRect().Max()), {c.screen.x, 0}, 0.05f));
    }
}

TEST_F(CanvasTest, WindowPixelsMapToCanvasUnitsWithYFlipped) {
    Canvas::SetScreenSize({540, 960});
    EXPECT_TRUE(Near(canvas.ScreenToCanvas({0, 0}), {0, 1920}));
    EXPECT_TRUE(Near(canvas.ScreenToCanvas({540, 960}), {1080, 0}));
    // At scale 0.5, x is 100 / 0.5 = 200 and y is (960 - 300) / 0.5 = 1320.
    EXPECT_TRUE(Near(canvas.ScreenToCanvas({100, 300}), {200, 1320}));
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(13.5f, 700.25f), glm::vec2(540, 960)})
        EXPECT_TRUE(Near(canvas.CanvasToScreen(canvas.ScreenToCanvas(p)), p));
}

TEST_F(CanvasTest, ObjectsWithoutRectanglesDoNotCutChildrenOffTheCanvasSize) {
    Canvas::SetScreenSize({1080, 1080});
    canvas.SetMatchWidthOrHeight(0.0f);  // a 1080 x 1080 canvas
    GameObject& bare = GameObject::Create("canvas without a rectangle");
    bare.AddComponent<Canvas>().SetMatchWidthOrHeight(0.0f);
    // This object has a transform but no RectTransform, so the child's anchors must resolve
    // against the canvas size, not an empty parent.
    GameObject& group = GameObject::Create("plain group", &root.transform());
    for (GameObject* parent : {&bare, &group}) {
        SCOPED_TRACE(parent->Path());
        auto& child = RectOf(MakeRect(*parent, {1, 1}, {100, 100}));
        // Anchored at the top right, the child ends flush with the canvas corner, so a lost canvas
        // size would show here.
        EXPECT_TRUE(Near(child.CanvasRect().Max(), {1080, 1080}));
    }
}

TEST_F(CanvasTest, ZeroOrNegativeScreenSizeIsIgnored) {
    Canvas::SetScreenSize({540, 960});
    Canvas::SetScreenSize({0, 0});
    // One bad coordinate rejects the pair: the valid 100 is not taken either.
    Canvas::SetScreenSize({-5, 100});
    EXPECT_TRUE(Near(Canvas::ScreenSize(), {540, 960}));
}

TEST(CanvasScreenSize, GoesBackToTheReferenceWithANewWorld) {
    {
        // The inner scope ends the first world before the second starts; only the static screen
        // size could carry over.
        World world;
        Canvas::SetScreenSize({320, 480});
    }
    World world;
    EXPECT_TRUE(Near(Canvas::ScreenSize(), Canvas::referenceResolutionDefault));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The UI kinds are found by a bit of their own rather than a cast; the answers
// must be the cast's: a subclass found as its base, never as a sibling, and a
// destroyed component not at all.
TEST(UiKindLookup, AnswersAsACastWould) {
    World world;
    GameObject& o = GameObject::Create("widget");
    Text& text = o.AddComponent<Text>();
    // Text is a Graphic, so asking for the base finds it, while its sibling Image and the
    // unrelated kinds stay null.
    EXPECT_EQ(o.GetComponent<Graphic>(), &text);
    EXPECT_EQ(o.GetComponent<const Graphic>(), &text);
    EXPECT_EQ(o.GetComponent<Image>(), nullptr);
    EXPECT_EQ(o.GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(o.GetComponent<CanvasGroup>(), nullptr);
    EXPECT_EQ(o.GetComponent<Canvas>(), nullptr);

    Image& image = o.AddComponent<Image>();
    auto& group = o.AddComponent<CanvasGroup>();
    auto& rect = o.AddComponent<RectTransform>();
    EXPECT_EQ(o.GetComponent<Image>(), &image);
    EXPECT_EQ(o.GetComponent<CanvasGroup>(), &group);
    EXPECT_EQ(o.GetComponent<RectTransform>(), &rect);

    // Two Graphics share the object here, so removing the text must leave the base lookup finding
    // the image.
    world.DestroyImmediate(text);
    EXPECT_EQ(o.GetComponent<Graphic>(), &image);
    world.DestroyImmediate(group);
    EXPECT_EQ(o.GetComponent<CanvasGroup>(), nullptr);
}

}  // namespace
}  // namespace engine
