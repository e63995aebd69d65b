// The scene runner: owns every object, the clock, the routines and the other
// per-frame services, and runs one frame in this fixed order:
//   (1) platform events and input, pointer events to the UI   [the Application, before Step]
//   (2) pending Starts, in execution order
//   (3) Update
//   (4) routines resumed
//   (5) tweens and timers advanced
//   (6) LateUpdate, then one step of an asynchronous scene load
//   (7) deferred destroys, then delayed destroys that are due
//   (8) the settings store's write-behind flush when due
//   (9) rendering                                              [the Application, after Step]
// Lifecycle rules:
//   - Awake then OnEnable run when a component is added to an active object,
//     or at the object's first activation. Components of a scene that is being
//     built are awakened together, in execution order, once it is complete.
//   - Start runs once, at step (2) of the first frame in which the component is
//     active and enabled; Update only runs after it.
//   - Lower ExecutionOrder runs first for every callback; ties in creation order.
//   - Deactivating an object runs OnDisable and stops its routines; destroying
//     runs OnDisable then OnDestroy, stops routines, and empties every Ref.
//   - An exception escaping a callback is logged as an error; the frame goes on.
// Only one World is current at a time (tests make one per case), which is the
// one place class-wide game state is reset between tests: see OnReset.
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/ExecutionList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoad.h"
#include "engine/time/Clock.h"
#include "engine/time/RoutineScheduler.h"

