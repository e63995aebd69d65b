// The UI's triangle list: where each widget lands in window pixels, how
// sliced and filled images are cut, and how tints, opacity groups, activation
// and text show in the vertices.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPreferences.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using namespace uitest;

struct Box {
    float minX, minY, maxX, maxY;  // window pixels, y down
};

// Gives the box around count vertices from first on; six vertices make one quad, so (v, 6, 6) is
// the second quad. The box starts inside out so that the first vertex replaces all four sides, and
// an empty range returns it that way, with each minimum above its maximum.
Box Bounds(const std::vector<UiVertex>& v, size_t first = 0, size_t count = std::numeric_limits<size_t>::max()) {
    Box b{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
          std::numeric_limits<float>::lowest()};
    // Written as i - first < count because first + count would wrap round with the default count:
    // 6 plus the largest size_t is 5, and the loop would end at once.
    for (size_t i = first; i < v.size() && i - first < count; ++i) {
        b.minX = std::min(b.minX, v[i].x);
        b.minY = std::min(b.minY, v[i].y);
        b.maxX = std::max(b.maxX, v[i].x);
        b.maxY = std::max(b.maxY, v[i].y);
    }
    return b;
}

void ExpectBox(const Box& actual, const Box& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.minX, expected.minX, tolerance);
    EXPECT_NEAR(actual.minY, expected.minY, tolerance);
    EXPECT_NEAR(actual.maxX, expected.maxX, tolerance);
    EXPECT_NEAR(actual.maxY, expected.maxY, tolerance);
}

// Builds from nothing at every call, so a test can change a widget and look again without clearing
// anything. The world is declared before the canvas because members are initialised in that order.
class UiRendererTest : public ::testing::Test {
protected:
    std::vector<UiVertex> Build(int* drawn = nullptr) {
        std::vector<UiVertex> v;
        // Build returns how many graphics it drew, which is not the vertex count: two plain images
        // give 2 here and 12 vertices.
        const int n = UiRenderer::Build(world, SharedAtlas(), v);
        if (drawn) *drawn = n;
        return v;
    }

    World world;
    GameObject& canvas = MakeCanvas();
};

TEST_F(UiRendererTest, SimpleImageIsOneQuadAtItsPixelCorners) {
    struct Case {
        glm::vec2 screen;
        Box pixels;
    };
    Image& image = MakeImage(canvas, {0.5f, 0.5f}, {100, 100});
    image.sprite = "dot";
    image.color = {1, 0.5f, 0, 1};
    // The canvas is laid out for 1080 by 1920, so there the 100 unit image is 100 pixels wide
    // about (540, 960): 490 to 590 and 910 to 1010. On a window of half that size every edge is
    // halved, 490 becoming 245.
    for (const Case& c : {Case{{1080, 1920}, {490, 910, 590, 1010}}, Case{{540, 960}, {245, 455, 295, 505}}}) {
        SCOPED_TRACE(c.screen.x);
        Canvas::SetScreenSize(c.screen);
        const std::vector<UiVertex> v = Build();
        ASSERT_EQ(v.size(), 6u);
        ExpectBox(Bounds(v), c.pixels);
        const SpriteRegion& dot = *SharedAtlas().Sprite("dot");
        // Each vertex is assigned to a side by exact comparison, which works because the corners
        // are whole or exactly representable numbers. An edge a hair off would pass ExpectBox and
        // then be taken for the opposite side here.
        for (const UiVertex& p : v) {
            // The sprite's top-left texel at the rectangle's top-left corner.
            EXPECT_FLOAT_EQ(p.u, p.x == c.pixels.minX ? dot.uvMin.x : dot.uvMax.x);
            EXPECT_FLOAT_EQ(p.v, p.y == c.pixels.minY ? dot.uvMin.y : dot.uvMax.y);
            EXPECT_EQ(p.r, 255);
            // Colours are rounded, not cut off: 0.5 of 255 is 127.5 and becomes 128.
            EXPECT_EQ(p.g, 128);
            EXPECT_EQ(p.b, 0);
            EXPECT_EQ(p.a, 255);
        }
    }

    // Keeping the square sprite's proportions in a wide rectangle: centred, as tall as it.
    Canvas::SetScreenSize({1080, 1920});
    RectOf(image.gameObject()).SetSizeDelta({300, 100});
    image.preserveAspect = true;
    ExpectBox(Bounds(Build()), {490, 910, 590, 1010});
}

