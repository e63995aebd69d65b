// The vibrator plug-in on the desktop: every call is recorded (the driver
// reports them), and one-shots and patterns drive a game controller's
// rumble when one is connected. Amplitudes 1-255 map to rumble strength.
#pragma once

#include <memory>
#include <vector>

#include "audio/VibratorBridge.h"
#include "engine/audio/Rumble.h"

namespace Korvel::Vibrate {

class DesktopVibratorBridge final : public VibratorBridge {
public:
    // Null: record only.
    explicit DesktopVibratorBridge(std::unique_ptr<engine::Rumble> rumble = nullptr);

    std::optional<bool> Call(const BridgeCall& call) override;

    // The calls since the last Take, oldest first (the newest 256 kept).
    std::vector<BridgeCall> Take();

private:
    std::unique_ptr<engine::Rumble> rumble_;
    std::vector<BridgeCall> calls_;
};

}  // namespace Korvel::Vibrate
