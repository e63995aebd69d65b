// The player's reading and motion choices from the settings window: the
// text size (100, 125 or 150 percent, saved under "TextSize") and reduced
// motion (saved under "ReducedMotion", off when absent). Each change is
// saved and shown at once; the component gives the UI the stored choice
// when the scene wakes, before any screen draws.
#pragma once

#include <array>

#include "engine/scene/Component.h"

namespace stratum {

class StoredPreferences : public engine::Component {
public:
    static constexpr const char* TextSizeKey = "TextSize";
    static constexpr const char* ReducedMotionKey = "ReducedMotion";
    // The sizes offered, percent, in the order the button steps through.
    static constexpr std::array<int, 3> TextSizes{100, 125, 150};

    // The stored size; a value not offered (an edited store) reads as 100.
    static int TextSizePercent();
    static void SetTextSizePercent(int percent);
    // The next offered size after the current one, back to 100 after 150.
    static int NextTextSize();
    static bool ReducedMotion();
    static void SetReducedMotion(bool reduced);

    // After the saved keys have their prefix (they wake first of all).
    void Awake() override;
};

}  // namespace stratum
