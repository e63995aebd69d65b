// The app-wide setting of the safe-area fitting: how much of the screen a
// panel may use on the Android versions whose safe area is reported wrong.
#pragma once

#include "core/Singleton.h"

namespace Korvel::Notch {

class NotchManager : public stratum::Singleton<NotchManager> {
public:
    float sizeMultiply = 0.95f;
    bool simulateInEditor = false;  // editor only; no effect on devices
};

}  // namespace Korvel::Notch
