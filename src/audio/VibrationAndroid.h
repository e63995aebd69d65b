// The vibrator plug-in class as the game reaches it: class-wide state made
// on first use. Every operation first initialises when that has not
// succeeded yet: "Instance" for the plug-in object, "Init", then the two
// capability questions, whose answers are kept. Requests go out whether or
// not the device said it has a vibrator; the plug-in decides.
//
// A call the bridge cannot deliver is dropped with a warning, initialisation
// stays undone and is tried again at the next request. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/VibratorBridge.h"

namespace Korvel::Vibrate {

class VibrationAndroid {
public:
    // The platform's bridge (the shell plugs it in); without one every
    // request fails to initialise and goes nowhere.
    static void SetBridge(std::shared_ptr<VibratorBridge> bridge);

    static void Initialize();
    static bool HasVibrator();
    static bool HasAmplitudeControl();
    static void Vibrate(int64_t milliseconds, int32_t amplitude);
    static void Vibrate(const std::vector<int64_t>& pattern, const std::vector<int32_t>& amplitudes, int32_t repeat);
    static void Cancel();

    static bool Initialized() { return mInitialized; }

private:
    static bool EnsureInitialized();
    static void Send(const BridgeCall& call);
    static void ResetClassState();

    static inline std::shared_ptr<VibratorBridge> bridge;
    static inline bool mInitialized = false;
    static inline bool mHasVibrator = false;
    static inline bool mHasAmplitudeControl = false;
};

}  // namespace Korvel::Vibrate
