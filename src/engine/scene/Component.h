// A behaviour attached to one GameObject. Override the lifecycle callbacks you
// need; the World calls them in the frame order stated in World.h.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
class RoutineHandle;
struct UpdateKind;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }

    // Bits of the few kinds the hit-testing and layout look up on every node;
    // such a kind declares `KindBit` and `KindClass` (itself) and sets the bit
    // in its constructor, and GetComponent then tests the bit instead of a
    // dynamic_cast.
    uint8_t KindBits() const { return kindBits_; }
    Transform& transform() const;

    bool Enabled() const { return enabled_; }
    // OnEnable / OnDisable fire when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Lower runs first for every callback; equal orders run in creation order.
    virtual int ExecutionOrder() const { return 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions note that the component has none, so the frame loop
    // stops visiting it for that callback.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Starts a routine owned by this component: it runs at once up to its first
    // wait, and stops when the object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    // Called from Update (or LateUpdate) when this instance's callback does
    // nothing while its world is not presented: the frame loop stops visiting
    // it then, and lists it again when the world is presented or
    // World::ResumeUpdates asks (whatever made it idle has changed).
    void IdleUnpresented() { idleUnpresented_ = true; }
    void LateIdleUnpresented() { lateIdleUnpresented_ = true; }
    void AddKindBit(uint8_t bit) { kindBits_ |= bit; }
    // For a component that takes part in UI layout (a rectangle, a canvas):
    // adding or removing it advances the LayoutEpoch, and so do its object's
    // pose changes from then on.
    void MarkLaysOut() { laysOut_ = true; }
    // For a component a UI canvas draws or reads while drawing (a graphic, an
    // opacity group, a button): adding, removing, enabling or disabling it
    // advances the DrawEpoch.
    void MarkDraws() { draws_ = true; }

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool onEnableDelivered_ = false;  // OnEnable ran and OnDisable has not
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    // Noted by the two calls above; `parked` while out of the list for it.
    bool idleUnpresented_ = false;
    bool lateIdleUnpresented_ = false;
    bool parked_ = false;
    bool lateParked_ = false;
    // What the World has learnt of this component's type (whether its Update
    // or LateUpdate is the empty base one); set when it is awakened, owned by
    // the World.
    UpdateKind* updateKind_ = nullptr;
    uint8_t kindBits_ = 0;
    bool laysOut_ = false;
    bool draws_ = false;
    bool startListed_ = false;  // in the World's list of starts to come
    bool startedRoutines_ = false;  // ever, so one that never did costs no search when stopped
    int listedOrder_ = 0;  // ExecutionOrder when awakened: its key in the frame lists
};

// A kind with a bit of its own; its subclasses inherit the bit but not the
// shortcut (KindClass names the kind, so a subclass is not it).
template <typename T>
concept KindTagged = requires {
    { T::KindBit } -> std::convertible_to<uint8_t>;
    typename T::KindClass;
} && std::same_as<typename T::KindClass, T>;

}  // namespace engine