TEST_F(UiRendererTest, SlicedImageKeepsItsCornersAndStretchesTheMiddle) {
    Image& panel = MakeImage(canvas, {0.5f, 0.5f}, {400, 300});
    panel.sprite = "panel";
    panel.type = ImageType::Sliced;
    const float corner = SharedAtlas().Sprite("panel")->border.x * panel.cornerScale;
    // With no border the four cutting lines below would fall together into two, and the test would
    // say nothing about corners.
    ASSERT_GT(corner, 0.0f);

    for (float width : {400.0f, 800.0f}) {
        SCOPED_TRACE(width);
        RectOf(panel.gameObject()).SetSizeDelta({width, 300});
        const std::vector<UiVertex> v = Build();
        // Nine parts, three by three, at six vertices each.
        ASSERT_EQ(v.size(), 54u);
        std::set<float> xs;
        for (const UiVertex& p : v) xs.insert(p.x);
        const float left = 540 - width / 2, right = 540 + width / 2;
        // The set holds each distinct x once, so exactly four cutting lines may exist. At width
        // 400 the outer ones are 340 and 740, at 800 they are 140 and 940, while the corner keeps
        // its size. The comparison is exact: a neighbouring part whose edge differed by rounding
        // would add a fifth value and show up as a seam.
        EXPECT_EQ(xs, (std::set<float>{left, left + corner, right - corner, right}));
    }

    // Too small for two corners: they shrink to fit and nothing spills out.
    RectOf(panel.gameObject()).SetSizeDelta({20, 20});
    const std::vector<UiVertex> v = Build();
    ASSERT_FALSE(v.empty());
    // 20 units about (540, 960) reach from 530 to 550 and from 950 to 970. The number of vertices
    // is left open, only the outline counts.
    ExpectBox(Bounds(v), {530, 950, 550, 970});
}

TEST_F(UiRendererTest, FilledImagesShowTheirFillAmount) {
    struct Case {
        const char* name;
        ImageType type;
        float fill;
        size_t vertices;
        Box pixels;
    };
    // The shown part is a share of the 100 pixel square: half of the width ends at 540, and a
    // vertical quarter rises 25 pixels from the bottom edge, 1010 to 985. A fill above 1 counts as
    // 1, and a fill of 0 gives no vertices instead of a quad without width.
    const Case cases[] = {
        {"horizontal half", ImageType::FilledHorizontal, 0.5f, 6, {490, 910, 540, 1010}},
        {"horizontal full", ImageType::FilledHorizontal, 1.0f, 6, {490, 910, 590, 1010}},
        {"horizontal over full", ImageType::FilledHorizontal, 1.5f, 6, {490, 910, 590, 1010}},
        {"vertical quarter, from the bottom", ImageType::FilledVertical, 0.25f, 6, {490, 985, 590, 1010}},
        {"horizontal empty", ImageType::FilledHorizontal, 0.0f, 0, {}},
        {"radial empty", ImageType::FilledRadial, 0.0f, 0, {}},
    };
    Image& bar = MakeImage(canvas, {0.5f, 0.5f}, {100, 100});
    bar.sprite = "pill";
    const SpriteRegion& pill = *SharedAtlas().Sprite("pill");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar.type = c.type;
        bar.fillAmount = c.fill;
        const std::vector<UiVertex> v = Build();
        ASSERT_EQ(v.size(), c.vertices);
        // Without vertices Bounds would return its inside-out starting box, and there is no
        // texture coordinate to measure.
        if (v.empty()) continue;
        ExpectBox(Bounds(v), c.pixels);
        // The texture is cut with the rectangle, not squeezed into it.
        float maxU = 0;
        for (const UiVertex& p : v) maxU = std::max(maxU, p.u);
        // Only a horizontal fill shortens u. The vertical one cuts along v, so its full width of
        // texture must still appear.
        const float shownU = c.type == ImageType::FilledHorizontal ? std::min(c.fill, 1.0f) : 1.0f;
        EXPECT_NEAR(maxU, pill.uvMin.x + (pill.uvMax.x - pill.uvMin.x) * shownU, 1e-6f);
    }

    // A quarter of a radial fill: clockwise from twelve o'clock, so only the top-right quadrant.
    bar.type = ImageType::FilledRadial;
    bar.fillAmount = 0.25f;
    const std::vector<UiVertex> v = Build();
    ASSERT_FALSE(v.empty());
    // A radial fill is a fan of triangles whose number is left open here; the list only has to
    // hold whole triangles. The box runs from the centre (540, 960) to the top-right corner (590,
    // 910).
    EXPECT_EQ(v.size() % 3, 0u);
    ExpectBox(Bounds(v), {540, 910, 590, 960});
}

