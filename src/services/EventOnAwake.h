// Sends a designer-named event once per install, when its object starts
// up. The mark that it was sent is stored straight in the settings store,
// under prefixKey + eventName, without the saved-keys prefix.
// Not placed in the shipped screens: kept so a designer can put it on an object.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Lumra {

class EventOnAwake : public engine::Component {
public:
    std::string eventName;
    bool oneshotEvent = false;
    std::string prefixKey;

    // After Analytics (which sets its instance on start-up).
    int ExecutionOrder() const override { return -800; }
    void Awake() override;
};

}  // namespace Lumra
