/*
 * Runs the scene objects: creates them, wakes their components, drives each frame and tears down
 * what is destroyed. Register, Activate and AwakenScene lead to AwakenIfActive, which puts a
 * component in the sorted lists that Step works through. Destruction has two stages: DestroyNow
 * delivers the last callbacks and marks things dead, and Compact frees them once frameDepth_ is
 * back at 0, so pointers held by a running frame stay valid. Scene loads build into a scene whose
 * components stay asleep until FinishScene has removed the old one.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <exception>
#include <iterator>
#include <thread>
#include <typeinfo>

#include "engine/log/Log.h"
#include "engine/scene/DrawEpoch.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
World* current = nullptr;

bool RunsBefore(const Component* a, const Component* b) {
    const int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
    return oa != ob ? oa < ob : a->InstanceId() < b->InstanceId();
}

// A scene step's call, contained like a component callback: logged, and the
// load goes on with `fallback` (a failed wait counts as ready, so the bar
// never sticks).
template <typename R, typename F>
R CallStep(const std::string& scene, size_t index, R fallback, F&& f) {
    try {
        return f();
    } catch (const std::exception& e) {
        Log::Error("scene", "build step {} of '{}' threw: {}", index + 1, scene, e.what());
    } catch (...) {
        Log::Error("scene", "build step {} of '{}' threw a non-standard exception", index + 1, scene);
    }
    return fallback;
}

void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().Children()) CollectSubtree(child->gameObject(), out);
}
}  // namespace

World::World() : tweens_(std::make_unique<TweenManager>(clock_)), store_(std::make_unique<SettingsStore>()) {
    assert(!current && "only one World at a time");
    current = this;
    Time::Attach(clock_);
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
    persistentScene_ = scenes_.back().get();
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    activeScene_ = scenes_.back().get();
    layerNames_[0] = "Default";
}

World::~World() {
    // Holds back Compact, which could otherwise squeeze objects_ under the index loop below.
    ++frameDepth_;
    // Roots first; DestroyNow takes each subtree with it. Indexes, because
    // OnDestroy may create objects.
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i] && objects_[i]->IsAlive() && !objects_[i]->transform().Parent()) DestroyNow(*objects_[i]);
    routines_.StopAll();
    tweens_.reset();
    --frameDepth_;
    Compact();
    graveyard_.clear();
    objects_.clear();
    objectIds_.clear();
    OnReset().Invoke();
    Time::Detach();
    current = nullptr;
}

World& World::Current() {
    assert(current && "no World exists");
    return *current;
}

bool World::HasCurrent() { return current != nullptr; }

Event<>& World::OnReset() {
    // Static, so it outlives a World, and a listener added once also hears the end of later ones.
    static Event<> event;
    return event;
}

void World::LogCallbackError(const Component& c, const char* callback, const char* what) {
    Log::Error("scene", "{}.{} on '{}' threw: {}", typeid(c).name(), callback,
               c.IsAlive() ? c.gameObject().Name() : std::string("(destroyed)"), what);
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject().scene() : (buildingScene_ ? buildingScene_ : activeScene_);
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, scene, std::move(name))));
    GameObject& o = *objects_.back();
    // Kept index for index beside objects_. Ids grow with creation, so the list is sorted and
    // Compact can find an object by binary search.
    objectIds_.push_back(o.InstanceId());
    if (parent) o.transform().SetParent(parent, false);
    return o;
}

void World::Register(Component& c) {
    if (c.gameObject().scene() && c.gameObject().scene()->IsBuilding()) return;
    AwakenIfActive(c);
}

// Brings a component as far as its state allows: Awake once, then a place in the list of starts,
// then OnEnable. It may be called again at any time, as the flags let a stage happen only when
// due. A disabled component on an active object gets Awake but no OnEnable.
void World::AwakenIfActive(Component& c) {
    if (!c.IsAlive() || !c.gameObject().ActiveInHierarchy()) return;
    if (!c.awakened_) {
        c.awakened_ = true;
        // Fixed here, because the key must find the same entry again on removal even if
        // ExecutionOrder later answers differently.
        c.listedOrder_ = c.ExecutionOrder();
        // One entry per concrete type, shared by its instances. Components keep a pointer to it,
        // so an entry must not move or go while they live.
        UpdateKind& kind = updateKinds_[std::type_index(typeid(c))];
        c.updateKind_ = &kind;
        sorted_.Insert(ListKey(c), &c);
        if (!kind.noUpdate) updating_.Insert(ListKey(c), &c);
        if (!kind.noLateUpdate) lateUpdating_.Insert(ListKey(c), &c);
        Call(c, "Awake", [&] { c.Awake(); });
        if (!c.IsAlive()) return;
    }
    if (!c.started_ && !c.startListed_) {
        c.startListed_ = true;
        pendingStart_.Insert(ListKey(c), &c);
    }
    // Read afresh, as Awake may have changed these. If Awake disables and re-enables its own
    // component, the nested call already delivers OnEnable, and onEnableDelivered_ stops a second
    // one here.
    if (c.enabled_ && !c.onEnableDelivered_ && c.gameObject().ActiveInHierarchy()) {
        c.onEnableDelivered_ = true;
        Call(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void World::Activate(GameObject& root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    std::vector<Component*> comps;
    for (GameObject* o : subtree)
        if (o->ActiveInHierarchy() && !(o->scene() && o->scene()->IsBuilding()))
            for (const auto& c : o->components_)
                if (c->IsAlive()) comps.push_back(c.get());
    for (Component* c : comps) AwakenIfActive(*c);
}

void World::DeliverDisable(Component& c) {
    if (!c.onEnableDelivered_) return;
    // Cleared before the call, so an OnDisable that disables or destroys its own component is not
    // delivered twice.
    c.onEnableDelivered_ = false;
    Call(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::Deactivate(GameObject& root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // Indexes: a callback may add components to the object it runs on.
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.IsAlive()) continue;
            // Deactivation and destruction stop routines; merely disabling the component does not.
            if (c.startedRoutines_) routines_.StopAllOf(&c);
            DeliverDisable(c);
        }
}

void World::AwakenScene(Scene& scene) {
    std::vector<Component*> comps;
    for (const auto& o : objects_)
        if (o && o->IsAlive() && o->scene() == &scene)
            for (const auto& c : o->components_)
                if (c->IsAlive() && !c->awakened_) comps.push_back(c.get());
    // Components on inactive objects are sorted in too, but AwakenIfActive passes them over until
    // their object is first activated.
    std::stable_sort(comps.begin(), comps.end(), RunsBefore);
    for (Component* c : comps) AwakenIfActive(*c);
}

void World::RunPendingStarts() {
    if (pendingStart_.Empty()) return;
    // Already in execution order: the list is kept sorted as it grows. Ones
    // listed by these starts wait for the next frame.
    const std::vector<Component*> batch = pendingStart_.TakeAll();
    for (Component* c : batch) {
        c->startListed_ = false;
        // One that waits is listed again when it is enabled or activated, and
        // starts in the first frame it is both.
        if (!c->IsAlive() || c->started_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        Call(*c, "Start", [&] { c->Start(); });
    }
}

// Fills the same buffer as RunUpdates, so a walk over snapshot_ must not start inside another one.
void World::SnapshotSorted() { sorted_.CopyTo(snapshot_); }

// Visits the listed components and afterwards drops those that need no more visits. The first call
// to the empty base Update marks the whole type: of 500 such components that are ready to run, one
// is called, the other 499 are skipped by the flag and all 500 leave the list. Later ones of that
// type are not listed at all. An override must therefore not call the base version, or its type
// stops being updated.
template <bool Late>
void World::RunUpdates(ExecutionList& list) {
    // A copy: callbacks may add or destroy components (freed only in Compact).
    list.CopyTo(snapshot_);
    noneFound_.clear();
    for (Component* c : snapshot_) {
        if (!c->IsAlive()) continue;
        bool& typeHasNone = Late ? c->updateKind_->noLateUpdate : c->updateKind_->noUpdate;
        if (typeHasNone) {
            noneFound_.push_back(c);
            continue;
        }
        if (!c->started_ || !c->enabled_ || !c->gameObject_->ActiveInHierarchy()) continue;
        if constexpr (Late) {
            Call(*c, "LateUpdate", [&] { c->LateUpdate(); });
            typeHasNone = c->noLateUpdate_;
        } else {
            Call(*c, "Update", [&] { c->Update(); });
            typeHasNone = c->noUpdate_;
        }
        if (typeHasNone) {
            noneFound_.push_back(c);
            continue;
        }
        bool& idle = Late ? c->lateIdleUnpresented_ : c->idleUnpresented_;
        if (idle && !presented_ && c->IsAlive()) {
            (Late ? c->lateParked_ : c->parked_) = true;
            // True for the first of the two lists only, so a component parked from both is
            // remembered once. When Update parks it, lateParked_ is still false and it is added;
            // when LateUpdate parks it too, both are set and it is not added again.
            if (!c->parked_ || !c->lateParked_) {
                if (parked_.size() == parked_.capacity()) std::erase_if(parked_, [](const Ref<Component>& r) { return !r; });
                parked_.emplace_back(c);
            }
            noneFound_.push_back(c);
        }
        // Taken back after a full visit, so the callback has to say again each time that it is
        // idle.
        idle = false;
    }
    for (Component* c : noneFound_) list.Remove(ListKey(*c), c);
}

void World::SetPresented(bool presented) {
    presented_ = presented;
    if (!presented_) return;
    std::vector<Ref<Component>> parked;
    parked.swap(parked_);
    for (const Ref<Component>& c : parked)
        if (Component* component = c.Get()) ResumeUpdates(*component);
}

void World::ResumeUpdates(Component& c) {
    if (c.parked_) updating_.Insert(ListKey(c), &c);
    if (c.lateParked_) lateUpdating_.Insert(ListKey(c), &c);
    // Cleared so that a second call inserts nothing: parked_ may still name a component that was
    // resumed on its own.
    c.parked_ = c.lateParked_ = false;
}

// The order matters to callbacks: tweens advance between Update and LateUpdate, so LateUpdate sees
// what they moved this frame. Objects passed to Destroy live on until the late updates and the
// scene load are over.
void World::Step(double realDelta) {
    ++frameDepth_;
    clock_.Advance(realDelta);

    RunPendingStarts();

    RunUpdates<false>(updating_);

    routines_.Resume();

    tweens_->Advance(clock_.DeltaTime(), clock_.UnscaledDeltaTime());

    RunUpdates<true>(lateUpdating_);

    StepSceneLoad();

    std::vector<Ref<GameObject>> objects;
    // Swapped out, since an OnDestroy may ask for more. New object requests land in a fresh list
    // and wait for the next frame, while component requests made here are still met below.
    objects.swap(pendingDestroyObjects_);
    for (auto& ref : objects)
        if (ref) DestroyNow(*ref);
    std::vector<Ref<Component>> comps;
    comps.swap(pendingDestroyComponents_);
    for (auto& ref : comps)
        if (ref) DestroyNow(*ref);
    if (!delayedDestroys_.empty()) {
        std::vector<DelayedDestroy> due;
        // Due ones are only collected here: DestroyNow runs callbacks that may add to
        // delayedDestroys_, which must not happen while erase_if walks it.
        std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
            if (!d.object) return true;
            // Measured in game time: asked at 10.0 with 2.5 seconds, an object goes in the first
            // frame whose GameTime is 12.5 or more.
            if (d.dueGameTime > clock_.GameTime()) return false;
            due.push_back(d);
            return true;
        });
        for (auto& d : due)
            if (d.object) DestroyNow(*d.object);
    }

    store_->Tick(realDelta);

    --frameDepth_;
    Compact();
}

void World::SetStore(std::unique_ptr<SettingsStore> store) {
    if (store) store_ = std::move(store);
}

void World::ApplicationPause(bool paused) {
    SnapshotSorted();
    for (Component* c : snapshot_)
        if (c->IsAlive() && c->gameObject().ActiveInHierarchy())
            Call(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    // After the callbacks, so settings they have just written are flushed too.
    if (paused) store_->Flush();
}

void World::ApplicationQuit() {
    SnapshotSorted();
    for (Component* c : snapshot_)
        if (c->IsAlive() && c->gameObject().ActiveInHierarchy())
            Call(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    store_->Flush();
}

void World::Destroy(GameObject& object) {
    if (!object.IsAlive() || object.destroyPending_) return;
    object.destroyPending_ = true;
    pendingDestroyObjects_.push_back(&object);
}

void World::Destroy(GameObject& object, double gameSeconds) {
    if (gameSeconds <= 0.0) return Destroy(object);
    delayedDestroys_.push_back({&object, clock_.GameTime() + gameSeconds});
}

void World::Destroy(Component& component) {
    if (component.IsAlive()) pendingDestroyComponents_.push_back(&component);
}

void World::DestroyImmediate(GameObject& object) { DestroyNow(object); }
void World::DestroyImmediate(Component& component) { DestroyNow(component); }

// Works in passes over the subtree: first OnDisable, then OnDestroy for the awakened components,
// and only then is anything marked dead. So a callback can still use the other objects of the
// subtree.
void World::DestroyNow(GameObject& object) {
    if (!object.IsAlive()) return;
    Deactivate(object);
    // Collected after Deactivate, because an OnDisable may add or move children.
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.IsAlive() && c.awakened_) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    bool laysOut = false;
    for (GameObject* o : subtree) {
        for (const auto& c : o->components_) {
            if (c->startedRoutines_) routines_.StopAllOf(c.get());  // ones OnDestroy may have started
            if (c->draws_ && c->IsAlive()) DrawEpoch::Advance();
            // One destroyed on its own earlier is already listed and must not be added again.
            if (c->IsAlive()) deadComponents_.push_back(c.get());
            c->MarkDestroyed();
        }
        o->MarkDestroyed();
        deadObjectList_.push_back(o);
        laysOut = laysOut || o->transform().laysOut_;
    }
    // A rectangle leaves its path: one named alike behind it may answer now.
    if (laysOut) LayoutEpoch::AdvanceStructure();
    // Only the top is unlinked, as the links inside the subtree go with it. The surviving parent
    // must not keep a pointer to a freed Transform.
    if (Transform* parent = object.transform().Parent()) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform()), siblings.end());
        object.transform().parent_ = nullptr;
    }
    needsCompaction_ = true;
    deadObjects_ = true;
    // Outside a frame the memory goes at once, so the caller's reference is dead on return.
    if (frameDepth_ == 0) Compact();
}

void World::DestroyNow(Component& c) {
    if (!c.IsAlive()) return;
    if (c.startedRoutines_) routines_.StopAllOf(&c);
    DeliverDisable(c);
    if (c.awakened_) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
    if (c.startedRoutines_) routines_.StopAllOf(&c);
    c.MarkDestroyed();
    if (c.laysOut_) LayoutEpoch::AdvanceStructure();  // GetComponent no longer finds it
    if (c.draws_) DrawEpoch::Advance();
    deadComponents_.push_back(&c);
    needsCompaction_ = true;
    if (c.gameObject_) objectsWithDeadComponents_.push_back(c.gameObject_);
    if (frameDepth_ == 0) Compact();
}

// Frees what was destroyed. Runs outside every callback loop, so no iteration
// holds a pointer to what goes.
void World::Compact() {
    if (frameDepth_ > 0 || !needsCompaction_) return;
    needsCompaction_ = false;
    // Each dead one is looked up by its key: the cost follows the deaths,
    // not the number of components.
    for (Component* c : deadComponents_) {
        // Read from the component itself, so the lists are cleared before anything is freed. One
        // that was never awakened is in none of them, and Remove just returns false.
        const ExecutionList::Key key = ListKey(*c);
        sorted_.Remove(key, c);
        updating_.Remove(key, c);
        lateUpdating_.Remove(key, c);
        if (c->startListed_) pendingStart_.Remove(key, c);
    }
    deadComponents_.clear();
    snapshot_.clear();
    // Only the objects that lost a component on their own; a dead object
    // takes all of its components with it.
    for (GameObject* o : objectsWithDeadComponents_)
        if (o->IsAlive())
            std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
    objectsWithDeadComponents_.clear();
    if (deadObjects_) {
        deadObjects_ = false;
        // Freed in creation order, as a pass over the objects would.
        std::sort(deadObjectList_.begin(), deadObjectList_.end(),
                  [](const GameObject* a, const GameObject* b) { return a->InstanceId() < b->InstanceId(); });
        for (GameObject* o : deadObjectList_) {
            const auto at = std::lower_bound(objectIds_.begin(), objectIds_.end(), o->InstanceId());
            if (at == objectIds_.end() || *at != o->InstanceId()) continue;
            auto& slot = objects_[static_cast<size_t>(at - objectIds_.begin())];
            if (slot.get() != o) continue;  // listed twice
            // Moving it out leaves a null hole while its id stays behind, so the binary search
            // keeps working. The object's destructor runs at the end, when the bookkeeping is
            // done.
            graveyard_.push_back(std::move(slot));
            ++objectHoles_;
        }
        deadObjectList_.clear();
        // With 100 slots, 50 holes are left alone and 51 trigger the squeeze, so its cost is
        // spread over the deaths.
        if (objectHoles_ * 2 > objects_.size()) {
            SqueezeHoles(objects_, objectIds_);
            objectHoles_ = 0;
        }
    }
    graveyard_.clear();
}

void World::DontDestroyOnLoad(GameObject& object) {
    Transform* root = &object.transform();
    while (root->Parent()) root = root->Parent();
    std::vector<GameObject*> subtree;
    // The whole tree moves, as FinishScene looks at the scene of roots only and a root takes its
    // children with it.
    CollectSubtree(root->gameObject(), subtree);
    for (GameObject* o : subtree) {
        o->scene_ = persistentScene_;
        o->dontDestroyOnLoad_ = true;
    }
}

// For "A/B", tries the roots named A in creation order, so a second A is tried if the first has no
// B. Below a root only the first child of a name is followed, with no going back. A trailing
// slash, as in "A/", still gives A.
GameObject* World::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (!o || !Findable(*o) || o->transform().Parent() || o->Name() != rootName) continue;
        Transform* t = &o->transform();
        std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        while (t && !rest.empty()) {
            const size_t next = rest.find('/');
            t = t->Find(rest.substr(0, next));
            rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        }
        if (t) return &t->gameObject();
    }
    return nullptr;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (o && Findable(*o) && !o->transform().Parent()) roots.push_back(o.get());
    return roots;
}

size_t World::ObjectCount() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(),
                                             [](const auto& o) { return o && o->IsAlive(); }));
}

void World::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

bool World::HasScene(const std::string& name) const { return builders_.count(name) > 0; }

Scene& World::BeginScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(name));
    Scene& scene = *scenes_.back();
    scene.building_ = true;
    return scene;
}

void World::FinishScene(Scene& scene) {
    // The old scene goes before the new one wakes, so singleton searches in
    // the new scene's Awake never find a manager that is about to vanish.
    ++frameDepth_;
    std::vector<Ref<GameObject>> old;
    for (const auto& o : objects_)
        if (o && o->IsAlive() && !o->transform().Parent() && o->scene() != &scene && o->scene() != persistentScene_)
            old.push_back(o.get());
    for (auto& ref : old)
        if (ref) DestroyNow(*ref);
    --frameDepth_;
    Compact();
    // A scene still named by a live object must stay, or that object's scene_ would dangle: moving
    // a child under a persistent object, for instance, does not change its scene.
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) {
        if (s.get() == &scene || s.get() == persistentScene_) return false;
        for (const auto& o : objects_)
            if (o && o->IsAlive() && o->scene() == s.get()) return false;
        return true;
    });
    activeScene_ = &scene;
    // Cleared before AwakenScene, or Register would hold back components that an Awake adds, with
    // no later scene completion to wake them. With activeScene_ already switched, objects an Awake
    // creates without a parent belong to the new scene.
    scene.building_ = false;
    LayoutEpoch::AdvanceStructure();  // its rectangles are found by path from now on
    AwakenScene(scene);
}

void World::LoadScene(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("scene", "no scene named '{}' is registered", name);
        return;
    }
    Scene& scene = BeginScene(name);
    SceneSteps steps;
    buildingScene_ = &scene;
    it->second(steps);
    for (size_t i = 0; i < steps.steps_.size(); ++i) {
        const SceneSteps::Step& step = steps.steps_[i];
        if (step.run) CallStep(name, i, true, [&] { step.run(); return true; });
        // Blocks the calling thread, asking about once a millisecond; no frame runs meanwhile.
        if (step.ready)
            while (!CallStep(name, i, true, step.ready)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    buildingScene_ = nullptr;
    FinishScene(scene);
}

// For an unknown name, or while another load runs, the operation returned stays at progress 0 and
// its `completed` never fires. Otherwise the builder is called here to list its steps, and
// StepSceneLoad runs them.
std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->sceneName = name;
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("scene", "no scene named '{}' is registered", name);
        return operation;
    }
    if (asyncLoad_) {
        Log::Warning("scene", "a scene load is running; '{}' waits for nothing and is ignored", name);
        return operation;
    }
    asyncLoad_ = std::make_unique<AsyncLoad>();
    asyncLoad_->operation = operation;
    asyncLoad_->scene = &BeginScene(name);
    buildingScene_ = asyncLoad_->scene;
    it->second(asyncLoad_->steps);
    // Set only while building code runs, so what the old scene creates between steps stays in the
    // old scene.
    buildingScene_ = nullptr;
    return operation;
}

// Takes one step per frame. Once they have run, the switch gets a frame of its own; a load without
// steps switches at the first call.
void World::StepSceneLoad() {
    if (!asyncLoad_) return;
    AsyncLoad& load = *asyncLoad_;
    auto& steps = load.steps.steps_;
    if (load.next < steps.size()) {
        SceneSteps::Step& step = steps[load.next];
        float partial = 0.0f;  // of a wait step still running
        const std::string& name = load.operation->sceneName;
        if (step.run) {
            buildingScene_ = load.scene;
            CallStep(name, load.next, true, [&] { step.run(); return true; });
            buildingScene_ = nullptr;
            ++load.next;
        } else if (CallStep(name, load.next, true, step.ready)) {
            ++load.next;
        } else if (step.progress) {
            const float share = CallStep(name, load.next, 0.0f, step.progress);
            // NaN (a share nobody computed) counts as nothing done.
            partial = step.weight * (share >= 0.0f ? std::min(share, 1.0f) : 0.0f);
        }
        // With weights 1 and 3, the first step done and the second a wait that reports 0.5,
        // partial is 1.5 and done reaches 2.5 of 4, so progress is 0.9 * 0.625 = 0.5625.
        float total = 0.0f, done = partial;
        for (size_t i = 0; i < steps.size(); ++i) {
            total += steps[i].weight;
            if (i < load.next) done += steps[i].weight;
        }
        if (total <= 0.0f) {  // weightless steps count one each
            // Three such steps with one done give 0.9 * 1 / 3 = 0.3.
            total = static_cast<float>(steps.size());
            done = static_cast<float>(load.next);
        }
        // Building is at most 90%; the switch to the new scene is the rest.
        load.operation->progress = 0.9f * done / total;
        return;
    }
    // Taken out first, so asyncLoad_ is empty when the new scene's Awake or a `completed` listener
    // asks for the next load, which would otherwise be refused.
    std::unique_ptr<AsyncLoad> done = std::move(asyncLoad_);
    FinishScene(*done->scene);
    done->operation->progress = 1.0f;
    done->operation->isDone = true;
    done->operation->completed.Invoke();
}

void World::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) layerNames_[static_cast<size_t>(layer)] = std::move(name);
}

int World::NameToLayer(std::string_view name) const {
    // The lowest layer wins when two share a name. A layer without a name is passed over, so an
    // empty name gives -1.
    for (size_t i = 0; i < layerNames_.size(); ++i)
        if (!layerNames_[i].empty() && layerNames_[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& World::LayerToName(int layer) const {
    // Static, because a reference is returned and a local would be gone.
    static const std::string none;
    return (layer >= 0 && layer < 32) ? layerNames_[static_cast<size_t>(layer)] : none;
}

}  // namespace engine