TEST_F(UiRendererTest, OpacityGroupsScaleVertexAlpha) {
    GameObject& window = MakeRect(canvas, {0.5f, 0.5f}, {500, 500});
    auto& windowGroup = window.AddComponent<CanvasGroup>();
    GameObject& inner = MakeRect(window, {0.5f, 0.5f}, {300, 300});
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    Image& image = MakeImage(inner, {0.5f, 0.5f}, {100, 100});

    struct Case {
        float window, inner, colour;
        uint8_t alpha;
    };
    // Opacities multiply down the tree and with the image's own colour, and the product is
    // rounded: 0.5 gives 127.5, so 128, and 0.5 × 0.5 gives 63.75, so 64. The last case reaches
    // the same 64 with one group and a half transparent colour.
    for (const Case& c : {Case{1, 1, 1, 255}, Case{0.5f, 1, 1, 128}, Case{0.5f, 0.5f, 1, 64}, Case{0.5f, 1, 0.5f, 64}}) {
        SCOPED_TRACE(testing::Message() << c.window << " " << c.inner << " " << c.colour);
        windowGroup.alpha = c.window;
        innerGroup.alpha = c.inner;
        image.color = Color{1, 1, 1, c.colour};
        const std::vector<UiVertex> v = Build();
        ASSERT_EQ(v.size(), 6u);
        for (const UiVertex& p : v) EXPECT_EQ(p.a, c.alpha);
    }
    windowGroup.alpha = 0.0f;  // faded out: nothing at all is drawn
    EXPECT_TRUE(Build().empty());
}

TEST_F(UiRendererTest, InactiveOrDisabledWidgetsDrawNothing) {
    GameObject& panel = MakeRect(canvas, {0.5f, 0.5f}, {500, 500});
    Image& background = panel.AddComponent<Image>();
    MakeImage(panel, {0.5f, 0.5f}, {100, 100});
    int drawn = 0;
    EXPECT_EQ(Build(&drawn).size(), 12u);
    EXPECT_EQ(drawn, 2);

    // Disabling the component hides that one image, and its child is still drawn; deactivating the
    // object below takes the child with it.
    background.SetEnabled(false);
    EXPECT_EQ(Build().size(), 6u);
    background.SetEnabled(true);
    panel.SetActive(false);
    EXPECT_TRUE(Build(&drawn).empty());
    EXPECT_EQ(drawn, 0);
    // The panel is shown again first, so that the empty result below can only come from the
    // canvas.
    panel.SetActive(true);
    canvas.SetActive(false);
    EXPECT_TRUE(Build().empty());
}

