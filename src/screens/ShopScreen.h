// The shop, opened as a window by the top bar's shop buttons: timed speed and
// damage bonuses and money (time warps) for crystals, a speed bonus or 5
// crystals for a rewarded ad. It keeps no state; the bonuses it grants are
// saved by the bonuses manager. Wired once on its first frame; its texts are
// refreshed each time it becomes active (a time warp's amount is computed
// again when it is paid).
#pragma once

#include <string>
#include <vector>

#include "core/Number.h"
#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace stratum {

class BonusesManager;

class ShopScreen : public engine::Component {
public:
    // The crystals the ad crystal offer pays.
    static constexpr int CrystalsForAd = 5;

    class ButtonBonus {
    public:
        int costCrystal = 0;
        engine::Ref<engine::Text> costView;
        float value = 2.0f;  // bonus multiplier
        int seconds = 300;   // bonus duration, real seconds
        engine::Ref<engine::Button> button;
    };
    class ButtonTimeWarp {
    public:
        int costCrystal = 0;
        Number defaultValue;  // fixed part of the money paid
        int secondsWarp = 0;  // seconds of estimated income added
        engine::Ref<engine::Text> secondsView;  // the money it pays
        engine::Ref<engine::Text> costView;
        engine::Ref<engine::Button> button;
    };

    engine::Ref<BonusesManager> bonusesManager;
    ButtonBonus buttonSpeedAds;  // only value, seconds and button are used
    engine::Ref<engine::Button> buttonCrystalAds;
    std::vector<ButtonBonus> buttonsSpeed;
    std::vector<ButtonBonus> buttonsDamage;
    std::vector<ButtonTimeWarp> buttonsTimeWarps;

    void Start() override;
    void OnEnable() override;

    // "SHOP_{value}time{seconds}" / "SHOP_{value}power{seconds}", the value in
    // general numeric form (2, 1.5) with the device's decimal separator.
    static std::string SpeedEvent(float value, int seconds);
    static std::string DamageEvent(float value, int seconds);
    // What a time warp pays now.
    static Number WarpAmount(const ButtonTimeWarp& warp);

    // The purchases, as the buttons make them.
    void BuySpeedForAd();
    void BuyCrystalsForAd();
    void BuySpeed(size_t index);
    void BuyDamage(size_t index);
    void BuyTimeWarp(size_t index);
};

}  // namespace stratum
