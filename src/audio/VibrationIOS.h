// Vibration on iOS: none beyond the question, which answers no.
// Not reached on the platforms built today; kept for the iOS build.
#pragma once

namespace Korvel::Vibrate {

class VibrationIOS {
public:
    static bool HasVibrator() { return false; }
};

}  // namespace Korvel::Vibrate
