// A progress bar whose fill is a whole rounded pill: the image's fill amount
// (0..1, written by its owner) sets the width of the pill from the left edge
// of its track, never cutting off the rounded end. Below the width of one
// end cap the pill keeps that width, so a little progress still reads as a
// dot; at 0 nothing is drawn.
#pragma once

#include "engine/scene/Component.h"

namespace stratum {

class BarFill : public engine::Component {
public:
    // Canvas units of the full bar.
    float fullWidth = 600.0f;

    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};

}  // namespace stratum
