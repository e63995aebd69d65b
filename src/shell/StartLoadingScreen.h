// The loading scene's one job: load the game scene in the background and
// show how far it has got, the shown value climbing at most a tenth a frame.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneLoad.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace stratum {

class StartLoadingScreen : public engine::Component {
public:
    static constexpr float MaxStep = 0.1f;  // of the shown value, per frame

    engine::Ref<engine::Text> progress;
    engine::Ref<engine::Image> bar;
    float currentValueProgress = 0.0f;
    float targetValueProgress = 0.0f;
    std::string nextSceneName = "Main";

    void Start() override;

    // "LOADING 37%" for 0.37.
    static std::string ProgressText(float value);
    // The shown value's next frame: toward `target` by at most MaxStep.
    static float Climb(float current, float target);

private:
    engine::Routine Load();
    std::shared_ptr<engine::SceneLoadOperation> operation_;
};

}  // namespace stratum
