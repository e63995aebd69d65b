// What the level generator needs of the main screen: the bombs button and
// the new-story-level button.
#pragma once

namespace stratum {

class IMainScreen {
public:
    virtual ~IMainScreen() = default;
    // Activates or deactivates the bombs button.
    virtual void SetShowBomb(bool show) = 0;
    // Activates the button that leads from the endless level to a story level
    // added after the player reached it.
    virtual void ShowButtonNewLevel() = 0;
};

}  // namespace stratum
