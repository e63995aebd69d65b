// Keeps a screen in the portrait column the layout is drawn for: 1080 canvas
// units wide, scaled to fit the window's height (or its width, in a window
// narrower than 9:16), centred, and as tall as the window. In a landscape
// window the column stands in the middle and the play area fills the rest.
// Applied when the object wakes and again each frame after the game's
// logic, so a resized window is followed.
#pragma once

#include "engine/scene/Component.h"

namespace stratum {

class PortraitColumn : public engine::Component {
public:
    static constexpr float Width = 1080.0f;
    static constexpr float Height = 1920.0f;

    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};

}  // namespace stratum
