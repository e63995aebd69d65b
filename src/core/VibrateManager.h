// The haptics entry points game logic calls: three short vibration patterns
// and the player's vibration switch. Each static call forwards to the scene's
// VibrateManager; with none in the scene, or with the switch off, it does
// nothing.
#pragma once

#include "core/Singleton.h"

namespace Korvel::Vibrate {

// The scene singleton behind the static entry points. The ...Local
// operations are where the device bridge plugs in (override them or fill
// them in); this base sends nothing and keeps the switch off.
class VibrateManager : public stratum::Singleton<VibrateManager> {
public:
    // One pulse of 55 ms at amplitude 75 (amplitudes on the 1-255 scale).
    static void VibratePop();
    // One pulse of 70 ms at amplitude 140.
    static void VibratePeek();
    // Three segments of 20 ms at amplitude 50, played once.
    static void VibrateNope();

    // The player's switch; false without a manager.
    static bool IsVibrate();
    // Flips the switch and saves it at once.
    static void ChangeVibrate();

    // The three patterns are reached only while the switch is on.
    virtual void VibratePopLocal();
    virtual void VibratePeekLocal();
    virtual void VibrateNopeLocal();
    virtual void ChangeVibrateLocal();

protected:
    // The switch in force.
    bool isVibrate = false;

private:
    // The manager in the scene, or nullptr. Never makes a host.
    static VibrateManager* Live();
};

}  // namespace Korvel::Vibrate
