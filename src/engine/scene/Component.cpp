/*
 * Passes a component's enable switch and its routines on to the World of its object, which
 * delivers the callbacks and keeps the routines.
 */
#include "engine/scene/Component.h"

#include "engine/scene/DrawEpoch.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Routine.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (draws_) DrawEpoch::Advance();
    // For a component that is not attached yet the flag set above is enough: AwakenIfActive reads
    // it on registering.
    if (!IsAlive() || !gameObject_) return;
    World& world = gameObject_->world();
    if (enabled) {
        world.AwakenIfActive(*this);
    } else {
        world.DeliverDisable(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Like any engine, a routine cannot start on an inactive object.
    if (!IsAlive() || !gameObject_ || !gameObject_->ActiveInHierarchy()) return {};
    // Set before Start, which already runs the routine up to its first wait: a StopAllRoutines
    // made in there must not be skipped.
    startedRoutines_ = true;
    return gameObject_->world().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (gameObject_) gameObject_->world().routines().Stop(handle.State());
}

void Component::StopAllRoutines() {
    if (gameObject_ && startedRoutines_) gameObject_->world().routines().StopAllOf(this);
}

}  // namespace engine