TEST_F(UiRendererTest, ButtonTintsItsImageWhilePressedOrDisabled) {
    int clicks = 0;
    Button& button = MakeButton(canvas, {0.5f, 0.5f}, {200, 100}, clicks);
    EXPECT_EQ(Build()[0].r, 255);
    Down(world, {540, 960});
    const UiVertex pressed = Build()[0];
    // A press darkens the image but leaves it opaque, while a disabled button is also partly
    // transparent. The test sets no tints of its own, so these numbers have to follow the tints a
    // button from MakeButton has.
    EXPECT_EQ(pressed.r, 217);
    EXPECT_EQ(pressed.a, 255);
    // Released before it is disabled, so the second colour is the disabled tint alone.
    Up(world, {540, 960});
    button.interactable = false;
    const UiVertex disabled = Build()[0];
    EXPECT_EQ(disabled.r, 158);
    EXPECT_EQ(disabled.a, 204);
}

// Held, a button and what is on it shrink about the button's centre.
TEST_F(UiRendererTest, APressedButtonShrinksWithItsLabel) {
    int clicks = 0;
    Button& button = MakeButton(canvas, {0.5f, 0.5f}, {200, 100}, clicks);
    // At {1, 1} the small image fills the button's top-right corner from the inside: 80 to 100
    // pixels right of the centre and 50 to 30 above it. Those distances are what the press scales
    // below; an image shrinking about its own centre would miss that box.
    MakeImage(button.gameObject(), {1, 1}, {20, 20});
    Down(world, {540, 960});
    const std::vector<UiVertex> v = Build();
    ASSERT_EQ(v.size(), 12u);
    const float s = Button::PressedScale;
    ExpectBox(Bounds(v, 0, 6), {540 - 100 * s, 960 - 50 * s, 540 + 100 * s, 960 + 50 * s});
    ExpectBox(Bounds(v, 6, 6), {540 + 80 * s, 960 - 50 * s, 540 + 100 * s, 960 - 30 * s});
    Up(world, {540, 960});
    ExpectBox(Bounds(Build(), 0, 6), {440, 910, 640, 1010});
}

// A press turned down shakes the button sideways and flashes it red for a
// moment: a click on a button switched off, or a Refuse() from the handler
// of the click (found through Button::Clicking). A click during a fade
// passes through without either.
TEST_F(UiRendererTest, ARefusedPressShakesAndFlashesThenSettles) {
    int clicks = 0;
    Button& off = MakeButton(canvas, {0.5f, 0.5f}, {200, 100}, clicks);
    off.interactable = false;
    Button& refusing = MakeButton(canvas, {0.5f, 0.2f}, {200, 100}, clicks);
    Button* seen = nullptr;
    // Clicking() names the button only while its handlers run. The handler stores what it saw, and
    // after the taps the test expects null again.
    refusing.onClick += [&seen] {
        seen = Button::Clicking();
        if (seen) seen->Refuse();
    };
    Button& fading = MakeButton(canvas, {0.5f, 0.8f}, {200, 100}, clicks);
    fading.gameObject().AddComponent<CanvasGroup>().interactable = false;

    Tap(world, {540, 960});
    // Anchors count upwards and window pixels downwards, so the button at 0.2 is tapped at 1920 ×
    // 0.8 = 1536 and the one at 0.8 at 384. The position within the button follows the anchor too:
    // the lower button reaches from 1456 to 1556, not evenly about 1536.
    Tap(world, {540, 1536});
    Tap(world, {540, 384});
    EXPECT_EQ(seen, &refusing);
    EXPECT_EQ(Button::Clicking(), nullptr);
    EXPECT_TRUE(off.Refusing());
    EXPECT_TRUE(refusing.Refusing());
    EXPECT_FALSE(fading.Refusing());

    // A tenth of the way in, the shake and the flash are both well visible; after the next Step
    // the total is 1.1 times RefusalTime, so both are over.
    world.Step(Button::RefusalTime * 0.1);
    const std::vector<UiVertex> shaking = Build();
    ASSERT_EQ(shaking.size(), 18u);
    // The quads come in the order the buttons were made: off at 0, refusing at 6 and fading at 12.
    // The shift is taken as an absolute value, since a shake may be to either side at this moment.
    for (size_t first : {0u, 6u}) {
        EXPECT_GT(std::abs(Bounds(shaking, first, 6).minX - 440.0f), 3.0f) << "quad " << first;
        EXPECT_GT(shaking[first].r, shaking[first].g + 40) << "quad " << first;
    }
    ExpectBox(Bounds(shaking, 12, 6), {440, 364, 640, 464});

    world.Step(Button::RefusalTime);
    const std::vector<UiVertex> settled = Build();
    EXPECT_FALSE(refusing.Refusing());
    ExpectBox(Bounds(settled, 6, 6), {440, 1456, 640, 1556});
    EXPECT_EQ(settled[6].r, settled[6].g);
}

