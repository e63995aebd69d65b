// Points carried between an object's frame and the world, through chains of
// parents that mostly neither rotate nor scale (as the level's blocks hang
// under the level): each answer is the full computation's, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/World.h"

namespace engine {
namespace {

// What a transform's pose does to a point, written out in full.
glm::vec3 PlainTransformPoint(const Transform& t, const glm::vec3& local) {
    const glm::vec3 p = t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * local);
    return t.Parent() ? PlainTransformPoint(*t.Parent(), p) : p;
}

glm::vec3 PlainInverseTransformPoint(const Transform& t, const glm::vec3& world) {
    const glm::vec3 p = t.Parent() ? PlainInverseTransformPoint(*t.Parent(), world) : world;
    return (glm::inverse(t.LocalRotation()) * (p - t.LocalPosition())) / t.LocalScale();
}

bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(TransformTest, PointsThroughPosesThatNeitherTurnNorScaleAreTheFullComputation) {
    World world;
    std::mt19937 random(7);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto component = [&]() -> float {
        switch (pick(8)) {
            case 0: return 0.0f;
            case 1: return -0.0f;
            case 2: return std::numeric_limits<float>::infinity();
            case 3: return std::numeric_limits<float>::denorm_min();
            case 4: return static_cast<float>(pick(41) - 20) + 0.5f;
            default: return std::uniform_real_distribution<float>(-1e4f, 1e4f)(random);
        }
    };
    const auto point = [&] { return glm::vec3(component(), component(), component()); };
    int shortcuts = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<GameObject*> chain{&world.CreateObject("root")};
        for (int depth = pick(3); depth > 0; --depth)
            chain.push_back(&world.CreateObject("child", &chain.back()->transform()));
        for (GameObject* o : chain) {
            Transform& t = o->transform();
            t.SetLocalPosition(pick(3) == 0 ? glm::vec3(0.0f) : point());
            // Mostly the pose that takes the shortcut, with signed zeros.
            switch (pick(4)) {
                case 0: t.SetLocalRotation(glm::angleAxis(0.3f * static_cast<float>(pick(20)), glm::vec3(0, 1, 0))); break;
                case 1: t.SetLocalRotation(glm::quat(1.0f, -0.0f, 0.0f, -0.0f)); break;
                default: t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); break;
            }
            t.SetLocalScale(pick(4) == 0 ? glm::vec3(2.0f, 1.0f, 0.5f) : glm::vec3(1.0f));
        }
        const Transform& leaf = chain.back()->transform();
        for (int i = 0; i < 10; ++i) {
            const glm::vec3 p = point();
            ASSERT_TRUE(SameBits(leaf.TransformPoint(p), PlainTransformPoint(leaf, p))) << round;
            ASSERT_TRUE(SameBits(leaf.InverseTransformPoint(p), PlainInverseTransformPoint(leaf, p))) << round;
            if (const Transform* parent = leaf.Parent()) {
                ASSERT_TRUE(SameBits(leaf.Position(), PlainTransformPoint(*parent, leaf.LocalPosition()))) << round;
            }
            shortcuts += leaf.LocalRotation() == glm::quat(1, 0, 0, 0) && leaf.LocalScale() == glm::vec3(1.0f);
        }
        world.DestroyImmediate(*chain.front());  // the root takes its children with it
    }
    EXPECT_GT(shortcuts, 10000);  // the shortcut's pose was asked often
}

}  // namespace
}  // namespace engine
