// Gives the scene's light the shadows the player chose in the settings
// ("Shadow", 1 when absent) as soon as the scene starts, before the settings
// window has ever opened, so the light always matches the toggle's icon.
#pragma once

#include "engine/render/Light.h"
#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace stratum {

class StoredShadows : public engine::Component {
public:
    engine::Ref<engine::Light> mainLight;
    engine::LightShadows enabledShadowsType = engine::LightShadows::Soft;

    // After the saved keys have their prefix (they wake first of all).
    void Awake() override;
};

}  // namespace stratum
