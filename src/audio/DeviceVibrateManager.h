// The scene's vibration manager: the player's switch and the three
// patterns, sent to the device's vibrator plug-in. It is what the static
// entry points of VibrateManager reach; they send nothing while the switch
// is off.
//
// Start-up: Awake reads "Vibrate" (1 on, anything else off; default 1).
// Pausing the app cancels a running vibration while CancelOnPause is set;
// destroying the manager cancels too.
#pragma once

#include "core/VibrateManager.h"

namespace Korvel::Vibrate {

class DeviceVibrateManager : public VibrateManager {
public:
    bool CancelOnPause = true;
    void SetCancelOnPause(bool enable) { CancelOnPause = enable; }

    void VibratePopLocal() override;
    void VibratePeekLocal() override;
    void VibrateNopeLocal() override;
    void ChangeVibrateLocal() override;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void Cancel();
};

}  // namespace Korvel::Vibrate
