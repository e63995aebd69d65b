// The sphere probe over box and sphere colliders in a small world: exact
// edges, object transforms, layers, activity, buffer order and removal.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Places box and sphere colliders in a World and asks Physics::OverlapSphere which of them a probe
// sphere reaches. The fixture owns the World; objects and queries find it without being handed it.
// Box builds an object with a collider, Count uses the query that returns a container, and First
// the one that fills a caller's buffer, so both forms are exercised. Probes are mostly placed just
// on either side of an edge. Later tests change transforms, layers, activity or lifetime between
// probes to show that answers follow the current state.
constexpr int kTreasure = 8;
constexpr int kCrush = 9;

// angleAxis takes radians, hence the conversion. A positive angle turns +x towards -z: at 45
// degrees (1, 0, 0) becomes about (0.707, 0, -0.707).
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

class PhysicsTest : public ::testing::Test {
protected:
    // The names must be set before LayerMask::GetMask can resolve them, so this is done ahead of
    // each test body.
    PhysicsTest() {
        world.SetLayerName(kTreasure, "Treasure");
        world.SetLayerName(kCrush, "Crush");
    }
    // The size is in full edge lengths: 2 at x = 10 spans 9 to 11. The collider's own centre is
    // zero, so position is the middle of the box. The caller gets a reference and does not delete
    // the object.
    BoxCollider& Box(const glm::vec3& position, const glm::vec3& size, int layer = kTreasure,
                     const std::string& name = "box") {
        GameObject& o = GameObject::Create(name);
        o.SetLayer(layer);
        o.transform().SetPosition(position);
        return o.AddComponent<BoxCollider>(glm::vec3(0.0f), size);
    }
    int Count(const glm::vec3& centre, float radius, uint32_t mask = Physics::AllLayers) {
        return static_cast<int>(Physics::OverlapSphere(centre, radius, mask).size());
    }
    // The buffer holds one entry, so a result of 1 means at least one hit, not exactly one. With
    // several hits the collider created first is returned, and with none a null pointer.
    Collider* First(const glm::vec3& centre, float radius, uint32_t mask = Physics::AllLayers) {
        std::array<Collider*, 1> result{nullptr};
        return Physics::OverlapSphere(centre, radius, mask, result) == 1 ? result[0] : nullptr;
    }

    World world;
};