TEST_F(UiRendererTest, CanvasesDrawInSortingOrderAndParentsBeforeChildren) {
    // Its image is made before the panel, so drawing in order of creation would put it first. With
    // sorting order 3 it must come last, as the third quad.
    GameObject& top = MakeCanvas(3, "top");
    MakeImage(top, {0.5f, 0.5f}, {10, 10});
    GameObject& panel = MakeRect(canvas, {0, 0}, {200, 200});
    panel.AddComponent<Image>();
    MakeImage(panel, {0, 0}, {20, 20});
    const std::vector<UiVertex> v = Build();
    ASSERT_EQ(v.size(), 18u);
    ExpectBox(Bounds(v, 0, 6), {0, 1720, 200, 1920});
    ExpectBox(Bounds(v, 6, 6), {0, 1900, 20, 1920});
    ExpectBox(Bounds(v, 12, 6), {535, 955, 545, 965});
}

TEST_F(UiRendererTest, ANestedCanvasIsDrawnOnceWithTheOpacityAboveIt) {
    GameObject& window = MakeRect(canvas, {0.5f, 0.5f}, {500, 500});
    window.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& nested = MakeRect(window, {0.5f, 0.5f}, {500, 500}, {}, "nested");
    nested.AddComponent<Canvas>();
    MakeImage(nested, {0.5f, 0.5f}, {100, 100});
    const std::vector<UiVertex> v = Build();
    // The nested canvas can be reached both as a child of the window and as a canvas of its own;
    // drawn both ways it would give 12 vertices. The alpha of 128 shows that the window's 0.5
    // carries across the inner canvas's edge.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].a, 128);
}

TEST_F(UiRendererTest, ChildrenOfAScaledWindowShrinkWithIt) {
    GameObject& window = MakeRect(canvas, {0.5f, 0.5f}, {400, 400});
    window.transform().SetLocalScale({0.5f, 0.5f, 1});
    MakeImage(window, {1, 1}, {100, 100});
    const std::vector<UiVertex> v = Build();
    ASSERT_EQ(v.size(), 6u);
    // At half scale the window covers 440 to 640 and 860 to 1060. Its child sits in the top-right
    // corner and is halved as well, to 50 pixels.
    ExpectBox(Bounds(v), {590, 860, 640, 910});
}

// Adds real glyphs to the fixture. Without the fonts its tests are skipped, but fonts that are
// installed and yet absent from the shared atlas are a failure, not a reason to skip.
class UiTextTest : public UiRendererTest {
protected:
    void SetUp() override {
        if (!FontsInstalled()) GTEST_SKIP() << "DejaVu fonts not installed (" << kRegularFont << "); text is not drawn";
        ASSERT_TRUE(SharedAtlas().HasFonts());
    }
    // Centred on the screen, the usual 600 by 100 rectangle spans 240 to 840 and 910 to 1010. The
    // text stays on the canvas until it is destroyed, so a loop that makes several has to remove
    // each one.
    Text& MakeText(const char* s, glm::vec2 size = {600, 100}) {
        Text& t = MakeRect(canvas, {0.5f, 0.5f}, size, {}, "Text").AddComponent<Text>();
        t.text = s;
        return t;
    }
};

