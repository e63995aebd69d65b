/*
 * Hands presses to the tap input and the vertical part of drags to the camera, skipping either
 * when unset.
 */
#include "shell/PlayArea.h"

#include "economy/TapInput.h"
#include "shell/CameraRig.h"

namespace stratum {

void PlayArea::OnPointerDown(const engine::PointerEventData& eventData) {
    if (TapInput* tap = tapInput.Get()) tap->OnPointerDown(eventData);
}

void PlayArea::OnDrag(const engine::PointerEventData& eventData) {
    if (CameraRig* rig = cameraRig.Get()) rig->Pan(eventData.delta.y);
}

}  // namespace stratum
