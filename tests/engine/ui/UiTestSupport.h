// Builders for small UI trees in the current World (a canvas, rectangles,
// images, buttons), a pointer-handler that records what reaches it, and a
// small sprite sheet with the atlas built from it.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/UiAtlas.h"

namespace engine::uitest {

inline ::testing::AssertionResult Near(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

inline GameObject& MakeCanvas(int sortingOrder = 0, const char* name = "Canvas") {
    GameObject& o = GameObject::Create(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
}

// A rectangle of `size` canvas units whose anchors and pivot sit at `point`
// of the parent (0..1 each), moved by `offset`.
inline GameObject& MakeRect(GameObject& parent, glm::vec2 point, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f),
                            const char* name = "Rect") {
    GameObject& o = GameObject::Create(name, &parent.transform());
    o.AddComponent<RectTransform>().Anchor(point, size, offset);
    return o;
}

inline RectTransform& RectOf(GameObject& o) { return *o.GetComponent<RectTransform>(); }

inline Image& MakeImage(GameObject& parent, glm::vec2 point, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f)) {
    return MakeRect(parent, point, size, offset, "Image").AddComponent<Image>();
}

// A button with an image, counting its clicks in `clicks`.
inline Button& MakeButton(GameObject& parent, glm::vec2 point, glm::vec2 size, int& clicks,
                          glm::vec2 offset = glm::vec2(0.0f)) {
    GameObject& o = MakeRect(parent, point, size, offset, "Button");
    o.AddComponent<Image>().sprite = "button";
    Button& button = o.AddComponent<Button>();
    button.onClick += [&clicks] { ++clicks; };
    return button;
}

// One input frame: these pointer events, then the UI's routing of them.
inline void PointerFrame(World& world, std::initializer_list<PointerEvent> events) {
    Input::BeginFrame();
    for (const PointerEvent& e : events) Input::PushPointer(e);
    EventSystem::Dispatch(world);
}

inline void Down(World& world, glm::vec2 pixel, int id = 0) { PointerFrame(world, {{id, PointerPhase::Down, pixel}}); }
inline void Move(World& world, glm::vec2 pixel, int id = 0) { PointerFrame(world, {{id, PointerPhase::Move, pixel}}); }
inline void Up(World& world, glm::vec2 pixel, int id = 0) { PointerFrame(world, {{id, PointerPhase::Up, pixel}}); }
inline void Tap(World& world, glm::vec2 pixel, int id = 0) {
    Down(world, pixel, id);
    Up(world, pixel, id);
}

// Records the callbacks it receives, in order, with the event data.
class PointerLog : public Component, public PointerHandler {
public:
    std::vector<std::string> calls;
    std::vector<PointerEventData> data;

    void OnPointerDown(const PointerEventData& e) override { Record("Down", e); }
    void OnPointerUp(const PointerEventData& e) override { Record("Up", e); }
    void OnPointerClick(const PointerEventData& e) override { Record("Click", e); }
    void OnBeginDrag(const PointerEventData& e) override { Record("BeginDrag", e); }
    void OnDrag(const PointerEventData& e) override { Record("Drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Record("EndDrag", e); }

private:
    void Record(const char* call, const PointerEventData& e) {
        calls.emplace_back(call);
        data.push_back(e);
    }
};

using Calls = std::vector<std::string>;

// The fonts the game ships with its assets.
inline constexpr const char* kRegularFont = STRATUM_SOURCE_ASSETS "/fonts/DejaVuSans.ttf";
inline constexpr const char* kBoldFont = STRATUM_SOURCE_ASSETS "/fonts/DejaVuSans-Bold.ttf";

inline bool FontsInstalled() { return std::filesystem::exists(kRegularFont) && std::filesystem::exists(kBoldFont); }

// Plain shapes as a game would hand them over: three sliced ones and a
// round one.
inline SpriteSheet FixtureSprites() {
    const auto box = [](float radius) {
        return [radius](SpritePainter& p) {
            p.Fill([radius](glm::vec2 q) { return shapes::Box(q, {0, 0}, {0.96f, 0.96f}, radius); }, Color{1, 1, 1, 1});
        };
    };
    SpriteSheet sheet;
    sheet.version = 1;
    sheet.sprites = {
        {"panel", 0.34f, box(0.6f)},
        {"pill", 0.48f, box(0.95f)},
        {"button", 0.36f, box(0.6f)},
        {"dot", 0.0f, [](SpritePainter& p) {
             p.Fill([](glm::vec2 q) { return shapes::Circle(q, {0, 0}, 0.96f); }, shapes::Hex(0xF7C331));
         }},
    };
    return sheet;
}

// Built once for the whole test program: painting the sprites and baking two
// fonts is the slow part.
inline const UiAtlas& SharedAtlas() {
    static const UiAtlas atlas = [] {
        UiAtlas a(FixtureSprites());
        a.Build(kRegularFont, kBoldFont);
        return a;
    }();
    return atlas;
}

// Every sprite of `atlas` lies inside the texture in a region of its own
// size that no other overlaps, is painted over a good part of it, and
// leaves a middle to stretch between its slices.
inline void ExpectEachSpriteInItsOwnRegion(const UiAtlas& atlas) {
    struct PixelBox {
        int x0, y0, x1, y1;
    };
    const UiTexture& texture = atlas.Texture();
    ASSERT_EQ(texture.rgba.size(), static_cast<size_t>(texture.width) * texture.height * 4);
    const std::vector<std::string> names = atlas.SpriteNames();
    std::vector<PixelBox> boxes;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const SpriteRegion& s = *atlas.Sprite(name);
        const auto pixel = [](float uv, int size) { return static_cast<int>(uv * static_cast<float>(size) + 0.5f); };
        const PixelBox b{pixel(s.uvMin.x, texture.width), pixel(s.uvMin.y, texture.height),
                         pixel(s.uvMax.x, texture.width), pixel(s.uvMax.y, texture.height)};
        ASSERT_GE(b.x0, 0);
        ASSERT_GE(b.y0, 0);
        ASSERT_LE(b.x1, texture.width);
        ASSERT_LE(b.y1, texture.height);
        EXPECT_EQ(b.x1 - b.x0, static_cast<int>(s.size.x));
        EXPECT_EQ(b.y1 - b.y0, static_cast<int>(s.size.y));
        EXPECT_LT(s.border.x + s.border.z, s.size.x);
        EXPECT_LT(s.border.y + s.border.w, s.size.y);
        int painted = 0;
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x)
                painted += texture.rgba[(static_cast<size_t>(y) * texture.width + x) * 4 + 3] > 32;
        EXPECT_GT(painted, (b.x1 - b.x0) * (b.y1 - b.y0) / 20);
        for (size_t i = 0; i < boxes.size(); ++i) {
            const PixelBox& o = boxes[i];
            const bool overlap = b.x0 < o.x1 && o.x0 < b.x1 && b.y0 < o.y1 && o.y0 < b.y1;
            EXPECT_FALSE(overlap) << "overlaps " << names[i];
        }
        boxes.push_back(b);
    }
}

}  // namespace engine::uitest