TEST_F(UiTextTest, EveryVisibleGlyphIsOneQuad) {
    struct Case {
        const char* text;
        bool bold;
        size_t glyphs;
    };
    // A space moves the pen but draws no quad, so "1 000 000" counts 7. Letters outside ASCII take
    // several bytes in UTF-8 and must still count once each: "Дом" is six bytes and three glyphs.
    const Case cases[] = {
        {"Hi", false, 2}, {"A b", false, 2}, {"1 000 000", true, 7}, {"Дом", false, 3}, {"Café…", true, 5}, {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text& text = MakeText(c.text);
        text.bold = c.bold;
        EXPECT_EQ(Build().size(), 6 * c.glyphs);
        // Left in place, its glyphs would be added to the count of the next case.
        world.DestroyImmediate(text.gameObject());
    }
}

TEST_F(UiTextTest, TextSitsInItsRectangleAsAligned) {
    Text& text = MakeText("Money");
    text.fontSize = 60;
    const Box centred = Bounds(Build());
    EXPECT_NEAR((centred.minX + centred.maxX) / 2, 540, 4);
    // The vertical tolerance is wider because the box follows the ink, and the tail of the "y"
    // hangs below the line while the capital rises above it. For the same reason the sides are
    // checked within 8 pixels: a glyph's ink need not start exactly at its edge.
    EXPECT_NEAR((centred.minY + centred.maxY) / 2, 960, 10);
    EXPECT_GT(centred.maxY - centred.minY, 30);
    EXPECT_LT(centred.maxY - centred.minY, 70);

    text.alignment = TextAlign::Left;
    EXPECT_NEAR(Bounds(Build()).minX, 240, 8);
    text.alignment = TextAlign::Right;
    EXPECT_NEAR(Bounds(Build()).maxX, 840, 8);
}

TEST_F(UiTextTest, OutlineAddsShadedCopiesUnderTheText) {
    Text& text = MakeText("Hi");
    text.outline = true;
    const std::vector<UiVertex> v = Build();
    // Two glyphs make 12 vertices, so each copy of the text adds 12. The number of copies is left
    // open, but there must be at least one besides the text itself.
    ASSERT_EQ(v.size() % 12, 0u);
    ASSERT_GT(v.size(), 12u);
    // The plain white text comes last, over its outline.
    for (size_t i = v.size() - 12; i < v.size(); ++i) EXPECT_EQ(v[i].r, 255);
    EXPECT_LT(v[0].r, 64);
}

// The plate goes under the lines, a little wider than them, in its own
// colour: it stays when the text's own colour is transparent, as a
// background does, and a transparent plate draws nothing.
TEST_F(UiTextTest, ABackdropIsAPlateUnderTheLinesThatOutlivesATransparentText) {
    Text& text = MakeText("Gallery");
    text.fontSize = 40;
    // Built without the plate, as the measure both for the vertices added and for the area that
    // has to be covered.
    const std::vector<UiVertex> bare = Build();
    text.backdrop = Color{0.1f, 0.08f, 0.12f, 0.6f};
    const std::vector<UiVertex> v = Build();
    // Three columns by two rows make six quads.
    const size_t plate = 6 * 6;  // a sliced pill whose round ends meet: no middle row
    ASSERT_EQ(v.size(), bare.size() + plate);
    const Box lines = Bounds(bare), under = Bounds(v, 0, plate);
    EXPECT_LT(under.minX, lines.minX - 5);
    EXPECT_GT(under.maxX, lines.maxX + 5);
    EXPECT_LE(under.minY, lines.minY);
    EXPECT_GE(under.maxY, lines.maxY);
    EXPECT_EQ(v[0].r, 26);
    EXPECT_EQ(v[0].a, 153);
    for (size_t i = plate; i < v.size(); ++i) EXPECT_EQ(v[i].r, 255) << "the glyphs come over it";

    // The glyphs drop out altogether and leave just the plate's vertices.
    text.SetAlpha(0.0f);
    EXPECT_EQ(Build().size(), plate);
    text.SetAlpha(1.0f);
    text.backdrop = Color{0.1f, 0.08f, 0.12f, 0.0f};
    EXPECT_EQ(Build().size(), bare.size());
}

TEST_F(UiTextTest, WrappingBreaksAtSpacesWithinTheWidth) {
    Text& text = MakeText("dig deeper", {600, 200});
    text.fontSize = 40;
    const Box oneLine = Bounds(Build());
    // Makes sure the words do not fit into 170 on one line; otherwise the wrapping below would
    // have nothing to do.
    ASSERT_GT(oneLine.maxX - oneLine.minX, 170);
    text.wrap = true;
    RectOf(text.gameObject()).SetSizeDelta({170, 200});
    const std::vector<UiVertex> v = Build();
    ASSERT_EQ(v.size(), 6u * 9);
    // Glyphs come in reading order and the space has none, so "dig" is the first 3 × 6 = 18
    // vertices and "deeper" the next 36.
    const Box dig = Bounds(v, 0, 18), deeper = Bounds(v, 18, 36);
    // Both lines start with a "d": their tops are one line apart.
    EXPECT_NEAR(deeper.minY - dig.minY, SharedAtlas().LineHeight() * 40 / UiAtlas::BakeSize, 0.5f);
    EXPECT_LE(deeper.maxX - deeper.minX, 170);
    EXPECT_NEAR((deeper.minX + deeper.maxX) / 2, 540, 4);
}

TEST_F(UiTextTest, TextScalesWithItsObject) {
    Text& text = MakeText("Scale");
    const Box full = Bounds(Build());
    text.transform().SetLocalScale({0.5f, 0.5f, 1});
    const Box half = Bounds(Build());
    EXPECT_NEAR(half.maxX - half.minX, (full.maxX - full.minX) / 2, 1);
    EXPECT_NEAR(half.maxY - half.minY, (full.maxY - full.minY) / 2, 1);
    EXPECT_NEAR((half.minX + half.maxX) / 2, (full.minX + full.maxX) / 2, 1);
}

// The player's text size grows a text by its factor where its rectangle has
// room, only as far as the rectangle allows where it has not (wrapped text
// takes more lines), and never shrinks it; a new World is back at 100 %.
TEST_F(UiTextTest, TheTextScaleGrowsTextWithinItsRectangle) {
    struct Case {
        const char* text;
        glm::vec2 rect;
        bool wrap;
        float expectedGrowth;  // of the height of the drawn text; 0: as far as it fits
    };
    // "Room" has space for the whole factor, the long caption is limited by its width, and the
    // wrapped one may use more lines. "Tight" is set at 48 in a box 30 high, so it must stay as it
    // is and not be shrunk to fit.
    const Case cases[] = {
        {"Room", {600, 200}, false, 1.5f},
        {"A much longer caption", {640, 100}, false, 0.0f},
        {"dig deeper and deeper", {300, 200}, true, 0.0f},
        {"Tight", {40, 30}, false, 1.0f},  // already overflowing: as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text& text = MakeText(c.text, c.rect);
        text.fontSize = 48;
        text.wrap = c.wrap;
        // The previous case left the scale at 1.5, which would spoil the base measurement.
        UiPreferences::SetTextScale(1.0f);
        const Box base = Bounds(Build());
        UiPreferences::SetTextScale(1.5f);
        const Box grown = Bounds(Build());
        // Measured by height, since wrapped text can gain lines while its width stays within the
        // same limit.
        const float growth = (grown.maxY - grown.minY) / (base.maxY - base.minY);
        if (c.expectedGrowth > 0.0f) {
            EXPECT_NEAR(growth, c.expectedGrowth, 0.03f);
        } else {
            EXPECT_GT(growth, 1.0f);
            // On one line it is held back; wrapped, the block grows by lines.
            if (!c.wrap) {
                EXPECT_LT(growth, 1.5f);
            }
            // Inside the rectangle, centred on the screen's middle (540, 960).
            EXPECT_GE(grown.minX, 540 - c.rect.x / 2 - 1);
            EXPECT_LE(grown.maxX, 540 + c.rect.x / 2 + 1);
            EXPECT_GE(grown.minY, 960 - c.rect.y / 2 - 1);
            EXPECT_LE(grown.maxY, 960 + c.rect.y / 2 + 1);
        }
        // The next case's box would otherwise take in this text too.
        world.DestroyImmediate(text.gameObject());
    }
}

TEST(UiPreferencesTest, ANewWorldStartsAtTheDefaults) {
    {
        // The preferences are static and outlive a World, so the first one is given values away
        // from the defaults and ends with this block before the next is made.
        World world;
        UiPreferences::SetTextScale(1.25f);
        UiPreferences::SetReducedMotion(true);
        // Far beyond the limit: the value is held at MaxTextScale, neither refused nor stored as
        // given.
        UiPreferences::SetTextScale(9.0f);
        EXPECT_EQ(UiPreferences::TextScale(), UiPreferences::MaxTextScale);
    }
    World next;
    EXPECT_EQ(UiPreferences::TextScale(), 1.0f);
    EXPECT_FALSE(UiPreferences::ReducedMotion());
}

TEST_F(UiRendererTest, WithReducedMotionARefusedPressFlashesWithoutShaking) {
    int clicks = 0;
    Button& off = MakeButton(canvas, {0.5f, 0.5f}, {200, 100}, clicks);
    off.interactable = false;
    UiPreferences::SetReducedMotion(true);
    Tap(world, {540, 960});
    // Checked first, because a button that had ignored the tap would also stand still and pass the
    // box check below.
    ASSERT_TRUE(off.Refusing());
    for (float at : {0.1f, 0.3f, 0.6f}) {
        world.Step(Button::RefusalTime * 0.1f);
        SCOPED_TRACE(at);
        const std::vector<UiVertex> v = Build();
        // The resting box of a 200 by 100 button about (540, 960). With motion allowed, the left
        // edge has to be more than 3 pixels away from 440 early in a refusal.
        ExpectBox(Bounds(v, 0, 6), {440, 910, 640, 1010});
    }
    EXPECT_GT(Build()[0].r, Build()[0].g + 20) << "still flashing red";
}

TEST(UiTextWithoutFonts, DrawsNothingAndImagesStillWork) {
    // An atlas of its own, since the shared one may have fonts. This test does not use the text
    // fixture, so it runs whether or not fonts are installed.
    UiAtlas atlas(uitest::FixtureSprites());
    EXPECT_FALSE(atlas.Build("/nonexistent/regular.ttf", "/nonexistent/bold.ttf"));
    World world;
    GameObject& canvas = MakeCanvas();
    MakeRect(canvas, {0.5f, 0.5f}, {300, 100}).AddComponent<Text>().text = "Hi";
    MakeImage(canvas, {0.5f, 0.5f}, {100, 100}).sprite = "dot";
    std::vector<UiVertex> v;
    UiRenderer::Build(world, atlas, v);
    // Just the image's quad: the text gives no vertices, and the failed font build does not cost
    // the sprites.
    EXPECT_EQ(v.size(), 6u);
}

}  // namespace
}  // namespace engine
