/*
 * Applies the settings window's shadow rule to mainLight on waking, if it is set.
 */
#include "screens/StoredShadows.h"

#include "screens/SettingsWindow.h"

namespace stratum {

void StoredShadows::Awake() {
    if (engine::Light* light = mainLight.Get()) SettingsWindow::ApplyStoredShadows(*light, enabledShadowsType);
}

}  // namespace stratum