namespace engine {

// Per component type: whether its Update / LateUpdate turned out to be the
// empty base one.
struct UpdateKind {
    bool noUpdate = false;
    bool noLateUpdate = false;
};

class SettingsStore;
class TweenManager;
class TimerManager;
class Physics;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();
    // Runs when any World is destroyed, so class-wide game state (singleton
    // caches, saved-key prefixes) can be reset in one place.
    static Event<>& OnReset();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return *tweens_; }
    // The settings store; in memory unless SetStore gave another. Flushed,
    // synced, on pause and quit.
    SettingsStore& store() { return *store_; }
    const SettingsStore& store() const { return *store_; }
    void SetStore(std::unique_ptr<SettingsStore> store);

    // Whether anyone watches this world. Headless runs turn it off before the
    // scene loads and skip what only shows: layer meshes, the camera, limb
    // poses, scenery and cosmetic objects (flying icons, effects). Game logic
    // runs the same either way and never depends on it.
    bool Presented() const { return presented_; }
    // Presenting lists again the components that left the update lists as
    // idle while not presented.
    void SetPresented(bool presented);
    // Lists again a component that left the update lists as idle while not
    // presented (Component::IdleUnpresented), now that it has work again.
    void ResumeUpdates(Component& component);

    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    // At the end of this frame (step 7).
    void Destroy(GameObject& object);
    // After `gameSeconds` of scaled time.
    void Destroy(GameObject& object, double gameSeconds);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    // The first component of type T (or derived) on an active object of the
    // loaded scenes, in creation order of the objects.
    template <typename T>
    T* FindObjectOfType() const {
        for (const auto& o : objects_)
            if (o && Findable(*o) && o->ActiveInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (o && Findable(*o) && o->ActiveInHierarchy())
                for (const auto& c : o->Components())
                    if (c->IsAlive())
                        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // An object by its '/'-separated path of names from a root, active or not.
    GameObject* Find(std::string_view path) const;
    std::vector<GameObject*> RootObjects() const;
    size_t ObjectCount() const;

    // Steps (2)-(8) of one frame of `realDelta` real seconds.
    void Step(double realDelta);
    void ApplicationPause(bool paused);
    void ApplicationQuit();

    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    // Builds the scene now and replaces the current one.
    void LoadScene(const std::string& name);
    // Builds it one step per frame; the current scene stays until it is done.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    Scene& ActiveScene() { return *activeScene_; }

    // Layer names ("Crush", "Treasure"...), 0..31.
    void SetLayerName(int layer, std::string name);
    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;

    // Runs a component callback; an exception is logged, never propagated.
    template <typename F>
    static void Call(Component& c, const char* callback, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogCallbackError(c, callback, e.what());
        } catch (...) {
            LogCallbackError(c, callback, "a non-standard exception");
        }
    }

private:
    friend class GameObject;
    friend class Component;

    static void LogCallbackError(const Component& c, const char* callback, const char* what);

    struct DelayedDestroy {
        Ref<GameObject> object;
        double dueGameTime;
    };
    struct AsyncLoad {
        std::shared_ptr<SceneLoadOperation> operation;
        Scene* scene;
        SceneSteps steps;
        size_t next = 0;
    };

    bool Findable(const GameObject& o) const { return o.IsAlive() && !(o.scene_ && o.scene_->building_); }
    void Register(Component& c);
    void AwakenIfActive(Component& c);
    void AwakenScene(Scene& scene);
    void Activate(GameObject& root);
    void Deactivate(GameObject& root);
    void DeliverDisable(Component& c);
    void RunPendingStarts();
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void Compact();
    void StepSceneLoad();
    Scene& BeginScene(const std::string& name);
    void FinishScene(Scene& scene);
    void SnapshotSorted();
    // One of the two update passes over `list`; drops the components found to have none.
    template <bool Late>
    void RunUpdates(ExecutionList& list);
    static ExecutionList::Key ListKey(const Component& c) { return {c.listedOrder_, c.InstanceId()}; }

    Clock clock_;
    RoutineScheduler routines_{clock_};
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<SettingsStore> store_;

    // Creation order; a freed object leaves a null hole (its id stays in
    // objectIds_, so the list still sorts) until holes are half of it.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<uint64_t> objectIds_;
    size_t objectHoles_ = 0;
    ExecutionList sorted_;  // awakened, by (order, creation)
    // The awakened ones whose type's Update / LateUpdate has not shown itself
    // to be the empty base one, in the same order. What one component of a
    // type shows holds for every component of that type (the base versions
    // are the only ones that note it), so a type found without an update is
    // never listed again, and its components already listed leave the list
    // the first time a pass meets them, called or not: a widget hidden before
    // its first update costs nothing from then on.
    ExecutionList updating_;
    ExecutionList lateUpdating_;
    std::unordered_map<std::type_index, UpdateKind> updateKinds_;  // nodes: stable addresses
    std::vector<Component*> snapshot_;
    std::vector<Component*> noneFound_;  // of the update pass running
    // Out of an update list as idle while not presented; destroyed ones
    // read as empty.
    std::vector<Ref<Component>> parked_;
    // Awakened and not started, by (order, creation). One found waiting
    // (disabled, or on an inactive object) leaves the list; the enabling or
    // activation that makes it ready passes AwakenIfActive, which lists it
    // again, so the list holds only the few that may start.
    ExecutionList pendingStart_;
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    bool needsCompaction_ = false;
    bool deadObjects_ = false;
    std::vector<GameObject*> objectsWithDeadComponents_;  // alive when listed
    // Destroyed since the last compaction, still in memory: what it takes out
    // of the lists and frees, without a pass over everything.
    std::vector<Component*> deadComponents_;
    std::vector<GameObject*> deadObjectList_;
    int frameDepth_ = 0;
    bool presented_ = true;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unordered_map<std::string, SceneBuilder> builders_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    Scene* buildingScene_ = nullptr;
    std::unique_ptr<AsyncLoad> asyncLoad_;
    std::array<std::string, 32> layerNames_;
};

// Unity-style shorthands on the current World.
inline void Destroy(GameObject& object) { World::Current().Destroy(object); }
inline void Destroy(GameObject& object, double gameSeconds) { World::Current().Destroy(object, gameSeconds); }
inline void DestroyImmediate(GameObject& object) { World::Current().DestroyImmediate(object); }
inline void DontDestroyOnLoad(GameObject& object) { World::Current().DontDestroyOnLoad(object); }
template <typename T>
T* FindObjectOfType() {
    return World::Current().FindObjectOfType<T>();
}

}  // namespace engine
