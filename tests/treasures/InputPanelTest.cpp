// The gallery's drag panel through the real pointer path (input, UI routing,
// frame) and the exhibit it turns: drag fractions seen for one frame, the
// two-touch movement, press and release events, and the coasting turn.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include <glm/gtc/quaternion.hpp>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "treasures/InputPanel.h"
#include "treasures/RotateObject.h"

namespace stratum::testing {
namespace {

using engine::PointerEvent;
using engine::PointerPhase;

constexpr double Frame = 1.0 / 60.0;

// Reads the panel during the frame's updates, as the exhibit does.
class Probe : public engine::Component {
public:
    engine::Ref<InputPanel> panel;
    float seenX = 0.0f, seenY = 0.0f;
    void Update() override {
        seenX = panel->InputX;
        seenY = panel->InputY;
    }
};

class GalleryInput : public ::testing::Test {
protected:
    GalleryInput() {
        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& area = engine::GameObject::Create("InputPanel", &canvas.transform());
        area.AddComponent<engine::RectTransform>().Stretch();
        area.AddComponent<engine::Image>();
        panel = &area.AddComponent<InputPanel>();
        panel->TapDown += [this] { ++downs; };
        panel->TapUp += [this] { ++ups; };
        engine::GameObject& exhibit = engine::GameObject::Create("Exhibit");
        rotate = &exhibit.AddComponent<RotateObject>();
        rotate->speedRotate = 360.0f;
        rotate->inputPanel = panel;
        probe = &exhibit.AddComponent<Probe>();
        probe->panel = panel;
        world.Step(Frame);
    }

    // One frame with these pointer events (window pixels; 1080 x 1920).
    void Input(std::initializer_list<PointerEvent> events) {
        engine::Input::BeginFrame();
        for (const PointerEvent& e : events) engine::Input::PushPointer(e);
        engine::EventSystem::Dispatch(world);
        world.Step(Frame);
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) Input({});
    }
    // Degrees about the vertical the exhibit stands at, in (-180, 180].
    float Heading() const {
        const glm::vec3 forward = rotate->transform().Rotation() * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(forward.x, forward.z));
    }

    engine::World world;
    InputPanel* panel = nullptr;
    RotateObject* rotate = nullptr;
    Probe* probe = nullptr;
    int downs = 0, ups = 0;
};

TEST_F(GalleryInput, ADragIsSeenAsScreenFractionsForOneFrameAndTurnsTheExhibit) {
    Input({{0, PointerPhase::Down, {500, 900}}});
    EXPECT_EQ(downs, 1);
    Input({{0, PointerPhase::Move, {520, 900}}});  // past the drag threshold
    const float before = Heading();
    Input({{0, PointerPhase::Move, {628, 708}}});  // 108 px right, 192 px up
    EXPECT_NEAR(probe->seenX, 0.1f, 1e-4f);
    EXPECT_NEAR(probe->seenY, 0.1f, 1e-4f);
    EXPECT_NEAR(Heading() - before, -36.0f, 0.05f);
    // Cleared after the frame's updates; a still finger turns nothing.
    EXPECT_EQ(panel->InputX, 0.0f);
    EXPECT_EQ(panel->InputY, 0.0f);
    const float held = Heading();
    Idle(10);
    EXPECT_EQ(probe->seenX, 0.0f);
    EXPECT_NEAR(Heading(), held, 1e-3f);
    Input({{0, PointerPhase::Up, {628, 708}}});
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(rotate->CoastSpeed(), 0.0f);
}

TEST_F(GalleryInput, LetGoMidDragTheExhibitCoastsOnAndStops) {
    Input({{0, PointerPhase::Down, {300, 900}}});
    Input({{0, PointerPhase::Move, {320, 900}}});
    Input({{0, PointerPhase::Move, {340, 900}}});
    Input({{0, PointerPhase::Up, {340, 900}}});
    EXPECT_LT(rotate->CoastSpeed(), 0.0f);  // a drag to the right turns it clockwise from above
    const float released = Heading();
    Idle(5);
    const float coasted = Heading() - released;
    EXPECT_LT(coasted, 0.0f);
    Idle(600);
    EXPECT_EQ(rotate->CoastSpeed(), 0.0f);
    const float rest = Heading();
    Idle(5);
    EXPECT_NEAR(Heading(), rest, 1e-4f);
}

TEST_F(GalleryInput, TwoTouchesReportTheMovementOfTheOneThatMovedMost) {
    Input({{1, PointerPhase::Down, {200, 900}}});
    Input({{1, PointerPhase::Move, {230, 900}}});
    EXPECT_EQ(panel->InputDoubleX, 0.0f);  // one touch
    Input({{2, PointerPhase::Down, {800, 900}}});
    Input({{1, PointerPhase::Move, {240, 905}}, {2, PointerPhase::Move, {770, 880}}});
    EXPECT_EQ(panel->InputDoubleX, -30.0f);
    EXPECT_EQ(panel->InputDoubleY, 20.0f);  // up the screen
    Idle(1);  // nobody moved: the last movement stands
    EXPECT_EQ(panel->InputDoubleX, -30.0f);
    Input({{2, PointerPhase::Up, {770, 880}}});
    Idle(1);
    EXPECT_EQ(panel->InputDoubleX, 0.0f);
    EXPECT_EQ(panel->InputDoubleY, 0.0f);
}

}  // namespace
}  // namespace stratum::testing
