// Scene singletons: which component Instance() yields, when it makes a host
// object and how that host is named, and what HasInstance() reports.
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "engine/scene/World.h"

namespace stratum {
// Named namespaces on purpose: the host names carry them.
class ProbeManager : public Singleton<ProbeManager> {};
}  // namespace stratum

namespace Korvel::Currency {
// Uses the other base so that both host name prefixes are covered, "(singleton)" and
// "(protectedSingleton)", and sits in a nested namespace to show that the full name is carried.
class ProbeCurrencyManager : public stratum::ProtectedSingleton<ProbeCurrencyManager> {};
}  // namespace Korvel::Currency

namespace stratum {
namespace {

using Korvel::Currency::ProbeCurrencyManager;

class SingletonTest : public ::testing::Test {
protected:
    // Each test gets its own world, so neither objects nor cached instances carry over from the
    // test before.
    engine::World world;
};

TEST_F(SingletonTest, WithTwoActiveObjectsTheFirstFoundIsKeptWhileItLives) {
    auto& first = engine::GameObject::Create("first").AddComponent<ProbeManager>();
    auto& second = engine::GameObject::Create("second").AddComponent<ProbeManager>();
    ASSERT_EQ(&ProbeManager::Instance(), &first);
    // Once cached it is not searched again: deactivating it changes nothing.
    first.gameObject().SetActive(false);
    EXPECT_EQ(&ProbeManager::Instance(), &first);
    EXPECT_EQ(&ProbeManager::Instance(), &first);
    engine::DestroyImmediate(first.gameObject());
    // The destroyed object no longer counts as cached, so this read searches again and finds the
    // remaining one.
    EXPECT_EQ(&ProbeManager::Instance(), &second);
}

TEST_F(SingletonTest, HasInstanceIsFalseUntilInstanceIsRead) {
    auto& existing = engine::GameObject::Create("manager").AddComponent<ProbeManager>();
    EXPECT_FALSE(ProbeManager::HasInstance()) << "HasInstance never searches";
    // Asked twice to show that the first question did not fill the cache either.
    EXPECT_FALSE(ProbeManager::HasInstance());
    EXPECT_EQ(&ProbeManager::Instance(), &existing);
    EXPECT_TRUE(ProbeManager::HasInstance());
}

TEST_F(SingletonTest, WithNoObjectExactlyOneNamedHostIsMade) {
    const size_t before = world.ObjectCount();
    ProbeManager& made = ProbeManager::Instance();
    EXPECT_EQ(world.ObjectCount(), before + 1);
    EXPECT_EQ(made.gameObject().Name(), "(singleton) stratum::ProbeManager");
    EXPECT_EQ(&ProbeManager::Instance(), &made);
    // The repeated read returned the cached host, so the count has not grown again.
    EXPECT_EQ(world.ObjectCount(), before + 1);

    ProbeCurrencyManager& prot = ProbeCurrencyManager::Instance();
    EXPECT_EQ(prot.gameObject().Name(), "(protectedSingleton) Korvel::Currency::ProbeCurrencyManager");
    EXPECT_EQ(&ProbeCurrencyManager::Instance(), &prot);
    // One host for each of the two types: they do not share a host object.
    EXPECT_EQ(world.ObjectCount(), before + 2);
}

TEST_F(SingletonTest, AfterTheHeldObjectIsDestroyedTheSceneIsSearchedAgain) {
    auto& held = engine::GameObject::Create("held").AddComponent<ProbeManager>();
    ASSERT_EQ(&ProbeManager::Instance(), &held);
    // Made after `held` was cached, so only a new search can find it.
    auto& other = engine::GameObject::Create("other").AddComponent<ProbeManager>();
    engine::Destroy(held.gameObject());
    // Destroy is deferred, so `held` goes away only once a frame has run.
    world.Step(0.1);  // removed at the end of the frame
    EXPECT_FALSE(ProbeManager::HasInstance());
    const size_t before = world.ObjectCount();
    EXPECT_EQ(&ProbeManager::Instance(), &other) << "found by the search, not a new host";
    EXPECT_EQ(world.ObjectCount(), before);
    EXPECT_TRUE(ProbeManager::HasInstance());
}

TEST_F(SingletonTest, AnInactiveObjectIsNotFoundSoAHostIsMade) {
    auto& inactive = engine::GameObject::Create("inactive");
    inactive.AddComponent<ProbeManager>();
    inactive.SetActive(false);
    auto& inactiveProtected = engine::GameObject::Create("inactiveProtected");
    inactiveProtected.AddComponent<ProbeCurrencyManager>();
    inactiveProtected.SetActive(false);

    // Checked by name: a search that returned the deactivated object would give "inactive" here.
    EXPECT_EQ(ProbeManager::Instance().gameObject().Name(), "(singleton) stratum::ProbeManager");
    EXPECT_EQ(ProbeCurrencyManager::Instance().gameObject().Name(),
              "(protectedSingleton) Korvel::Currency::ProbeCurrencyManager");
}

// Uses no fixture because it needs two worlds one after the other. The inner scope destroys the
// first before the second is made.
TEST(SingletonWorldTest, AFreshWorldStartsWithAnEmptyCache) {
    {
        engine::World first;
        // Makes a host in the first world and caches it, so there is something that could wrongly
        // survive into the second.
        ProbeManager::Instance();
        ASSERT_TRUE(ProbeManager::HasInstance());
    }
    engine::World second;
    EXPECT_FALSE(ProbeManager::HasInstance());
    const size_t before = second.ObjectCount();
    ProbeManager::Instance();
    // A stale cache would return without making anything, and the count would stay the same.
    EXPECT_EQ(second.ObjectCount(), before + 1) << "a host in the new World";
}

}  // namespace
}  // namespace stratum
