// Vibration on iOS: none beyond the question, which answers no.
#pragma once

namespace Korvel::Vibrate {

class VibrationIOS {
public:
    static bool HasVibrator() { return false; }
};

}  // namespace Korvel::Vibrate
