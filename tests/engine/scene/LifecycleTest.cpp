// The lifecycle rules start-up depends on, checked with a recording component
// in a small world stepped frame by frame.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Routine.h"

namespace engine {
namespace {

// Every Recorder callback appends its tag and name to this one shared journal, and most tests
// compare the whole list with an expected sequence, so a wrong order, a lost call and an extra
// call all fail alike. GameObject::Create takes no world, yet what it makes is stepped and found
// through the fixture's World. Nothing advances between calls to Step, so each test decides what
// falls within a frame and often clears the journal first to look at that frame alone. The later
// tests register scene builders, which queue steps, then load them and read the progress and
// completion of the load frame by frame.
std::vector<std::string> journal;

class Recorder : public Component {
public:
    // The order defaults to 0, so a test sets it only where the sequence depends on it; lower
    // values run earlier.
    explicit Recorder(std::string tag, int order = 0) : tag_(std::move(tag)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    void Awake() override { journal.push_back(tag_ + ".Awake"); }
    void OnEnable() override { journal.push_back(tag_ + ".OnEnable"); }
    void Start() override { journal.push_back(tag_ + ".Start"); }
    void Update() override {
        journal.push_back(tag_ + ".Update");
        // The hook runs after the entry is written, so whatever it causes is recorded behind this
        // component's own Update. The test for an empty hook is needed because calling an empty
        // std::function throws.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { journal.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag_ + ".OnDestroy"); }
    void OnApplicationPause(bool p) override { journal.push_back(tag_ + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { journal.push_back(tag_ + ".Quit"); }

    std::function<void()> onUpdate;

private:
    std::string tag_;
    int order_;
};

class LifecycleTest : public ::testing::Test {
protected:
    // The previous fixture's world is destroyed after its teardown, so clearing here also drops
    // anything recorded during that destruction.
    void SetUp() override { journal.clear(); }
    World world;
};

// The objects are created as late (10), early (-5), plain (0), so an implementation that awakened
// them in creation order would fail. Awake and OnEnable come as a pair for each component, not as
// two passes over all of them.
TEST_F(LifecycleTest, SceneStartAwakensAllInExecutionOrderBeforeAnyStart) {
    world.RegisterScene("Main", [](SceneSteps& steps) {
        steps.Add([] {
            GameObject::Create("late").AddComponent<Recorder>("late", 10);
            GameObject::Create("early").AddComponent<Recorder>("early", -5);
            GameObject::Create("plain").AddComponent<Recorder>("plain");
        });
    });
    // The synchronous load has built and awakened the scene when it returns; no Step is needed,
    // and no Start has run yet.
    world.LoadScene("Main");
    EXPECT_EQ(journal, (std::vector<std::string>{"early.Awake", "early.OnEnable", "plain.Awake", "plain.OnEnable",
                                                 "late.Awake", "late.OnEnable"}));
    journal.clear();
    world.Step(0.1);
    // Each phase goes through all components before the next begins: three Starts, three Updates,
    // three LateUpdates.
    EXPECT_EQ(journal, (std::vector<std::string>{"early.Start", "plain.Start", "late.Start", "early.Update",
                                                 "plain.Update", "late.Update", "early.LateUpdate",
                                                 "plain.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateIsAwakenedAtOnceAndStartedNextFrame) {
    auto& maker = GameObject::Create("maker").AddComponent<Recorder>("maker");
    bool made = false;
    maker.onUpdate = [&] {
        // The hook runs again in the second frame; without this guard that frame would make
        // another child and its entries would spoil the second comparison.
        if (made) return;
        made = true;
        GameObject::Create("child").AddComponent<Recorder>("child");
        journal.push_back("made");
    };
    world.Step(0.1);
    // The child's Awake and OnEnable stand before "made", so they ran inside AddComponent. The
    // child gets neither Update nor LateUpdate in the frame that made it.
    EXPECT_EQ(journal, (std::vector<std::string>{"maker.Awake", "maker.OnEnable", "maker.Start", "maker.Update",
                                                 "child.Awake", "child.OnEnable", "made", "maker.LateUpdate"}));
    journal.clear();
    world.Step(0.1);
    // The child's Start comes ahead of the maker's Update: pending Starts are run before the
    // update pass, so no component is updated unstarted.
    EXPECT_EQ(journal, (std::vector<std::string>{"child.Start", "maker.Update", "child.Update", "maker.LateUpdate",
                                                 "child.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensOnFirstActivationAndStartsWhenEnabled) {
    GameObject& o = GameObject::Create("o");
    o.SetActive(false);
    // Adding a component to an inactive object records nothing, not even Awake.
    auto& r = o.AddComponent<Recorder>("r");
    world.Step(0.1);
    EXPECT_TRUE(journal.empty());
    // Disabling the component before the object is activated separates two conditions: Awake needs
    // the object to be active, while OnEnable and Start also need the component to be enabled.
    r.SetEnabled(false);
    o.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake"}));
    world.Step(0.1);
    EXPECT_EQ(journal.size(), 1u) << "a disabled component does not start";
    r.SetEnabled(true);
    world.Step(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildren) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    child.AddComponent<Recorder>("c");
    journal.clear();
    // The child's own flag stays true while its parent is off, which is why turning the parent on
    // again is enough to bring it back. The component sees OnDisable and OnEnable, but no second
    // Awake.
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTimingsAndReferences) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& c = GameObject::Create("c");
    GameObject& child = GameObject::Create("child", &a.transform());
    a.AddComponent<Recorder>("a");
    // A Ref tests false once its target is destroyed, so these can be asked after the plain
    // references above have become unusable.
    Ref<GameObject> ra = &a, rb = &b, rc = &c, rchild = &child;

    Destroy(a);
    EXPECT_TRUE(ra) << "end-of-frame destroy waits for the frame";
    world.Step(0.1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rchild) << "children go with their parent";

    // The delay is counted in stepped time: after 0.3 the object still lives, and at 0.6 the 0.5
    // has passed.
    world.Destroy(b, 0.5);
    world.Step(0.3);
    EXPECT_TRUE(rb);
    world.Step(0.3);
    EXPECT_FALSE(rb);

    // This takes effect within the call, with no Step between it and the checks.
    DestroyImmediate(c);
    EXPECT_FALSE(rc);
    EXPECT_EQ(rc.Get(), nullptr);
    // The count includes children, so zero shows that a, its child, b and c have all left the
    // world.
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "a.OnDestroy"), journal.end());
}

// A partner reached through an interface: a component behind it is watched
// like any scene object, anything else is held as given.
TEST_F(LifecycleTest, ARefThroughAnInterfaceWatchesTheComponentBehindIt) {
    struct Partner {
        virtual ~Partner() = default;
        virtual int Answer() const = 0;
    };
    // Partner is unrelated to Component, so the static type of a Partner pointer does not tell Ref
    // that a scene component stands behind it; it has to be found from the object itself.
    struct PartnerComponent : Component, Partner {
        int Answer() const override { return 1; }
    };
    struct PlainPartner : Partner {
        int Answer() const override { return 2; }
    };
    GameObject& host = GameObject::Create("host");
    auto& component = host.AddComponent<PartnerComponent>();
    const PlainPartner plain;
    Ref<const Partner> watched = &component, held = &plain, none = nullptr;
    // Converting from a Ref to the concrete type must carry the watching along, not just copy the
    // pointer; the check after the destruction depends on it.
    const Ref<const Partner> fromRef = Ref<PartnerComponent>(&component);
    ASSERT_TRUE(watched);
    EXPECT_EQ(watched->Answer(), 1);
    EXPECT_EQ(held->Answer(), 2);
    EXPECT_FALSE(none);

    DestroyImmediate(host);
    EXPECT_FALSE(watched);
    EXPECT_EQ(watched.Get(), nullptr);
    EXPECT_FALSE(fromRef);
    // No world tracks the plain object, so destroying the host leaves this Ref as it was; it
    // becomes empty only through Reset.
    EXPECT_TRUE(held);
    EXPECT_EQ(held.Get(), &plain);
    held.Reset();
    EXPECT_FALSE(held);
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateSkipsTheVictim) {
    // Order -1 puts the killer ahead of the victim, so the victim is still waiting for its Update
    // in the same pass when it is destroyed.
    auto& killer = GameObject::Create("killer").AddComponent<Recorder>("killer", -1);
    GameObject& victim = GameObject::Create("victim");
    victim.AddComponent<Recorder>("victim");
    // This frame gets both Starts out of the way, so the next one holds only update entries.
    world.Step(0.1);
    journal.clear();
    // The hook destroys the victim on every call, so only one Step may follow: another would use a
    // reference to an object that is gone.
    killer.onUpdate = [&] { DestroyImmediate(victim); };
    world.Step(0.1);
    // The victim's OnDisable and OnDestroy are recorded during the killer's Update. Its own Update
    // and LateUpdate are missing, though it was due for both when the frame began.
    EXPECT_EQ(journal, (std::vector<std::string>{"killer.Update", "victim.OnDisable", "victim.OnDestroy",
                                                 "killer.LateUpdate"}));
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveComponentsInOrder) {
    // Created in the reverse of their execution order, so the expected list shows that these
    // callbacks go by ExecutionOrder.
    GameObject::Create("b").AddComponent<Recorder>("b", 2);
    GameObject::Create("a").AddComponent<Recorder>("a", 1);
    GameObject& off = GameObject::Create("off");
    off.AddComponent<Recorder>("off");
    off.SetActive(false);
    // Drops the entries of creation and of switching "off" inactive; from here on that component
    // must add nothing.
    journal.clear();
    world.ApplicationPause(true);
    world.ApplicationPause(false);
    world.ApplicationQuit();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Pause", "b.Pause", "a.Resume", "b.Resume", "a.Quit", "b.Quit"}));
}

TEST_F(LifecycleTest, ThrowingCallbackIsContainedAndTheFrameGoesOn) {
    auto& bad = GameObject::Create("bad").AddComponent<Recorder>("bad");
    GameObject::Create("good").AddComponent<Recorder>("good");
    bad.onUpdate = [] { throw std::runtime_error("boom"); };
    // An exception leaving Step would fail the test at this line; the search below then shows that
    // the other component was updated in that same frame.
    world.Step(0.1);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "good.Update"), journal.end());
}

struct Marker : Component {};
struct DerivedMarker : Marker {};

// Has nothing to do in either update while its world is not presented, unless told it has.
class Unwatched : public Component {
public:
    // Ahead of the plain recorder's 0, so a component put back at the end of the pass instead of
    // in its place would change the expected order.
    int ExecutionOrder() const override { return -1; }
    void Update() override {
        journal.push_back("unwatched.Update");
        // Each pass is left by its own call, made from within that pass. While the world is
        // presented neither call is made and the visits go on.
        if (idle && !gameObject().world().Presented()) IdleUnpresented();
    }
    void LateUpdate() override {
        journal.push_back("unwatched.LateUpdate");
        if (idle && !gameObject().world().Presented()) LateIdleUnpresented();
    }
    // Once out of the passes, the component gets no callback in which to notice a change of this
    // flag, so whoever clears it must also call ResumeUpdates.
    bool idle = true;
};

TEST_F(LifecycleTest, AComponentIdleUnwatchedLeavesThePassesUntilWatchedOrResumed) {
    GameObject::Create("plain").AddComponent<Recorder>("plain");
    auto& unwatched = GameObject::Create("unwatched").AddComponent<Unwatched>();
    const std::vector<std::string> both = {"unwatched.Update", "plain.Update", "unwatched.LateUpdate",
                                           "plain.LateUpdate"};
    const std::vector<std::string> plainOnly = {"plain.Update", "plain.LateUpdate"};
    const auto frame = [&] {
        journal.clear();
        world.Step(1.0 / 60.0);
        // The plain recorder's Start appears in the first frame only; removing it lets every frame
        // be compared with the same two lists.
        std::erase_if(journal, [](const std::string& e) { return e.ends_with(".Start"); });
        return journal;
    };
    // Watched, saying so changes nothing.
    EXPECT_EQ(frame(), both);
    EXPECT_EQ(frame(), both);
    world.SetPresented(false);
    EXPECT_EQ(frame(), both);  // the visit that tells it
    EXPECT_EQ(frame(), plainOnly);
    EXPECT_EQ(frame(), plainOnly);
    // Watched again: back in both passes, in its place.
    world.SetPresented(true);
    EXPECT_EQ(frame(), both);
    world.SetPresented(false);
    EXPECT_EQ(frame(), both);
    EXPECT_EQ(frame(), plainOnly);
    // Work to do unwatched: visited every frame from then on.
    unwatched.idle = false;
    // The world is still not presented here, so it is this call, not the flag, that brings the
    // component back.
    world.ResumeUpdates(unwatched);
    world.ResumeUpdates(unwatched);  // listed once however often asked
    EXPECT_EQ(frame(), both);
    EXPECT_EQ(frame(), both);
    // One destroyed while out of the passes is simply gone.
    unwatched.idle = true;
    // Idle again and still unpresented: this is the visit in which it leaves both passes.
    EXPECT_EQ(frame(), both);
    Destroy(unwatched.gameObject());
    EXPECT_EQ(frame(), plainOnly);
    // Presenting brings back components that had left the passes, so a leftover entry for the
    // destroyed one would show up here.
    world.SetPresented(true);
    EXPECT_EQ(frame(), plainOnly);
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveAndFindsDerived) {
    GameObject& hidden = GameObject::Create("hidden");
    hidden.AddComponent<Marker>();
    hidden.SetActive(false);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    auto& d = GameObject::Create("d").AddComponent<DerivedMarker>();
    auto& m = GameObject::Create("m").AddComponent<Marker>();
    // The derived component is returned for a search by its base type, although an exact Marker
    // exists too.
    EXPECT_EQ(FindObjectOfType<Marker>(), &d);
    DestroyImmediate(d.gameObject());
    EXPECT_EQ(FindObjectOfType<Marker>(), &m);
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressAndKeepsPersistentObjects) {
    world.RegisterScene("Next", [](SceneSteps& steps) {
        // The steps run after this loop has ended, so i must be captured by value. Each step
        // counts as one unit of progress.
        for (int i = 0; i < 3; ++i) steps.Add([i] { GameObject::Create("n" + std::to_string(i)); });
    });
    Ref<GameObject> keep = &GameObject::Create("keep");
    // The switch to the new scene destroys "old" but spares this object.
    DontDestroyOnLoad(*keep);
    Ref<GameObject> old = &GameObject::Create("old");
    auto op = world.LoadSceneAsync("Next");
    std::vector<float> progress;
    while (!op->isDone) {
        world.Step(1.0 / 60);
        progress.push_back(op->progress);
        // Ends the test after ten frames if the load never finishes, instead of looping forever.
        ASSERT_LT(progress.size(), 10u);
    }
    EXPECT_EQ(progress.size(), 4u) << "three build steps, then the switch";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(keep);
    EXPECT_FALSE(old);
    EXPECT_NE(world.Find("n2"), nullptr);
    EXPECT_EQ(world.ActiveScene().Name(), "Next");
}

// Work on another thread is a wait step: the load holds there, the progress
// moves by the step's weight and its own share done, and a synchronous load
// blocks on it instead.
TEST_F(LifecycleTest, AWaitStepHoldsTheLoadAndWeightsShareTheProgress) {
    bool ready = false;
    float share = 0.0f;
    world.RegisterScene("Next", [&](SceneSteps& steps) {
        steps.Add([] { GameObject::Create("first"); });
        // Weight 2 between two steps of the default weight 1 gives a total of 4, and building
        // fills 0.9 of the bar. The wait therefore moves from 1/4 to 3/4 of that, with its share
        // scaling the part in between.
        steps.AddWait([&] { return ready; }, 2.0f, [&] { return share; });
        steps.Add([] { GameObject::Create("last"); });
    });
    auto op = world.LoadSceneAsync("Next");
    world.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(op->progress, 0.9f * 1.0f / 4.0f);
    for (int i = 0; i < 5; ++i) world.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(op->progress, 0.9f * 1.0f / 4.0f) << "nothing is ready yet";
    share = 0.5f;
    world.Step(1.0 / 60);
    // The first step's 1 plus half of the wait's 2 makes 2 of 4, or 0.45.
    EXPECT_FLOAT_EQ(op->progress, 0.9f * 2.0f / 4.0f);
    EXPECT_EQ(world.Find("last"), nullptr);
    ready = true;
    world.Step(1.0 / 60);
    // Once ready, the wait counts in full although its share still says 0.5. The step after it has
    // not run yet; it gets the next frame.
    EXPECT_FLOAT_EQ(op->progress, 0.9f * 3.0f / 4.0f);
    world.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    // All steps are finished at 0.9, but the load is done only after one more frame, the one that
    // switches scenes.
    EXPECT_FALSE(op->isDone);
    world.Step(1.0 / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(world.Find("last"), nullptr);

    // Atomic because the worker writes it while the loading thread polls it.
    std::atomic<bool> done{false};
    world.RegisterScene("Blocking", [&](SceneSteps& steps) {
        steps.AddWait([&] { return done.load(); });
        // The object's name records whether the flag was set when this step ran, so finding
        // "after" proves that the wait came first.
        steps.Add([&] { GameObject::Create(done ? "after" : "before"); });
    });
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        done = true;
    });
    world.LoadScene("Blocking");
    // Must come before the end of the test: destroying a thread that is still joinable terminates
    // the program.
    worker.join();
    EXPECT_NE(world.Find("after"), nullptr);
}

// What each frame of a load reports for a list of step weights: a weight
// that makes no sense counts nothing, weightless steps share the bar
// equally, and a wait step's own share is kept within 0..1.
TEST(SceneLoadTest, StepWeightsShareTheNinetyPercentOfBuilding) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<float> weights;  // a run step each
        float waitWeight, waitShare;  // a wait step after them that never finishes, when its weight >= 0
        std::vector<float> progress;  // after each frame
    };
    // For the heavy middle the total is 10, giving 0.9 * 1/10 = 0.09, then 0.9 * 9/10 = 0.81. With
    // {-5, NaN, 2} only the 2 counts, so the bar jumps from 0 to 0.9 on the third frame. A wait
    // share of 7 is cut to 1: half the weight is 0.45, and the wait then shows 0.9 without ever
    // being ready.
    const Case cases[] = {
        {"three equal steps", {1, 1, 1}, -1, 0, {0.3f, 0.6f, 0.9f}},
        {"a heavy middle", {1, 8, 1}, -1, 0, {0.09f, 0.81f, 0.9f}},
        {"negative and NaN weigh nothing", {-5, nan, 2}, -1, 0, {0.0f, 0.0f, 0.9f}},
        {"all weightless", {0, 0, 0, 0}, -1, 0, {0.225f, 0.45f, 0.675f, 0.9f}},
        {"a wait's share past 1", {1}, 1, 7.0f, {0.45f, 0.9f, 0.9f}},
        {"a wait's share below 0", {1}, 1, -3.0f, {0.45f, 0.45f, 0.45f}},
        {"a wait's NaN share", {1}, 1, nan, {0.45f, 0.45f, 0.45f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        world.RegisterScene("Next", [&c](SceneSteps& steps) {
            for (float w : c.weights) steps.Add([] {}, w);
            if (c.waitWeight >= 0) steps.AddWait([] { return false; }, c.waitWeight, [&c] { return c.waitShare; });
        });
        auto op = world.LoadSceneAsync("Next");
        for (size_t i = 0; i < c.progress.size(); ++i) {
            world.Step(1.0 / 60);
            EXPECT_NEAR(op->progress, c.progress[i], 1e-5f) << "frame " << i;
        }
        // One frame beyond the list: a load without a wait switches scenes and reaches 1, while
        // one held by its wait stays at the last value.
        world.Step(1.0 / 60);
        EXPECT_EQ(op->isDone, c.waitWeight < 0);
        EXPECT_FLOAT_EQ(op->progress, c.waitWeight < 0 ? 1.0f : c.progress.back());
    }
}

// A build step or a wait that throws is logged like a callback; the load
// goes on (a throwing wait counts as ready), asynchronous or not.
TEST_F(LifecycleTest, AStepThatThrowsIsLoggedAndTheLoadGoesOn) {
    std::vector<std::string> errors;
    Log::SetCapture([&](LogLevel level, std::string_view tag, std::string_view message) {
        // Other messages are ignored, so the count below is of scene errors alone.
        if (level == LogLevel::Error && tag == "scene") errors.emplace_back(message);
    });
    world.RegisterScene("Next", [](SceneSteps& steps) {
        steps.Add([] { GameObject::Create("first"); });
        steps.Add([] { throw std::runtime_error("no level data"); });
        // Throws an int to reach the path for exceptions not derived from std::exception. The
        // return type is spelled out because a body without a return statement would be deduced as
        // void.
        steps.AddWait([]() -> bool { throw 42; });
        steps.Add([] { GameObject::Create("last"); });
    });
    auto op = world.LoadSceneAsync("Next");
    for (int i = 0; i < 10 && !op->isDone; ++i) world.Step(1.0 / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.ActiveScene().Name(), "Next");
    EXPECT_NE(world.Find("first"), nullptr);
    EXPECT_NE(world.Find("last"), nullptr);
    ASSERT_EQ(errors.size(), 2u);
    // Step numbers in the messages start at 1 and count waits and run steps together.
    EXPECT_EQ(errors[0], "build step 2 of 'Next' threw: no level data");
    EXPECT_EQ(errors[1], "build step 3 of 'Next' threw a non-standard exception");

    errors.clear();
    world.LoadScene("Next");
    EXPECT_NE(world.Find("last"), nullptr);
    EXPECT_EQ(errors.size(), 2u);
    // The capture refers to the local errors vector, so it has to be replaced before that vector
    // goes out of scope.
    Log::SetCapture({});
}

// One load at a time: a second asked for meanwhile is refused and never
// reports done; the first finishes as if it had not been asked.
TEST_F(LifecycleTest, ASecondLoadWhileOneRunsIsRefused) {
    world.RegisterScene("A", [](SceneSteps& steps) { steps.Add([] { GameObject::Create("a"); }); });
    world.RegisterScene("B", [](SceneSteps& steps) { steps.Add([] { GameObject::Create("b"); }); });
    auto a = world.LoadSceneAsync("A");
    auto b = world.LoadSceneAsync("B");
    auto missing = world.LoadSceneAsync("Nowhere");
    // Scene A needs two frames, one to build and one to switch. Five would also be enough for B if
    // it had merely been queued, so its unfinished state shows a refusal.
    for (int i = 0; i < 5; ++i) world.Step(1.0 / 60);
    EXPECT_TRUE(a->isDone);
    EXPECT_FALSE(b->isDone);
    EXPECT_FALSE(missing->isDone);
    EXPECT_EQ(world.ActiveScene().Name(), "A");
    EXPECT_EQ(world.Find("b"), nullptr);
}

TEST_F(LifecycleTest, FindByPath) {
    GameObject& screen = GameObject::Create("MainScreen");
    GameObject& button = GameObject::Create("buttonWorker", &screen.transform());
    // Lookup by path reaches inactive objects too, unlike the search by type.
    button.SetActive(false);
    EXPECT_EQ(world.Find("MainScreen/buttonWorker"), &button);
    EXPECT_EQ(world.Find("MainScreen/nothing"), nullptr);
    EXPECT_EQ(button.Path(), "MainScreen/buttonWorker");
}

}  // namespace
}  // namespace engine
