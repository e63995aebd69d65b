// The rewards strategy's part of the bot: every free reward the game offers
// a player, taken through the screen. It only says what to touch; the bot
// touches it (one touch a turn) and tells it what was touched.
//
// What comes to the player is taken as it comes (the gift before any
// purchase, the rest when nothing is to be bought): the falling gift, the
// level-up window's ad (x3 rather than Collect), the rotating offers while
// their bonus is not running, a reward window's ad key. What is always
// offered is taken once its effect is over: the x3-coins and storm buttons
// when their bonus has run out; the bombs and the shop (its crystal ad, its
// speed ad when no speed bonus runs, then crystals spent, time warps first)
// once every VisitSeconds. A rewarded ad is watched to its end and then
// collected; an interstitial is closed at once, as the other bots do.
#pragma once

#include <string_view>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace stratum {

class RewardTaker {
public:
    // Real seconds between two visits to the shop, and between two bombs
    // rewards: a player who looks in now and then, not one who does nothing
    // but watch ads (each visit's ads take the player about 12 s).
    static constexpr double VisitSeconds = 120.0;
    // Real seconds a window's ad key may stay without an ad loaded before the
    // bot gives up on it (closes the window, or takes the plain Collect).
    static constexpr double AdWaitSeconds = 3.0;

    struct Stats {
        long adsWatched = 0;  // rewarded ads watched to the end and collected
        long crystalsEarned = 0;
        long crystalsSpent = 0;
        long giftsCaught = 0;
        long timeWarpsBought = 0;
        long bonusesBought = 0;  // shop bonuses bought for crystals
        long shopVisits = 0;
    };

    // What to do this turn: touch `key`, or wait (touch nothing, keep the
    // turn), or neither (the bot goes on as it otherwise would).
    struct Touch {
        engine::GameObject* key = nullptr;
        bool wait = false;
    };

    // With a full-screen ad on screen.
    Touch OnAd(engine::World& world);
    // With `top` the top window.
    Touch InWindow(engine::World& world, engine::GameObject& top);
    // On the main screen with no window up: the falling gift, or null.
    engine::GameObject* FallingGift(engine::World& world);
    // On the main screen with no window up and nothing to buy: another free
    // reward to reach, or null.
    engine::GameObject* OnMainScreen(engine::World& world);
    // The bot touched what the last call gave.
    void Touched(engine::World& world);
    // Once a turn: follows the crystal balance (what came in, what went out).
    void Follow();

    const Stats& stats() const { return stats_; }

private:
    enum class Kind { None, AdCollect, Gift, Shop, Bombs, CrystalAd, SpeedAd, TimeWarp, ShopBonus, Other };
    Touch Give(engine::GameObject* key, Kind kind);
    // The ad key `key` of the top window: touched once it takes touches and
    // an ad is loaded, waited for up to AdWaitSeconds from the window's arrival.
    Touch AdKey(engine::World& world, engine::GameObject* key, Kind kind);
    Touch InShop(engine::World& world, engine::GameObject& shop);

    Stats stats_;
    Kind last_ = Kind::None;
    double crystals_ = -1.0;  // the balance last seen; negative before the first
    engine::Ref<engine::GameObject> windowSeen_;  // the top window last seen
    double windowSince_ = 0.0;                    // real seconds it came up
    double nextVisit_ = 0.0;                      // real seconds
    double nextBombs_ = 0.0;                      // real seconds
    bool crystalAdTaken_ = false;  // this visit's crystal ad, watched or given up
    bool speedAdTaken_ = false;    // this visit's speed ad
};

}  // namespace stratum
