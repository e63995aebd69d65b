// A vibration manager for scene tests that writes every pattern that gets
// past the player's switch to a journal: "vibrate pop", "vibrate peek",
// "vibrate nope", and "vibrate on" / "vibrate off" when the switch is flipped.
// The switch starts on; with `stored` it is read from and saved under the
// game's key "Vibrate", as the device manager keeps it.
#pragma once

#include <string>
#include <utility>

#include "core/SaveManager.h"
#include "core/VibrateManager.h"
#include "support/Journal.h"

namespace stratum::testing {

class RecordingVibrator : public Korvel::Vibrate::VibrateManager {
public:
    RecordingVibrator() { isVibrate = true; }

    void Awake() override {
        if (stored) isVibrate = Korvel::Save::SaveManager::GetKey("Vibrate", 1) == 1;
    }
    void VibratePopLocal() override { Note("vibrate pop"); }
    void VibratePeekLocal() override { Note("vibrate peek"); }
    void VibrateNopeLocal() override { Note("vibrate nope"); }
    void ChangeVibrateLocal() override {
        isVibrate = !isVibrate;
        if (stored) Korvel::Save::SaveManager::SetKey("Vibrate", isVibrate ? 1 : 0);
        Note(isVibrate ? "vibrate on" : "vibrate off");
    }

    // Sets the switch without a journal line or a save, before the test begins.
    void SetSwitch(bool on) { isVibrate = on; }

    Journal* journal = nullptr;  // not owned; nothing is written without one
    bool stored = false;         // set before Awake

private:
    void Note(std::string line) {
        if (journal) journal->push_back(std::move(line));
    }
};

}  // namespace stratum::testing
