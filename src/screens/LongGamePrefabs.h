// The windows and buttons of the long game as object trees: the money sinks'
// window and the main screen's button that opens it, shown from the endless
// level on; the welcome-back and fresh-start windows; the top bar's
// lasting multiplier. The composition root calls these after the main screen and the
// window layer are built.
#pragma once

namespace engine {
class GameObject;
}

namespace stratum {

class MainScreen;
class FreshStartWindow;
class SinksWindow;
class UpBar;
class WelcomeBackWindow;

class LongGamePrefabs {
public:
    static SinksWindow& BuildSinksWindow(engine::GameObject& windows);
    // The welcome-back window, with its figure, "Collect" and the ad key.
    static WelcomeBackWindow& BuildWelcomeBackWindow(engine::GameObject& windows);
    // The fresh start's window: kept, restarted, the offer and its key.
    static FreshStartWindow& BuildFreshStartWindow(engine::GameObject& windows);
    // The lasting multiplier in the top bar, under the balances.
    static void BuildMultiplierBadge(UpBar& bar);
    // A main-screen button named `name`, shown only once the run has reached
    // the endless level (or, with `afterFreshStart`, in every level once a
    // fresh start has been taken), that opens `window` on the window stack.
    static engine::GameObject& EndlessButton(MainScreen& main, const char* name, const char* label, float x,
                                             engine::GameObject& window, bool afterFreshStart = false);
};

}  // namespace stratum
