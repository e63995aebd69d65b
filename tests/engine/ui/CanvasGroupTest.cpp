// Opacity groups: opacity multiplied down the tree, interactable inherited by
// every button below, and groups that let pointers pass through.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using namespace uitest;

// Checks how CanvasGroup settings on an ancestor reach the objects below it: alpha by
// multiplication, interactable by a logical and, blocksRaycasts by taking the whole subtree out of
// the hit test. Each test builds a small tree under the fixture's canvas, changes fields on the
// groups and reads the result straight away, either by a query or by a tap at the window's centre.
// The world is declared before the canvas because the canvas is created in it.
class CanvasGroupTest : public ::testing::Test {
protected:
    World world;
    GameObject& canvas = MakeCanvas();
};

TEST_F(CanvasGroupTest, AlphaIsTheProductOfEveryEnabledGroupAbove) {
    GameObject& screen = MakeRect(canvas, {0.5f, 0.5f}, {500, 500});
    GameObject& window = MakeRect(screen, {0.5f, 0.5f}, {300, 300});
    GameObject& label = MakeRect(window, {0.5f, 0.5f}, {100, 50});
    auto& screenGroup = screen.AddComponent<CanvasGroup>();
    auto& windowGroup = window.AddComponent<CanvasGroup>();
    screenGroup.alpha = 0.5f;
    windowGroup.alpha = 0.4f;

    // The label has no group of its own and takes 0.5 * 0.4 = 0.2 from the two above; the window's
    // own group counts for the window too.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(label), 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(window), 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(screen), 0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(canvas), 1.0f);
    // A disabled group drops out of the product, leaving the screen's 0.5, though its alpha is
    // still 0.4.
    windowGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(label), 0.5f);
}

TEST_F(CanvasGroupTest, AButtonClicksOnlyWhenItAndEveryGroupAboveAreInteractable) {
    struct Case {
        bool rootInteractable, windowInteractable, buttonInteractable;
        int clicks;
    };
    const Case cases[] = {
        {true, true, true, 1},
        {false, true, true, 0},  // the root group blocks every button below it
        {true, false, true, 0},
        {true, true, false, 0},
    };
    auto& rootGroup = canvas.AddComponent<CanvasGroup>();
    GameObject& window = MakeRect(canvas, {0.5f, 0.5f}, {600, 600});
    auto& windowGroup = window.AddComponent<CanvasGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rootInteractable << c.windowInteractable << c.buttonInteractable);
        int clicks = 0;
        Button& button = MakeButton(window, {0.5f, 0.5f}, {200, 100}, clicks);
        rootGroup.interactable = c.rootInteractable;
        windowGroup.interactable = c.windowInteractable;
        button.interactable = c.buttonInteractable;

        button.Click();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(button.IsInteractable(), c.clicks == 1);
        Tap(world, {540, 960});  // the same through the pointer
        // The counter is not reset between the direct Click() and the tap, so a working button
        // stands at 2 and a blocked one still at 0.
        EXPECT_EQ(clicks, 2 * c.clicks);
        EXPECT_EQ(button.CurrentTint(), (c.clicks ? Color{1, 1, 1, 1} : button.disabledTint.Get()));
        // The button counts into this iteration's clicks, so it has to go before that variable
        // does.
        world.DestroyImmediate(button.gameObject());
    }
}

TEST_F(CanvasGroupTest, NonBlockingGroupLetsPointersThroughToWhatIsBelow) {
    int below = 0, above = 0;
    MakeButton(canvas, {0.5f, 0.5f}, {200, 100}, below);
    // A faded overlay covering the button, with a button of its own.
    GameObject& overlay = MakeRect(canvas, {0.5f, 0.5f}, {1, 1});
    // Stretching replaces the 1 x 1 size, so the overlay's image covers the button below.
    RectOf(overlay).Stretch();
    overlay.AddComponent<Image>();
    auto& group = overlay.AddComponent<CanvasGroup>();
    MakeButton(overlay, {0.5f, 0.5f}, {200, 100}, above);

    Tap(world, {540, 960});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);

    group.blocksRaycasts = false;
    Tap(world, {540, 960});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
    // The overlay's own button sits in the same spot and is passed over as well, since the flag
    // covers the group's whole subtree.
    EXPECT_EQ(EventSystem::Raycast(world, {540, 960}), world.Find("Canvas/Button"));
}

}  // namespace
}  // namespace engine
