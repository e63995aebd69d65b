/*
 * Hands pointer events on to whichever of the tap panel, feedback and camera rig are wired; an
 * unset reference just skips its step.
 */
#include "play/PlayArea.h"

#include "economy/TapInput.h"
#include "play/CameraRig.h"
#include "play/PlayFeedback.h"

namespace stratum {

void PlayArea::OnPointerDown(const engine::PointerEventData& eventData) {
    if (TapInput* tap = tapInput.Get()) tap->OnPointerDown(eventData);
    if (PlayFeedback* shown = feedback.Get()) shown->Tap(eventData.position);  // already canvas units
}

// Only the vertical movement pans; the sideways part is dropped.
void PlayArea::OnDrag(const engine::PointerEventData& eventData) {
    if (CameraRig* rig = cameraRig.Get()) rig->Pan(eventData.delta.y);
}

}  // namespace stratum
