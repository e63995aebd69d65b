#include "audio/DeviceVibrateManager.h"

#include "audio/VibrationAndroid.h"
#include "core/SaveManager.h"

namespace Korvel::Vibrate {

void DeviceVibrateManager::VibratePopLocal() {
    VibrationAndroid::Vibrate(55, 75);
}

void DeviceVibrateManager::VibratePeekLocal() {
    VibrationAndroid::Vibrate(70, 140);
}

void DeviceVibrateManager::VibrateNopeLocal() {
    VibrationAndroid::Vibrate({20, 20, 20}, {50, 50, 50}, -1);
}

void DeviceVibrateManager::ChangeVibrateLocal() {
    isVibrate = !isVibrate;
    Save::SaveManager::SetKey("Vibrate", isVibrate ? 1 : 0);
}

void DeviceVibrateManager::Awake() {
    isVibrate = Save::SaveManager::GetKey("Vibrate", 1) == 1;
}

void DeviceVibrateManager::Cancel() {
    // Nothing was ever sent unless the plug-in was initialised: a switched-off
    // vibration never wakes the bridge, not even to cancel.
    if (VibrationAndroid::Initialized()) VibrationAndroid::Cancel();
}

void DeviceVibrateManager::OnApplicationPause(bool paused) {
    if (paused && CancelOnPause) Cancel();
}

void DeviceVibrateManager::OnDestroy() {
    Cancel();
}

}  // namespace Korvel::Vibrate
