// The frame loop's lists under churn: objects and components made, destroyed
// (at once, at the end of the frame, during Update), disabled and deactivated
// at random, frame after frame. Each frame's Update and LateUpdate must visit
// exactly the live, active, enabled components, each once, in execution order;
// every component starts once, in the first frame it can.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "engine/scene/World.h"

namespace engine {
namespace {

// An Update visit is the component's id, a LateUpdate visit its negative.
std::vector<int64_t> visits;
std::map<uint64_t, int> starts;

class Counter : public Component {
public:
    explicit Counter(int order) : order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void Start() override { ++starts[InstanceId()]; }
    void Update() override { visits.push_back(static_cast<int64_t>(InstanceId())); }
    void LateUpdate() override { visits.push_back(-static_cast<int64_t>(InstanceId())); }

private:
    int order_;
};

// No Update or LateUpdate of its own: dropped from those passes.
struct Quiet : Component {
    int ExecutionOrder() const override { return 3; }
};

// Runs first and does the destroying and making that happens during Update.
class Driver : public Component {
public:
    int ExecutionOrder() const override { return -1000; }
    void Update() override {
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
};

TEST(FrameChurnTest, EachLiveComponentIsVisitedOnceInOrderWhateverDies) {
    visits.clear();
    starts.clear();
    World world;
    std::mt19937 rng(1234);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };

    std::vector<GameObject*> groups;  // parents switched on and off
    for (int i = 0; i < 4; ++i) groups.push_back(&GameObject::Create("group" + std::to_string(i)));
    std::vector<Ref<Counter>> counters;
    std::vector<Ref<Quiet>> quiets;
    auto make = [&] {
        Transform* parent = chance(40) ? &groups[pick(groups.size())]->transform() : nullptr;
        GameObject& o = GameObject::Create("o", parent);
        if (chance(10)) o.SetActive(false);
        const int order = std::uniform_int_distribution<int>(-3, 3)(rng);
        counters.push_back(&o.AddComponent<Counter>(order));
        if (chance(30)) quiets.push_back(&o.AddComponent<Quiet>());
        if (chance(20)) counters.push_back(&o.AddComponent<Counter>(-order));
    };
    for (int i = 0; i < 300; ++i) make();

    auto& driver = GameObject::Create("driver").AddComponent<Driver>();
    std::vector<Ref<Counter>> madeDuringUpdate;
    for (int frame = 0; frame < 150; ++frame) {
        // Between frames: make, destroy at once, switch off and on.
        for (int i = 0; i < 12; ++i) make();
        for (int i = 0; i < 10 && !counters.empty(); ++i) {
            Ref<Counter> victim = counters[pick(counters.size())];
            if (!victim) continue;
            if (chance(50))
                DestroyImmediate(victim->gameObject());
            else
                world.DestroyImmediate(*victim);
        }
        for (int i = 0; i < 6 && !counters.empty(); ++i)
            if (Ref<Counter> c = counters[pick(counters.size())]) {
                if (chance(50))
                    c->SetEnabled(!c->Enabled());
                else
                    c->gameObject().SetActive(!c->gameObject().ActiveSelf());
            }
        if (chance(30)) groups[pick(groups.size())]->SetActive(chance(60));
        if (chance(10) && !quiets.empty())
            if (Ref<Quiet> q = quiets[pick(quiets.size())]) DestroyImmediate(q->gameObject());

        // During Update: some die at once (before their turn), some at the
        // end of the frame (still visited), new ones wait for next frame.
        std::vector<Ref<Counter>> deferred;
        madeDuringUpdate.clear();
        driver.onUpdate = [&] {
            for (int i = 0; i < 5; ++i)
                if (Ref<Counter> c = counters[pick(counters.size())]) DestroyImmediate(c->gameObject());
            for (int i = 0; i < 5; ++i)
                if (Ref<Counter> c = counters[pick(counters.size())]) {
                    if (chance(50))
                        Destroy(c->gameObject());
                    else
                        world.Destroy(*c);
                    deferred.push_back(c);
                }
            const size_t before = counters.size();
            for (int i = 0; i < 3; ++i) make();
            madeDuringUpdate.assign(counters.begin() + static_cast<std::ptrdiff_t>(before), counters.end());
        };

        // What the frame must visit, worked out from the outside after the
        // driver ran: live, active, enabled, and there before the frame.
        visits.clear();
        std::vector<std::pair<int, uint64_t>> expected;  // some are freed by the frame's end
        driver.onUpdate = [&, inner = driver.onUpdate] {
            inner();
            for (const Ref<Counter>& c : counters)
                if (c && c->IsActiveAndEnabled() &&
                    std::find(madeDuringUpdate.begin(), madeDuringUpdate.end(), c) == madeDuringUpdate.end())
                    expected.emplace_back(c->ExecutionOrder(), c->InstanceId());
        };
        world.Step(1.0 / 60.0);
        std::sort(expected.begin(), expected.end());
        std::vector<int64_t> want;
        for (int sign : {1, -1})
            for (const auto& [order, id] : expected) want.push_back(sign * static_cast<int64_t>(id));
        const auto [got, wanted] = std::mismatch(visits.begin(), visits.end(), want.begin(), want.end());
        ASSERT_TRUE(got == visits.end() && wanted == want.end())
            << "frame " << frame << ": visit " << (got - visits.begin()) << " of " << visits.size() << " is "
            << (got == visits.end() ? 0 : *got) << ", not " << (wanted == want.end() ? 0 : *wanted) << " of "
            << want.size();
        for (const Ref<Counter>& c : deferred) EXPECT_FALSE(c) << "an end-of-frame destroy is done by the frame's end";

        std::erase_if(counters, [](const Ref<Counter>& c) { return !c; });
        std::erase_if(quiets, [](const Ref<Quiet>& q) { return !q; });
        for (const Ref<Counter>& c : counters) {
            const bool madeNow =
                std::find(madeDuringUpdate.begin(), madeDuringUpdate.end(), c) != madeDuringUpdate.end();
            if (c->IsActiveAndEnabled() && !madeNow) {
                ASSERT_EQ(starts[c->InstanceId()], 1) << "frame " << frame;
            } else {
                ASSERT_LE(starts[c->InstanceId()], 1) << "a waiting one has started at most once";
            }
        }

        // The object list answers as it did, holes or not.
        size_t liveObjects = 0;
        for (GameObject* g : world.RootObjects()) {
            std::vector<Transform*> stack{&g->transform()};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                ++liveObjects;
                for (Transform* child : t->Children()) stack.push_back(child);
            }
        }
        ASSERT_EQ(world.ObjectCount(), liveObjects);
        size_t activeCounters = 0;
        for (const Ref<Counter>& c : counters) activeCounters += c->gameObject().ActiveInHierarchy() ? 1 : 0;
        ASSERT_EQ(world.FindObjectsOfType<Counter>().size(), activeCounters);
    }
    EXPECT_NE(world.Find("group0"), nullptr);
}

}  // namespace
}  // namespace engine
