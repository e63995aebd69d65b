// The UI renderer's kept triangles: a still UI is not built again, and after
// any change that can alter the picture the kept triangles are exactly what a
// fresh build gives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPreferences.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using namespace uitest;

::testing::AssertionResult SameTriangles(const std::vector<UiVertex>& kept, const std::vector<UiVertex>& fresh) {
    // The sizes are compared first because the loop below indexes fresh by the length of kept.
    if (kept.size() != fresh.size())
        return ::testing::AssertionFailure() << kept.size() << " vertices kept, " << fresh.size() << " built afresh";
    // Byte for byte, so there is no tolerance: one colour step, or the last bit of a coordinate,
    // counts as a difference.
    for (size_t i = 0; i < kept.size(); ++i)
        if (std::memcmp(&kept[i], &fresh[i], sizeof(UiVertex)) != 0)
            return ::testing::AssertionFailure() << "vertex " << i << " of " << kept.size() << " differs";
    return ::testing::AssertionSuccess();
}

// Holds one renderer across the frames of a test, so that what it kept from earlier calls is what
// gets checked. Members are initialised in declaration order: world has to stay above canvas so
// that it exists when MakeCanvas() runs.
class UiRendererKeptTest : public ::testing::Test {
protected:
    // The kept build, checked against a fresh one.
    std::vector<UiVertex> Refresh() {
        std::vector<UiVertex> kept, fresh;
        // ui carries its kept triangles from one call to the next, while the static Build has no
        // renderer to remember anything in and so serves as the reference. Both see the same
        // world, with no time passing in between.
        const int keptDrawn = ui.Refresh(world, SharedAtlas(), kept);
        const int freshDrawn = UiRenderer::Build(world, SharedAtlas(), fresh);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(SameTriangles(kept, fresh));
        EXPECT_EQ(keptDrawn, freshDrawn);
        return kept;
    }

    World world;
    UiRenderer ui;
    GameObject& canvas = MakeCanvas();
};

TEST_F(UiRendererKeptTest, AStillUiIsKeptAndAChangeIsDrawnInTheNextFrame) {
    Image& panel = MakeImage(canvas, {0.5f, 0.5f}, {400, 300});
    panel.sprite = "panel";
    panel.type = ImageType::Sliced;
    MakeImage(panel.gameObject(), {0.5f, 0.5f}, {50, 50}).sprite = "dot";
    const std::vector<UiVertex> first = Refresh();
    // Rebuilt() counts the canvases built by the latest Refresh alone: 1 for the only canvas here,
    // then 0 in the still frames. It has to be read before the next Refresh replaces it.
    EXPECT_EQ(ui.Rebuilt(), 1);
    for (int frame = 0; frame < 3; ++frame) {
        // The clock moves while nothing else does, so the passing of time must not by itself cause
        // a build.
        world.Step(1.0 / 60.0);
        EXPECT_TRUE(SameTriangles(Refresh(), first));
        EXPECT_EQ(ui.Rebuilt(), 0) << "frame " << frame;
    }
    panel.color = Color{1, 0, 0, 1};
    const std::vector<UiVertex> red = Refresh();
    EXPECT_EQ(ui.Rebuilt(), 1);
    // A parent is drawn before its children, so vertex 0 belongs to the panel and not to the dot
    // on it.
    EXPECT_EQ(red[0].g, 0);
    // The same value again is no change.
    panel.color = Color{1, 0, 0, 1};
    Refresh();
    EXPECT_EQ(ui.Rebuilt(), 0);
}

