// The UI's one tree, built by the composition root: the object "UI" carries
// the canvas, the root opacity group, the default fades and the screen and
// window manager; under it, in draw order:
//   UI/Screens       the screen backdrop ("backgroundScreen"), then every screen
//   UI/Windows       the dimming background ("backgroundWindows"), then every window
//   UI/Notification  the notification, over everything
// Screens and windows are built into the two layers (plain grouping objects,
// so an element's rectangle is the canvas's). The HUD registers as the main
// screen until the game's own main screen takes its place.
#pragma once

namespace engine {
class GameObject;
}

namespace Korvel::UI {
class UIManager;
}

namespace stratum {

class UiRoot {
public:
    // Builds the tree; the manager starts with every designer reference but
    // `mainScreen` set.
    static Korvel::UI::UIManager& Create();
    // The two layers of a built tree.
    static engine::GameObject& Screens(Korvel::UI::UIManager& manager);
    static engine::GameObject& Windows(Korvel::UI::UIManager& manager);
};

}  // namespace stratum
