// Shows its object only while the current run has reached the endless level
// (the saved stratum is set), refreshed whenever a level is built: the
// buttons of what the long game adds, which the first run's story levels
// never show. With `afterFreshStart` it shows in every level once a fresh
// start has been taken.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace stratum {

class FreshStart;
class LevelGenerator;

class EndlessOnly : public engine::Component {
public:
    // Found in the scene when not set.
    engine::Ref<LevelGenerator> levelGenerator;
    // The object shown and hidden; the component's own when not set (it
    // should then stay on a parent that is always active).
    engine::Ref<engine::GameObject> target;
    bool afterFreshStart = false;
    // Found in the scene when not set.
    engine::Ref<FreshStart> freshStart;

    void Start() override;
    void Refresh();
};

}  // namespace stratum
