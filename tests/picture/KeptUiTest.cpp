// The window draws the UI from kept triangles: frames of a still UI build
// nothing, and a change after them is in the very next frame's pixels, the
// same pixels a fresh build gives.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "TestWindow.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using namespace uitest;

// Each change is drawn twice, first through the kept triangles and then from a fresh build, and
// the two pictures must match byte for byte.
TEST(KeptUiTest, AChangeAfterStillFramesIsInTheNextFrame) {
    constexpr int kW = 270, kH = 480;
    auto platform = OpenTestWindow(kW, kH);
    if (!platform) GTEST_SKIP() << "no virtual display here (install xvfb)";
    // The pixel lookup below indexes with kW and kH, so another drawable size would read the wrong
    // place.
    if (!HasSize(*platform, kW, kH)) GTEST_SKIP() << "the display gave another size";

    World world;
    Canvas::SetScreenSize({kW, kH});
    GameObject& canvas = MakeCanvas();
    Image& panel = MakeImage(canvas, {0.5f, 0.5f}, {800, 600});
    panel.sprite = "panel";
    panel.type = ImageType::Sliced;
    panel.color = Color{0.2f, 0.4f, 0.9f, 1.0f};
    Text& label = MakeRect(panel.gameObject(), {0.5f, 0.5f}, {700, 200}, {}, "Label").AddComponent<Text>();
    label.text = "Dig";
    label.fontSize = 120;

    UiRenderer ui;
    bool fresh = false;
    platform->onDrawUi = [&](GlRenderer& renderer, int, int) {
        std::vector<UiVertex> vertices;
        // The static Build knows nothing of `ui`, so a fresh frame leaves its kept triangles as
        // the last Refresh left them.
        if (fresh) UiRenderer::Build(world, SharedAtlas(), vertices);
        else ui.Refresh(world, SharedAtlas(), vertices);
        renderer.SubmitUi(&SharedAtlas().Texture(), std::move(vertices));
    };
    std::vector<float> depth;
    const auto frame = [&] {
        std::vector<uint8_t> rgba;
        world.Step(1.0 / 60.0);
        platform->Capture(world, rgba, depth);
        return rgba;
    };
    const auto centre = [](const std::vector<uint8_t>& rgba, int c) {
        // Four bytes a pixel: row 280, column 135 starts at byte (280 * 270 + 135) * 4 = 302940.
        // The 40 rows off the middle are meant to land on the panel rather than on the label.
        return rgba[(static_cast<size_t>(kH / 2 + 40) * kW + kW / 2) * 4 + static_cast<size_t>(c)];
    };

    // The first frame has to build, so the rebuild count is checked only from the next one on.
    const std::vector<uint8_t> still = frame();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frame(), still);
        EXPECT_EQ(ui.Rebuilt(), 0);
    }
    // Blank frames would also equal each other; 0.9 of 255 is about 230, so this proves the panel
    // was drawn.
    EXPECT_GT(centre(still, 2), 200);  // the blue panel

    // The changes add up: the panel stays red to the end, and the label is hidden last because its
    // text must still show before that.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"colour", [&] { panel.color = Color{0.9f, 0.2f, 0.1f, 1.0f}; }},
        {"text", [&] { label.text = FontsInstalled() ? "Deeper" : "Dig"; }},
        {"hidden", [&] { label.gameObject().SetActive(false); }},
    };
    std::vector<uint8_t> before = still;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        // The previous round left this true, which would bypass the kept path.
        fresh = false;
        const std::vector<uint8_t> kept = frame();
        EXPECT_EQ(ui.Rebuilt(), 1);
        // Without fonts the text change assigns the same "Dig", so no difference in pixels can be
        // asked for.
        if (std::string_view(c.name) != "text" || FontsInstalled()) {
            EXPECT_NE(kept, before);
        }
        fresh = true;
        EXPECT_EQ(frame(), kept) << "the kept frame is not what a fresh build draws";
        before = kept;
    }
    EXPECT_GT(centre(before, 0), 200);  // red now
    // Blue went from 0.9 to 0.1, about 26 of 255.
    EXPECT_LT(centre(before, 2), 60);
}

}  // namespace
}  // namespace engine
