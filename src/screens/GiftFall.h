// The falling gift: while its animator plays the state "fall" (entered on
// the trigger "show", real time), the gift drops from the top of its holder
// to the bottom with a gentle sway. The end of the fall calls `onFallEnd`
// (the main screen's GiftStopFall), so an uncaught gift goes away.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class RectTransform;
}  // namespace engine

namespace stratum {

class GiftFall : public engine::Component {
public:
    static constexpr const char* FallState = "fall";
    // Real seconds the fall takes.
    static constexpr float FallSeconds = 9.0f;

    engine::Ref<engine::Animator> animator;
    // The gift that moves inside this object's rectangle.
    engine::Ref<engine::RectTransform> gift;
    std::function<void()> onFallEnd;

    // Sets up the animator's two states ("idle" and "fall") on `animator`.
    static void Configure(engine::Animator& animator);

    void Start() override;
    void LateUpdate() override;
};

}  // namespace stratum
