// Builders for small UI trees in the current World (a canvas, rectangles,
// images, buttons) and a pointer-handler that records what reaches it.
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

inline constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

inline bool FontsInstalled() { return std::filesystem::exists(kRegularFont) && std::filesystem::exists(kBoldFont); }

// Built once for the whole test program: painting the sprites and baking two
// fonts is the slow part.
inline const UiAtlas& SharedAtlas() {
    static const UiAtlas atlas = [] {
        UiAtlas a;
        a.Build(kRegularFont, kBoldFont);
        return a;
    }();
    return atlas;
}

}  // namespace engine::uitest