// Every kind of change, many times over in a random order, on a tree with
// nested groups, a grouping object without a rectangle, buttons, texts and a
// second canvas: after each one the kept triangles must be the fresh ones,
// and a frame with no change builds nothing (unless a button is shaking).
TEST_F(UiRendererKeptTest, EveryKindOfChangeReachesTheKeptTriangles) {
    GameObject& window = MakeRect(canvas, {0.5f, 0.5f}, {800, 900});
    CanvasGroup& windowGroup = window.AddComponent<CanvasGroup>();
    Image& background = window.AddComponent<Image>();
    background.sprite = "panel";
    background.type = ImageType::Sliced;
    GameObject& grouping = GameObject::Create("Grouping", &window.transform());
    Image& bar = MakeImage(grouping, {0.5f, 0.8f}, {600, 60});
    bar.sprite = "pill";
    bar.type = ImageType::FilledHorizontal;
    Image& dot = MakeImage(window, {0.2f, 0.2f}, {80, 80});
    dot.sprite = "dot";
    int clicks = 0;
    Button& button = MakeButton(window, {0.5f, 0.3f}, {300, 120}, clicks);
    Text& label = MakeRect(button.gameObject(), {0.5f, 0.5f}, {280, 100}, {}, "Label").AddComponent<Text>();
    label.text = "Dig";
    GameObject& inner = MakeRect(window, {0.5f, 0.55f}, {500, 200});
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    Text& note = MakeRect(inner, {0.5f, 0.5f}, {500, 200}, {}, "Note").AddComponent<Text>();
    note.text = "a line that wraps";
    GameObject& top = MakeCanvas(2, "Top");
    Image& overlay = MakeImage(top, {0.9f, 0.9f}, {120, 120});
    // Null while inner has no extra image. The two changes that add and destroy it share this
    // pointer, so either can be picked twice in a row and do nothing the second time.
    Image* added = nullptr;

    // The fixed seed repeats the same run each time, so a failing step can be reached again.
    // Adding, removing or reordering entries in the table changes what every later pick does. The
    // distributions are left to the standard library, so another library may give another order.
    std::mt19937 random(7);
    const auto chance = [&random](float p) { return std::uniform_real_distribution<float>(0, 1)(random) < p; };
    const auto value = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    // Worked out anew at each call, since other changes alter the screen size and with it the
    // window pixel of the button's centre.
    const auto buttonPixel = [&] {
        return canvas.GetComponent<Canvas>()->CanvasToScreen(RectOf(button.gameObject()).CanvasRect().Center());
    };
    // The lambdas capture the objects above by reference and run many times, so each must work in
    // whatever state the earlier picks left. Switches are flipped, which is a change each time; a
    // choice between two values may pick the current one, and then nothing changes. The window's
    // opacity is exactly 0 in about one pick of five, to cover a group that is faded out as well
    // as one that is dimmed.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"colour", [&] { dot.color = Color{value(0, 1), value(0, 1), value(0, 1), 1}; }},
        {"opacity of a colour", [&] { label.SetAlpha(value(0, 1)); }},
        {"sprite", [&] { dot.sprite = chance(0.5f) ? "dot" : "button"; }},
        {"image type", [&] { dot.type = chance(0.5f) ? ImageType::FilledRadial : ImageType::Simple; }},
        {"fill", [&] { bar.fillAmount = value(0, 1); }},
        {"radial fill", [&] { dot.fillAmount = value(0, 1); }},
        {"aspect", [&] { dot.preserveAspect = !dot.preserveAspect; }},
        {"corners", [&] { background.cornerScale = value(0.2f, 1.0f); }},
        {"text", [&] { label.text = chance(0.5f) ? "Dig" : "Dig deeper"; }},
        {"font size", [&] { note.fontSize = value(20, 60); }},
        {"alignment", [&] { note.alignment = chance(0.5f) ? TextAlign::Left : TextAlign::Right; }},
        {"bold", [&] { note.bold = !note.bold; }},
        {"wrap", [&] { note.wrap = !note.wrap; }},
        {"outline", [&] { label.outline = !label.outline; }},
        {"group opacity", [&] { windowGroup.alpha = chance(0.2f) ? 0.0f : value(0, 1); }},
        {"inner group opacity", [&] { innerGroup.alpha = value(0, 1); }},
        {"group interactable", [&] { windowGroup.interactable = !windowGroup.interactable; }},
        {"group enabled", [&] { innerGroup.SetEnabled(!innerGroup.Enabled()); }},
        {"graphic enabled", [&] { background.SetEnabled(!background.Enabled()); }},
        {"object shown or hidden", [&] { dot.gameObject().SetActive(!dot.gameObject().ActiveSelf()); }},
        {"grouping object shown or hidden", [&] { grouping.SetActive(!grouping.ActiveSelf()); }},
        {"canvas shown or hidden", [&] { top.SetActive(!top.ActiveSelf()); }},
        {"button interactable", [&] { button.interactable = !button.interactable; }},
        {"button tint", [&] { button.pressedTint = Color{value(0, 1), 0.5f, 0.5f, 1}; }},
        {"button pressed", [&] { Down(world, buttonPixel()); }},
        {"button released", [&] { Up(world, buttonPixel()); }},
        {"button refused", [&] { button.Refuse(); }},
        {"time passes", [&] { world.Step(value(0.0f, 0.3f)); }},
        {"image added", [&] {
             if (!added) added = &inner.AddComponent<Image>();
         }},
        {"image destroyed", [&] {
             if (added) world.DestroyImmediate(*added);
             // Cleared at once, or the next pick would destroy an image that is already gone.
             added = nullptr;
         }},
        {"object destroyed", [&] {
             GameObject& spare = MakeRect(inner, {0.1f, 0.1f}, {40, 40});
             spare.AddComponent<Image>();
             // Puts the spare into the kept triangles before it goes. Without this the renderer
             // would never have seen it, and its destruction would leave nothing to drop.
             Refresh();
             if (chance(0.5f)) {
                 world.DestroyImmediate(spare);
             } else {
                 // The other way of destroying: Destroy is followed by a Step before the check, so
                 // this branch also moves the clock by a frame.
                 world.Destroy(spare);
                 world.Step(1.0 / 60.0);
             }
         }},
        {"moved", [&] { dot.transform().SetLocalPosition({value(-100, 100), value(-100, 100), 0}); }},
        {"resized", [&] { RectOf(note.gameObject()).SetSizeDelta({value(100, 500), 200}); }},
        {"scaled", [&] { inner.transform().SetLocalScale({value(0.5f, 1.5f), value(0.5f, 1.5f), 1}); }},
        {"new parent", [&] { bar.transform().SetParent(chance(0.5f) ? &inner.transform() : &grouping.transform(), false); }},
        {"screen size", [&] { Canvas::SetScreenSize(chance(0.5f) ? glm::vec2(540, 960) : glm::vec2(1080, 1920)); }},
        {"canvas order", [&] { top.GetComponent<Canvas>()->sortingOrder = chance(0.5f) ? -1 : 2; }},
        {"overlay colour", [&] { overlay.color = Color{0, value(0, 1), 1, 1}; }},
        {"text scale", [&] { UiPreferences::SetTextScale(chance(0.5f) ? 1.0f : 1.5f); }},
        {"reduced motion", [&] { UiPreferences::SetReducedMotion(!UiPreferences::ReducedMotion()); }},
    };
    std::vector<int> seen(changes.size(), 0);
    for (int step = 0; step < 1500; ++step) {
        const size_t pick = std::uniform_int_distribution<size_t>(0, changes.size() - 1)(random);
        SCOPED_TRACE(testing::Message() << "step " << step << ": " << changes[pick].first);
        changes[pick].second();
        ++seen[pick];
        // The first Refresh takes in the change and compares it with a fresh build. The second
        // follows with nothing altered, and the count read below is the second one's.
        Refresh();
        Refresh();
        if (!button.Refusing()) {
            EXPECT_EQ(ui.Rebuilt(), 0) << "nothing changed, yet a canvas was built";
        }
    }
    // Guards the test itself: 1500 steps over 40 changes give each about 37 turns, and one picked
    // 10 times or fewer would hardly have been tried in combination with the others.
    for (size_t i = 0; i < changes.size(); ++i) EXPECT_GT(seen[i], 10) << changes[i].first;
}

// A purchase's swell grows and shrinks with the clock: every frame of it is
// drawn, not only the first.
TEST_F(UiRendererKeptTest, APoppingButtonIsDrawnEveryFrameOfItsSwell) {
    int clicks = 0;
    Button& button = MakeButton(canvas, {0.5f, 0.5f}, {300, 120}, clicks);
    // Keeps the button at rest first, so the swell has to replace triangles that already exist.
    Refresh();
    button.Pop();
    std::vector<UiVertex> last = Refresh();
    // Six frames cover 0.1 s, so the swell has to last about that long for each frame to differ.
    // Each is compared with the one before it and not with the first, because a picture that
    // stopped moving halfway would still differ from the first.
    for (int frame = 0; frame < 6; ++frame) {
        world.Step(1.0 / 60.0);
        const std::vector<UiVertex> now = Refresh();
        EXPECT_FALSE(SameTriangles(now, last)) << "frame " << frame;
        last = now;
    }
}

}  // namespace
}  // namespace engine
