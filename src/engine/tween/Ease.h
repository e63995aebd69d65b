// Easing curves for tweens. OutQuad is the default, as in common tween
// libraries; Linear gives the constant speed the movement code asks for.
#pragma once

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, InSine, OutSine, InOutSine };

// Maps linear progress t in [0, 1] to eased progress.
float Evaluate(Ease ease, float t);

}  // namespace engine
