/*
 * Decides, from what is on screen now, which single reward key should be touched this turn, or
 * that the turn should be spent waiting. Whatever is chosen passes through Give, which notes its
 * kind in last_; once the bot has made the touch, Touched reads that kind to raise the counters,
 * push back the next bombs or shop visit and mark the shop's ads as used. So Touched belongs right
 * after the choice it confirms, before another choice overwrites last_. Crystal income and
 * spending are measured apart from the touches, by comparing balances in Follow.
 */
#include "run/RewardTaker.h"

#include <cmath>
#include <vector>

#include "core/BigMath.h"
#include "economy/Bonus.h"
#include "economy/BonusesManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "run/TouchPoints.h"
#include "screens/ExpirienceWindow.h"
#include "screens/MainScreen.h"
#include "screens/RewardWindow.h"
#include "screens/ShopScreen.h"
#include "services/AdsManager.h"

namespace stratum {
namespace {

constexpr std::string_view kAdKind = "AdPanel/fullScreen/column/kind";
constexpr std::string_view kAdClose = "AdPanel/fullScreen/column/close";
constexpr std::string_view kAdCloseLabel = "AdPanel/fullScreen/column/close/label";
constexpr std::string_view kShopButton = "UpBar/crystal/buttonShopCrystal";

// Points at the string Get refers to, not at a copy, so use it within the same turn. Null when the
// path finds no object or the object has no Text.
const std::string* TextAt(engine::World& world, std::string_view path) {
    const engine::GameObject* object = TouchPoints::Find(world, path);
    const auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? &text->text.Get() : nullptr;
}

// The button's object, when it is shown and takes touches.
engine::GameObject* Shown(engine::Button* button) {
    // The null test must stay first, since the two other tests go through the button.
    if (!button || !button->gameObject().ActiveInHierarchy() || !button->IsInteractable()) return nullptr;
    return &button->gameObject();
}

engine::GameObject* Shown(const engine::Ref<engine::Button>& ref) { return Shown(ref.Get()); }

// Whether a bonus of the manager runs now (its timer is on screen).
bool Running(Bonus BonusesManager::*bonus) {
    // Taking the bonus as a member pointer lets one test serve them all. Without a manager the
    // answer is false, as for a bonus that has run out.
    return BonusesManager::HasInstance() && !(BonusesManager::Instance().*bonus).elements.empty();
}

// Without a crystal currency the balance reads 0, so the shop then picks only offers that cost
// nothing.
double Crystals() {
    const Korvel::Currency::Currency* crystal = Korvel::Currency::CurrencyManager::Crystal();
    return crystal ? BigMath::ToDouble(crystal->CurrentValue()) : 0.0;
}

}  // namespace

// A null key clears the noted kind, so a turn with nothing to touch leaves Touched nothing to
// book.
RewardTaker::Touch RewardTaker::Give(engine::GameObject* key, Kind kind) {
    last_ = key ? kind : Kind::None;
    return {key, false};
}

RewardTaker::Touch RewardTaker::OnAd(engine::World& world) {
    engine::GameObject* close = TouchPoints::Find(world, kAdClose);
    const std::string* kind = TextAt(world, kAdKind);
    if (!close || !kind) return {};
    // An ad with any other text is closed without waiting and noted as Other, which raises no
    // counter.
    if (*kind != "Rewarded ad") return Give(close, Kind::Other);
    // Closing before the end forfeits the reward: wait for the countdown.
    const std::string* label = TextAt(world, kAdCloseLabel);
    // A missing label is treated like a running countdown: the answer is to wait.
    if (label && *label == "Collect") return Give(close, Kind::AdCollect);
    last_ = Kind::None;
    return {nullptr, true};
}

RewardTaker::Touch RewardTaker::AdKey(engine::World& world, engine::GameObject* key, Kind kind) {
    // A key that stays shown without an ad loaded does nothing when touched.
    if (key && AdsManager::IsRewardedAvailable()) return Give(key, kind);
    last_ = Kind::None;
    // With the window first seen at 50.0 s, a call at 52.9 s still waits and one at 53.0 s gives
    // up, returning neither key nor wait.
    return {nullptr, world.clock().RealTime() - windowSince_ < AdWaitSeconds};
}

RewardTaker::Touch RewardTaker::InWindow(engine::World& world, engine::GameObject& top) {
    // The wait is timed from the first sight of a window, so the start is set when the top object
    // changes and not on each call.
    if (windowSeen_.Get() != &top) {
        windowSeen_ = &top;
        windowSince_ = world.clock().RealTime();
    }
    if (top.GetComponent<ShopScreen>()) return InShop(world, top);
    if (auto* levelUp = top.GetComponent<ExpirienceWindow>())
        return AdKey(world, Shown(levelUp->buttonGetRewardAds), Kind::Other);
    if (auto* reward = top.GetComponent<RewardWindow>()) return AdKey(world, Shown(reward->buttonAds), Kind::Other);
    last_ = Kind::None;
    return {};
}

RewardTaker::Touch RewardTaker::InShop(engine::World& world, engine::GameObject& top) {
    // Dereferenced without a test: InWindow comes here only after finding a ShopScreen on `top`.
    ShopScreen& shop = *top.GetComponent<ShopScreen>();
    // The free ads first, one of each a visit; a key without an ad is given
    // up once the wait is over.
    if (!crystalAdTaken_) {
        // Both ads share the window's one wait. If it runs out here, the speed ad below is given
        // up in this same call unless its key is ready at once.
        const Touch touch = AdKey(world, Shown(shop.buttonCrystalAds), Kind::CrystalAd);
        if (touch.key || touch.wait) return touch;
        crystalAdTaken_ = true;
    }
    // While a speed bonus runs the flag stays false, so the ad can still be taken if the bonus
    // ends during this visit.
    if (!speedAdTaken_ && !Running(&BonusesManager::bonusSpeed)) {
        const Touch touch = AdKey(world, Shown(shop.buttonSpeedAds.button), Kind::SpeedAd);
        if (touch.key || touch.wait) return touch;
        speedAdTaken_ = true;
    }
    // Then the crystals: the dearest time warp it can pay for, else the
    // dearest bonus it can pay for whose kind does not run already.
    const double crystals = Crystals();
    // Starting at -1 lets an offer costing 0 win, and the strict comparison keeps the first of two
    // equal prices. With 60 crystals and offers at 20, 50 and 100, the one at 50 is chosen.
    const auto dearest = [crystals](const auto& offers) -> engine::GameObject* {
        engine::GameObject* best = nullptr;
        int bestCost = -1;
        for (const auto& offer : offers) {
            engine::GameObject* key = Shown(offer.button);
            if (key && offer.costCrystal <= crystals && offer.costCrystal > bestCost) {
                best = key;
                bestCost = offer.costCrystal;
            }
        }
        return best;
    };
    // Warps have no running test, so they are chosen turn after turn until the balance pays for
    // none; bonuses get their chance after that.
    if (engine::GameObject* warp = dearest(shop.buttonsTimeWarps)) return Give(warp, Kind::TimeWarp);
    if (!Running(&BonusesManager::bonusSpeed))
        if (engine::GameObject* offer = dearest(shop.buttonsSpeed)) return Give(offer, Kind::ShopBonus);
    if (!Running(&BonusesManager::bonusDamage))
        if (engine::GameObject* offer = dearest(shop.buttonsDamage)) return Give(offer, Kind::ShopBonus);
    last_ = Kind::None;
    return {};
}

engine::GameObject* RewardTaker::FallingGift(engine::World& world) {
    if (const MainScreen* screen = world.FindObjectOfType<MainScreen>())
        for (const engine::Ref<engine::Button>& gift : screen->buttonsGift)
            if (engine::GameObject* key = Shown(gift)) return Give(key, Kind::Gift).key;
    last_ = Kind::None;
    return nullptr;
}

engine::GameObject* RewardTaker::OnMainScreen(engine::World& world) {
    const MainScreen* screen = world.FindObjectOfType<MainScreen>();
    if (!screen) return nullptr;
    // These keys stay shown without an ad: a touch then does nothing.
    const bool adLoaded = AdsManager::IsRewardedAvailable();
    // Holds a reference to the screen's button, so the list must not outlive this call.
    struct Offer {
        const engine::Ref<engine::Button>& button;
        Bonus BonusesManager::*bonus;
    };
    // The order is the priority: the first offer whose key is shown and whose bonus is not running
    // wins.
    const Offer offers[] = {
        {screen->buttonSpeedBonus, &BonusesManager::bonusSpeed},
        {screen->buttonDamageBonus, &BonusesManager::bonusDamage},
        {screen->buttonClock, &BonusesManager::bonusClock},
        {screen->buttonGetBonusProfitMultiplier, &BonusesManager::bonusProfitMultiplier},
        {screen->buttonLightning, &BonusesManager::bonusLightning},
    };
    for (const Offer& offer : offers)
        if (engine::GameObject* key = Shown(offer.button); key && adLoaded && !Running(offer.bonus))
            return Give(key, Kind::Other).key;
    const double now = world.clock().RealTime();
    // nextBombs_ starts at 0, so the first reward is due at once. Only Touched moves it on, so a
    // key chosen but not touched stays due.
    if (now >= nextBombs_)
        if (engine::GameObject* key = Shown(screen->buttonBombs)) return Give(key, Kind::Bombs).key;
    if (now >= nextVisit_) {
        engine::GameObject* shop = TouchPoints::Find(world, kShopButton);
        if (engine::GameObject* key = shop ? Shown(shop->GetComponent<engine::Button>()) : nullptr)
            return Give(key, Kind::Shop).key;
    }
    last_ = Kind::None;
    return nullptr;
}

void RewardTaker::Touched(engine::World& world) {
    const double now = world.clock().RealTime();
    switch (last_) {
        case Kind::AdCollect: ++stats_.adsWatched; break;
        case Kind::Gift: ++stats_.giftsCaught; break;
        // Bombs touched at 300 s are not chosen again before 420 s.
        case Kind::Bombs: nextBombs_ = now + VisitSeconds; break;
        case Kind::Shop:
            ++stats_.shopVisits;
            nextVisit_ = now + VisitSeconds;
            // A new visit may take each ad once more.
            crystalAdTaken_ = false;
            speedAdTaken_ = false;
            break;
        case Kind::CrystalAd: crystalAdTaken_ = true; break;
        case Kind::SpeedAd: speedAdTaken_ = true; break;
        case Kind::TimeWarp: ++stats_.timeWarpsBought; break;
        case Kind::ShopBonus: ++stats_.bonusesBought; break;
        case Kind::None:
        case Kind::Other: break;
    }
    // Cleared so that a second call without a new choice counts nothing twice.
    last_ = Kind::None;
}

void RewardTaker::Follow() {
    const double now = Crystals();
    // The first call only stores the balance, so crystals held at the start do not count as
    // earned.
    if (crystals_ >= 0.0) {
        // Rounded before the cast, which would cut 4.9999 to 4. Only the net change between calls
        // is seen: 30 gained and 50 spent in one turn count as 20 spent.
        const double change = std::round(now - crystals_);
        if (change > 0) stats_.crystalsEarned += static_cast<long>(change);
        if (change < 0) stats_.crystalsSpent += static_cast<long>(-change);
    }
    crystals_ = now;
}

}  // namespace stratum
