// The empty space of the screen: a press there is a tap for the tap panel
// (it speeds the game up), and a drag looks up and down the pit.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace stratum {

class CameraRig;
class PlayFeedback;
class TapInput;

class PlayArea : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<TapInput> tapInput;
    engine::Ref<CameraRig> cameraRig;
    // Shows the tap where it lands.
    engine::Ref<PlayFeedback> feedback;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
};

}  // namespace stratum
