/*
 * Turns vibration requests into named bridge calls and sends them through one gate, Send, which
 * initialises on demand and logs a failed delivery. The bridge, the flag and the two capability
 * answers are static, so all callers share them. SetBridge has to come before the first request,
 * and again after a World reset.
 */
#include "audio/VibrationAndroid.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace Korvel::Vibrate {
namespace {

constexpr std::string_view kTag = "vibrate";

}  // namespace

void VibrationAndroid::ResetClassState() {
    bridge.reset();
    mInitialized = false;
    mHasVibrator = false;
    mHasAmplitudeControl = false;
}

// The static local subscribes on the first call only; later calls just swap the bridge.
void VibrationAndroid::SetBridge(std::shared_ptr<VibratorBridge> newBridge) {
    // A World torn down takes the plugged-in bridge with it, so each test
    // and each run starts uninitialised.
    static const bool subscribed = (engine::World::OnReset().Subscribe([] { ResetClassState(); }), true);
    (void)subscribed;
    bridge = std::move(newBridge);
    // Makes the next request run the whole start-up sequence on the new bridge.
    mInitialized = false;
}

bool VibrationAndroid::EnsureInitialized() {
    if (mInitialized) return true;
    Initialize();
    return mInitialized;
}

void VibrationAndroid::Initialize() {
    if (!bridge) return;  // a game without a vibrator (the simulator): nothing to say
    // Each step runs only if the one before was delivered, so checking the last result covers all
    // four. The tests ask whether an answer came, not what it was: a false from "Init" does not
    // stop the chain.
    const auto instance = bridge->Call({"Instance"});
    const auto init = instance ? bridge->Call({"Init"}) : std::nullopt;
    const auto hasVibrator = init ? bridge->Call({"HasVibrator"}) : std::nullopt;
    const auto hasAmplitude = hasVibrator ? bridge->Call({"HasAmplitudeControl"}) : std::nullopt;
    if (!hasAmplitude) {
        engine::Log::Warning(kTag, "the vibrator plug-in cannot be reached; the request is dropped");
        return;
    }
    // Stored only once every call got through, so a failed attempt changes no state.
    mHasVibrator = *hasVibrator;
    mHasAmplitudeControl = *hasAmplitude;
    mInitialized = true;
}

bool VibrationAndroid::HasVibrator() {
    EnsureInitialized();
    return mHasVibrator;
}

bool VibrationAndroid::HasAmplitudeControl() {
    EnsureInitialized();
    return mHasAmplitudeControl;
}

void VibrationAndroid::Send(const BridgeCall& call) {
    // Past this line the bridge is set: the flag turns true only with one, and replacing or
    // dropping it clears the flag.
    if (!EnsureInitialized()) return;
    if (!bridge->Call(call)) engine::Log::Warning(kTag, "\"{}\" did not reach the vibrator plug-in", call.method);
}

void VibrationAndroid::Vibrate(int64_t milliseconds, int32_t amplitude) {
    BridgeCall call("VibrateOneShot");
    call.milliseconds = milliseconds;
    call.amplitude = amplitude;
    Send(call);
}

void VibrationAndroid::Vibrate(const std::vector<int64_t>& pattern, const std::vector<int32_t>& amplitudes,
                               int32_t repeat) {
    BridgeCall call("VibratePattern");
    call.pattern = pattern;
    call.amplitudes = amplitudes;
    call.repeat = repeat;
    Send(call);
}

// With nothing initialised yet, even a cancel runs the start-up calls first.
void VibrationAndroid::Cancel() {
    Send({"CancelVibration"});
}

}  // namespace Korvel::Vibrate
