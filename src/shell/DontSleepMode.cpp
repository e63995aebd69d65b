/*
 * Turns the device's sleep timeout off once, when the component starts.
 */
#include "shell/DontSleepMode.h"

#include "engine/app/Device.h"

namespace stratum {

void DontSleepMode::Start() { engine::Device::SetSleepTimeout(engine::Device::NeverSleep); }

}  // namespace stratum
