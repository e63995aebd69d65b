// The player's reading and motion preferences the UI toolkit honours: a text
// size (a factor on every text's font size, each text still kept inside its
// rectangle) and reduced motion (a refused button flashes but does not
// shake; game code asks ReducedMotion() before a decorative movement).
// Class-wide and back to the defaults with each new World: the game applies
// the stored choice when it builds its scene.
#pragma once

namespace engine {

class UiPreferences {
public:
    static constexpr float MinTextScale = 1.0f;
    static constexpr float MaxTextScale = 2.0f;

    static float TextScale();
    // Clamped to [MinTextScale, MaxTextScale]; a change moves every text.
    static void SetTextScale(float scale);
    static bool ReducedMotion();
    static void SetReducedMotion(bool reduced);

};

}  // namespace engine