TEST_F(PhysicsTest, SphereAgainstBoxByClosestPointTouchingCounts) {
    // Box from (9, -1, -1) to (11, 1, 1).
    Box({10, 0, 0}, {2, 2, 2});
    struct Case {
        const char* what;
        glm::vec3 centre;
        float radius;
        bool hit;
    };
    // The centre (11.75, 2, 0) is 0.75 beyond the face x = 11 and 1 above y = 1, so the edge is
    // sqrt(0.5625 + 1) = 1.25 away: radius 1.25 touches, 1.2 misses. The corner probe is 0.25 off
    // on three axes, sqrt(0.1875) or about 0.433 away, so 0.25 misses and 0.4375 reaches. Growing
    // the box by the radius and testing the centre would wrongly accept both misses.
    const Case cases[] = {
        {"centre inside", {10.5f, 0.5f, -0.5f}, 0.0f, true},
        {"point on a face", {11, 0, 0}, 0.0f, true},
        {"face touched", {11.25f, 0, 0}, 0.25f, true},
        {"face just missed", {11.25f, 0, 0}, 0.24f, false},
        {"edge touched along a 3-4-5 diagonal", {11.75f, 2, 0}, 1.25f, true},
        {"edge missed though inside the padded bounds", {11.75f, 2, 0}, 1.2f, false},
        {"corner missed though inside the padded bounds", {11.25f, 1.25f, 1.25f}, 0.25f, false},
        {"corner reached", {11.25f, 1.25f, 1.25f}, 0.4375f, true},
        {"probe of 0.04 at 0.04 from the face", {11.04f, 0, 0}, 0.04f, true},
        {"probe of 0.04 at 0.05 from the face", {11.05f, 0, 0}, 0.04f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Count(c.centre, c.radius) == 1, c.hit) << c.what;
}

TEST_F(PhysicsTest, BoxFollowsRotationScaleAndCentreOwnOrThroughParent) {
    // A unit box with local centre (0.5, 0, 0), scaled 2 along its own x and
    // turned 45 degrees about y: it spans 0..2 world units along u and
    // -0.5..0.5 along v, from (0, 5, 0).
    const glm::quat rotation = Yaw(45);
    const glm::vec3 origin{0, 5, 0};
    // u and v are the box's local x and z directions in world space. Placing probes along them
    // lets distances be read as if the box were not turned.
    const glm::vec3 u = rotation * glm::vec3(1, 0, 0);
    const glm::vec3 v = rotation * glm::vec3(0, 0, 1);

    GameObject& own = GameObject::Create("own");
    own.transform().SetPosition(origin);
    own.transform().SetLocalRotation(rotation);
    own.transform().SetLocalScale({2, 1, 1});

    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition(origin);
    parent.transform().SetLocalRotation(rotation);
    parent.transform().SetLocalScale({2, 1, 1});
    // The child keeps its default local pose, so its place, turn and scale come from the parent
    // alone. Both objects must then give the same world box.
    GameObject& child = GameObject::Create("child", &parent.transform());

    for (GameObject* o : {&own, &child}) {
        SCOPED_TRACE(o->Name());
        auto& box = o->AddComponent<BoxCollider>(glm::vec3(0.5f, 0, 0), glm::vec3(1, 1, 1));
        // The end face is at u = 2, so a centre at 2.1 is 0.1 away: radius 0.12 reaches it and
        // 0.08 does not. The next pairs do the same at the face u = 0 and at the side v = 0.5.
        EXPECT_EQ(Count(origin + u * 2.1f, 0.12f), 1);
        EXPECT_EQ(Count(origin + u * 2.1f, 0.08f), 0);
        EXPECT_EQ(Count(origin - u * 0.1f, 0.12f), 1);
        EXPECT_EQ(Count(origin - u * 0.1f, 0.08f), 0);
        EXPECT_EQ(Count(origin + u + v * 0.6f, 0.12f), 1);
        EXPECT_EQ(Count(origin + u + v * 0.6f, 0.08f), 0);
        // Inside the world-axis bounds of the turned box, far from the box.
        EXPECT_EQ(Count(origin + glm::vec3(1.4f, 0, 0), 0.1f), 0);
        // Lies beyond the end and the side at once, so u is clamped from 3 to 2 and v from 2 to
        // 0.5, which gives a point on the edge.
        const glm::vec3 outside = origin + u * 3.0f + v * 2.0f;
        const glm::vec3 closest = box.ClosestPoint(outside);
        EXPECT_NEAR(glm::length(closest - (origin + u * 2.0f + v * 0.5f)), 0.0f, 1e-5f);
        // A point inside is its own closest point. The comparison is exact, so it must come back
        // without rounding.
        EXPECT_EQ(box.ClosestPoint(origin + u), origin + u);
        // Both objects have the same pose, so a box left on the first would make the child's
        // probes count 2.
        world.DestroyImmediate(box);
    }
}

TEST_F(PhysicsTest, SphereColliderScalesItsRadiusByTheLargestAxis) {
    GameObject& o = GameObject::Create("ball");
    o.transform().SetPosition({3, 0, 0});
    o.transform().SetLocalScale({1, 3, 2});
    auto& sphere = o.AddComponent<SphereCollider>(glm::vec3(0, 1, 0), 0.5f);
    // The local centre is scaled per axis, 1 * 3 along y, and added to the position, giving (3, 3,
    // 0). The radius takes the largest scale, 0.5 * 3 = 1.5.
    EXPECT_EQ(sphere.WorldCenter(), glm::vec3(3, 3, 0));
    EXPECT_EQ(sphere.WorldRadius(), 1.5f);
    // The top of the sphere is at y = 4.5, so a probe at 4.75 touches with radius 0.25 and falls
    // short with 0.125.
    EXPECT_EQ(Count({3, 4.75f, 0}, 0.25f), 1);
    EXPECT_EQ(Count({3, 4.75f, 0}, 0.125f), 0);
    // Along x, where the object's own scale is 1, the reach is still 1.5.
    EXPECT_EQ(Count({4.75f, 3, 0}, 0.25f), 1);
    EXPECT_EQ(Count({4.75f, 3, 0}, 0.125f), 0);
    EXPECT_NEAR(glm::length(sphere.ClosestPoint({3, 10, 0}) - glm::vec3(3, 4.5f, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(sphere.ClosestPoint({3, 3.5f, 0}), glm::vec3(3, 3.5f, 0));
}

TEST_F(PhysicsTest, ProbeSeesEveryMoveAfterAnEarlierProbe) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& o = GameObject::Create("box", &parent.transform());
    auto& box = o.AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(1, 1, 1));
    // Probing before the first move matters: a pose remembered from this query would give wrong
    // answers below.
    EXPECT_EQ(Count({0, 0, 0}, 0.1f), 1);

    o.transform().SetLocalPosition({5, 0, 0});
    EXPECT_EQ(Count({0, 0, 0}, 0.1f), 0);
    EXPECT_EQ(Count({5, 0, 0}, 0.1f), 1);
    parent.transform().SetLocalPosition({0, 3, 0});
    EXPECT_EQ(Count({5, 3, 0}, 0.1f), 1);
    parent.transform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(Count({10, 4, 0}, 0.1f), 1);  // centre (10, 3, 0), half extent 1
    // The half extent falls from 1 to 0.5 * 2 / 2 = 0.5, so the top drops from y = 4 to 3.5, out
    // of reach of a 0.1 probe at 4.
    box.SetSize({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(Count({10, 4, 0}, 0.1f), 0);

    GameObject& other = GameObject::Create("other");
    other.transform().SetPosition({-20, 0, 0});
    // Passing false keeps the local pose, not the world one: local x = 5 under a parent at -20
    // lands at -15, and after detaching it is 5 again.
    o.transform().SetParent(&other.transform(), false);
    EXPECT_EQ(Count({-15, 0, 0}, 0.1f), 1);
    o.transform().SetParent(nullptr, false);
    EXPECT_EQ(Count({5, 0, 0}, 0.1f), 1);

    // A chain deeper than any cache still answers from the current pose.
    Transform* top = nullptr;
    Transform* link = nullptr;
    // Each link sits 1 above the one before, which is its parent, so the twelfth is at y = 12. The
    // first has a null parent and is a root.
    for (int i = 0; i < 12; ++i) {
        link = &GameObject::Create("link", link).transform();
        link->SetLocalPosition({0, 1, 0});
        if (!top) top = link;
    }
    auto& ball = link->gameObject().AddComponent<SphereCollider>(glm::vec3(0.0f), 0.25f);
    EXPECT_EQ(First({0, 12, 0}, 0.0f), &ball);
    // Lifting the top link from 1 to 2 must carry through eleven children and move the ball to y =
    // 13.
    top->SetLocalPosition({0, 2, 0});
    EXPECT_EQ(First({0, 12, 0}, 0.0f), nullptr);
    EXPECT_EQ(First({0, 13, 0}, 0.0f), &ball);
    // Around y = 13 a radius of 2 reaches down to 11, so the point at 11.25 is now inside.
    ball.SetRadius(2.0f);
    EXPECT_EQ(First({0, 11.25f, 0}, 0.0f), &ball);
}

TEST_F(PhysicsTest, LayerMaskSelectsLayersByName) {
    Box({0, 0, 0}, {1, 1, 1}, kCrush, "crush");
    BoxCollider& treasure = Box({0, 0, 0}, {1, 1, 1}, kTreasure, "treasure");
    const LayerMask treasureMask = LayerMask::GetMask("Treasure");
    EXPECT_EQ(treasureMask.Value(), 1u << kTreasure);

    // The two boxes share one place and crush was created first, so First would return it if the
    // mask were ignored.
    EXPECT_EQ(First({0, 0, 0}, 0.1f, treasureMask), &treasure);
    const auto both = Physics::OverlapSphere({0, 0, 0}, 0.1f, LayerMask::GetMask("Treasure", "Crush"));
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0]->gameObject().Name(), "crush");
    EXPECT_EQ(both[1], &treasure);
    EXPECT_EQ(Count({0, 0, 0}, 0.1f, ~treasureMask), 1);
    EXPECT_EQ(Count({0, 0, 0}, 0.1f, 0u), 0);

    // The layer is read at query time.
    treasure.gameObject().SetLayer(0);
    EXPECT_EQ(Count({0, 0, 0}, 0.1f, treasureMask), 0);
    // Layer 0 answers to the name Default, although the fixture gives it no name.
    EXPECT_EQ(First({0, 0, 0}, 0.1f, LayerMask::GetMask("Default")), &treasure);
}

TEST_F(PhysicsTest, UnknownLayerNameAddsNothingAndIsLogged) {
    std::vector<std::string> warnings;
    Log::SetCapture([&](LogLevel level, std::string_view tag, std::string_view message) {
        if (level == LogLevel::Warning && tag == "physics") warnings.emplace_back(message);
    });
    const LayerMask mask = LayerMask::GetMask("Treasure", "Nowhere");
    // The capture refers to the local list, so it must be removed before the test returns. Doing
    // it ahead of the ASSERT covers an early exit as well.
    Log::SetCapture({});
    EXPECT_EQ(mask.Value(), 1u << kTreasure);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Nowhere"), std::string::npos);
}

TEST_F(PhysicsTest, OnlyEnabledCollidersOnActiveObjectsAnswer) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& o = GameObject::Create("child", &parent.transform());
    auto& box = o.AddComponent<BoxCollider>();
    auto& late = GameObject::Create("inactive-at-creation");
    // Switched off before its collider is added, so that collider has not been enabled yet. The
    // activation at the end must bring it into queries for the first time.
    late.SetActive(false);
    late.AddComponent<SphereCollider>();

    EXPECT_EQ(First({0, 0, 0}, 0.1f), &box);
    o.SetActive(false);
    EXPECT_EQ(Count({0, 0, 0}, 0.1f), 0);
    o.SetActive(true);
    parent.SetActive(false);
    EXPECT_EQ(Count({0, 0, 0}, 0.1f), 0);
    parent.SetActive(true);
    box.SetEnabled(false);
    EXPECT_EQ(Count({0, 0, 0}, 0.1f), 0);
    box.SetEnabled(true);
    EXPECT_EQ(Count({0, 0, 0}, 0.1f), 1);
    late.SetActive(true);
    EXPECT_EQ(Count({0, 0, 0}, 0.1f), 2);
}

TEST_F(PhysicsTest, BufferFillsInCreationOrderWhateverTheEnableOrder) {
    BoxCollider& a = Box({0, 0, 0}, {1, 1, 1}, kTreasure, "a");
    BoxCollider& b = Box({0.25f, 0, 0}, {1, 1, 1}, kTreasure, "b");
    BoxCollider& c = Box({0.5f, 0, 0}, {1, 1, 1}, kTreasure, "c");
    a.SetEnabled(false);
    a.SetEnabled(true);  // registered again, after b and c

    EXPECT_EQ(First({0.25f, 0, 0}, 0.1f), &a);
    std::array<Collider*, 4> buffer{nullptr, nullptr, nullptr, nullptr};
    ASSERT_EQ(Physics::OverlapSphere({0.25f, 0, 0}, 0.1f, Physics::AllLayers, buffer), 3);
    EXPECT_EQ(buffer, (std::array<Collider*, 4>{&a, &b, &c, nullptr}));
    // The result is the number of entries written, capped by the buffer. Three hits in two slots
    // return 2 and keep the earliest created, while the larger buffer above leaves its spare slot
    // untouched.
    std::array<Collider*, 2> two{nullptr, nullptr};
    ASSERT_EQ(Physics::OverlapSphere({0.25f, 0, 0}, 0.1f, Physics::AllLayers, two), 2);
    EXPECT_EQ(two, (std::array<Collider*, 2>{&a, &b}));
    EXPECT_EQ(Physics::OverlapSphere({0.25f, 0, 0}, 0.1f, Physics::AllLayers, std::span<Collider*>()), 0);
    // The centre is inside all three boxes, yet a negative or NaN radius finds nothing.
    EXPECT_EQ(Count({0.25f, 0, 0}, -1.0f), 0);
    EXPECT_EQ(Count({0.25f, 0, 0}, NAN), 0);
}

TEST_F(PhysicsTest, DestroyedCollidersAreGone) {
    BoxCollider& deferred = Box({0, 0, 0}, {1, 1, 1}, kTreasure, "deferred");
    BoxCollider& immediate = Box({0, 0, 0}, {1, 1, 1}, kTreasure, "immediate");
    BoxCollider& component = Box({0, 0, 0}, {1, 1, 1}, kTreasure, "component");

    Destroy(deferred.gameObject());
    EXPECT_EQ(Count({0, 0, 0}, 0.1f), 3);  // until the end of the frame
    world.Step(0.1);
    EXPECT_EQ(First({0, 0, 0}, 0.1f), &immediate);

    DestroyImmediate(immediate.gameObject());
    EXPECT_EQ(First({0, 0, 0}, 0.1f), &component);
    // Fetched while the component still exists, because its reference dangles after the next line.
    // The object itself stays usable and can take a new collider.
    GameObject& holder = component.gameObject();
    world.DestroyImmediate(component);
    EXPECT_EQ(Count({0, 0, 0}, 0.1f), 0);
    holder.AddComponent<SphereCollider>();
    EXPECT_EQ(Count({0, 0, 0}, 0.1f), 1);
}

}  // namespace
}  // namespace engine
