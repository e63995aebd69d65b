// The bridge to the platform's vibrator plug-in class, called by method
// name: "Instance" (the class's static accessor of its one object), then on
// that object "Init" (with the app's activity, which the bridge holds),
// "HasVibrator", "HasAmplitudeControl", "VibrateOneShot", "VibratePattern"
// and "CancelVibration". On a phone this is the engine's Java bridge; on the
// desktop it drives a game controller (DesktopVibratorBridge).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Korvel::Vibrate {

struct BridgeCall {
    BridgeCall() = default;
    BridgeCall(std::string name) : method(std::move(name)) {}  // NOLINT: a call is named by its method

    std::string method;
    // "VibrateOneShot": milliseconds and amplitude (1-255).
    int64_t milliseconds = 0;
    int32_t amplitude = 0;
    // "VibratePattern": segment durations (ms), their amplitudes, and the
    // index the pattern repeats from (-1: play once).
    std::vector<int64_t> pattern;
    std::vector<int32_t> amplitudes;
    int32_t repeat = -1;
};

class VibratorBridge {
public:
    virtual ~VibratorBridge() = default;
    // Runs one call. The answer of a boolean method ("HasVibrator"...), false
    // for the others; nullopt when the bridge failed to reach the plug-in.
    virtual std::optional<bool> Call(const BridgeCall& call) = 0;
};

}  // namespace Korvel::Vibrate
