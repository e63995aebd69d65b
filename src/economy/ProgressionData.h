// Designer values of experience, tap acceleration and the timed bonuses,
// read from the "progression" section of assets/game.json and checked once
// before any of it is used. Apply hands them to the components before they
// start up.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/DataError.h"
#include "engine/data/DataResult.h"

namespace stratum {

class ExpirienceManager;
class TapInput;
class BonusesManager;

struct ExpirienceData {
    int expirienceForLevel = 200;     // points per level
    int numberExpirienceLevels = 8;   // the highest level
    float multiplierAds = 3.0f;       // reward factor for a rewarded ad
    float multiplierCrystal = 5.0f;   // reward factor for crystals
    int costCrystal = 5;              // crystals the crystal reward costs
    std::string barDefault = "pill";  // bar sprite below the highest level
    std::string barMax = "panel";     // bar sprite at the highest level
};

struct TapData {
    float timeToClick = 0.2f;               // real seconds of acceleration per tap
    float maxTimerValue = 0.5f;             // cap on the acceleration left, real seconds
    float accelerateTimeMultiplier = 1.1f;  // time-scale factor while accelerating
};

// The value of each bonus while nothing is queued.
struct BonusDefaults {
    float profitMultiplier = 1.0f;
    float speed = 1.0f;
    float damage = 1.0f;
    float clock = 1.0f;
    float lightning = 1.0f;
};

struct ProgressionData {
    // Keeps the experience reward, c x (level + 1)^2, far inside 64 bits.
    static constexpr int MaxExpirienceLevels = 1000;

    ExpirienceData expirience;
    TapData tap;
    BonusDefaults bonuses;

    // The "progression" section of a game tuning file; other sections are
    // ignored. Every field is required.
    static engine::DataResult<ProgressionData> Load(const std::filesystem::path& gameFile);
    static engine::DataResult<ProgressionData> Parse(std::string_view text, const std::string& fileName);
    // assetsDir/game.json's progression section; nothing when all is well.
    static std::optional<engine::DataError> Validate(const std::filesystem::path& assetsDir);

    // Designer fields only; call before the component starts up.
    void Apply(ExpirienceManager& manager) const;
    void Apply(TapInput& tapInput) const;
    void Apply(BonusesManager& manager) const;
};

}  // namespace stratum
