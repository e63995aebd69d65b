// The reward windows and the shop as object trees in the portrait column: a
// card with a close button (which pays nothing), a picture, what the reward
// is, and the ad and crystal keys; the shop's offers as tiles in rows (ads,
// speed, power, time warps). Each builder fills the component's widget
// fields and its designer values; the composition root connects them to
// the buttons that open them. They start inactive: the window manager
// shows them.
#pragma once

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class Text;
}

namespace stratum {

class BombsWindow;
class ClockWindow;
class GiftWindow;
class ShopScreen;
class BonusesManager;
struct RewardData;

class RewardPrefabs {
public:
    static BombsWindow& BuildBombsWindow(engine::GameObject& parent, const RewardData& data);
    static ClockWindow& BuildClockWindow(engine::GameObject& parent, const RewardData& data);
    static GiftWindow& BuildGiftWindow(engine::GameObject& parent, const RewardData& data);
    static ShopScreen& BuildShopScreen(engine::GameObject& parent, const RewardData& data, BonusesManager* bonuses);
    // Keeps `icon` and `amount`, both centred on the same parent, side by
    // side as one centred group whenever the amount's text changes.
    static void CentreWithIcon(engine::GameObject& icon, engine::Text& amount);
    // A window's root under `parent` (hidden by the caller once built), and
    // its card with a title and the close button; returns the card.
    static engine::GameObject& Window(const char* name, engine::GameObject& parent);
    static engine::GameObject& WindowCard(engine::GameObject& root, const char* title, glm::vec2 size);
};

}  // namespace stratum
