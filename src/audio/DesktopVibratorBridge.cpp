#include "audio/DesktopVibratorBridge.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace Korvel::Vibrate {
namespace {

constexpr size_t kKept = 256;
// A repeating pattern runs until cancelled; a controller takes one request
// of at most this long.
constexpr uint32_t kLongestRumbleMs = 0xFFFF;

float Strength(int32_t amplitude) {
    return static_cast<float>(std::clamp(amplitude, 0, 255)) / 255.0f;
}

}  // namespace

DesktopVibratorBridge::DesktopVibratorBridge(std::unique_ptr<engine::Rumble> rumble) : rumble_(std::move(rumble)) {}

std::optional<bool> DesktopVibratorBridge::Call(const BridgeCall& call) {
    calls_.push_back(call);
    if (calls_.size() > kKept) calls_.erase(calls_.begin());
    if (call.method == "Instance" || call.method == "Init") return false;
    if (call.method == "HasVibrator" || call.method == "HasAmplitudeControl") return rumble_ != nullptr;
    if (call.method == "VibrateOneShot") {
        if (rumble_)
            rumble_->Play(Strength(call.amplitude), static_cast<uint32_t>(std::clamp<int64_t>(call.milliseconds, 0, kLongestRumbleMs)));
        return false;
    }
    if (call.method == "VibratePattern") {
        // A controller has one level at a time: the pattern's strongest
        // segment for the pattern's whole length.
        if (rumble_ && !call.pattern.empty()) {
            const int64_t total = std::accumulate(call.pattern.begin(), call.pattern.end(), int64_t{0});
            const int32_t strongest =
                call.amplitudes.empty() ? 255 : *std::max_element(call.amplitudes.begin(), call.amplitudes.end());
            const uint32_t ms = call.repeat >= 0 ? kLongestRumbleMs
                                                 : static_cast<uint32_t>(std::clamp<int64_t>(total, 0, kLongestRumbleMs));
            rumble_->Play(Strength(strongest), ms);
        }
        return false;
    }
    if (call.method == "CancelVibration") {
        if (rumble_) rumble_->Stop();
        return false;
    }
    return std::nullopt;  // no such method on the plug-in
}

std::vector<BridgeCall> DesktopVibratorBridge::Take() {
    return std::exchange(calls_, {});
}

}  // namespace Korvel::Vibrate
