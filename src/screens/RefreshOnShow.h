// Runs an action each time its object becomes active: a window that shows
// an amount computed at the moment it opens.
#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace stratum {

class RefreshOnShow : public engine::Component {
public:
    std::function<void()> refresh;

    void OnEnable() override {
        if (refresh) refresh();
    }
};

}  // namespace stratum
