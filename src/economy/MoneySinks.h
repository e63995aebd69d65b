// What money buys once the upgrades are not all it is for: bombs, a
// lightning storm and the speed and damage bonuses. Each price is the offer's
// seconds of the money the player is earning (averaged over IncomeWindow real
// seconds) times priceGrowth to the number of recent purchases of that
// offer, so it follows any income; the count falls back by one every
// resetSeconds of real play time, so a price relaxes slowly. The earnings are
// measured, not estimated from the diggers (GetProfitForSec): bombs and
// lightning destroy a block whatever its health, so deep down they earn far
// more than the diggers do, and the first layers of a level pay less than
// its deepest. Counts are saved under "Sink{Name}Count" (float), the income
// under "SinkIncomeMainPart" / "SinkIncomePowerPart", on each purchase, pause
// and quit. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "core/Number.h"
#include "core/Singleton.h"
#include "economy/LongGameData.h"
#include "engine/core/Event.h"

namespace stratum {

class MoneySinks : public Singleton<MoneySinks> {
public:
    enum class Offer { Bombs, Storm, Speed, Damage };
    static constexpr std::array<Offer, 4> Offers{Offer::Bombs, Offer::Storm, Offer::Speed, Offer::Damage};
    static std::string_view Name(Offer offer);

    // ---- Designer values and partners (set before start-up) ----
    SinksData data;
    // Sets off `count` bombs over the level; wired to the level generator.
    std::function<void(int count)> setOffBombs;

    // Reads the counts after the saved keys take their prefix.
    int ExecutionOrder() const override { return -200; }
    void Awake() override;
    // Lets the counts fall back in real time.
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Real seconds the measured income is averaged over (the time constant
    // of an exponential average, so a lump such as a reward fades smoothly).
    static constexpr double IncomeWindow = 60.0;

    // Recent purchases of the offer (fractional while it falls back).
    float Count(Offer offer) const { return counts[Index(offer)]; }
    // What the offer takes now; at least 1.
    Number Price(Offer offer) const;
    // The price rule: income x growth^count, at least 1.
    static Number PriceFor(const Number& income, float growth, float count);
    // Where money stands against the prices as doubles (BigMath::ToDouble of
    // Price): `reached` when held >= some price, `rich` when held > richFactor
    // x some price, `finite` when some price is finite.
    struct Standing {
        bool reached = false;
        bool rich = false;
        bool finite = false;
        bool operator==(const Standing&) const = default;
    };
    // The same answers as working out and comparing every price, but a price
    // is worked out (two powers) only when its logarithm, estimated within a
    // margin far above its rounding, lies too close to the money to tell.
    static Standing StandingFor(const SinksData& data, const Number& income, const std::array<float, 4>& counts,
                                double held, double richFactor);
    Standing StandingOf(double held, double richFactor) const {
        return StandingFor(data, income_, counts, held, richFactor);
    }
    // A count after `seconds` of play: one less per resetSeconds, never below 0.
    static float FallenBack(float count, double seconds, double resetSeconds);
    // Money earned per real second, averaged over IncomeWindow.
    const Number& Income() const { return income_; }
    // The average `rate` (per second) after `seconds` in which `earned` came
    // in: the old rate fades by e^(-seconds / window), the new money adds
    // earned / window.
    static Number Averaged(const Number& rate, const Number& earned, double seconds, double window);

    // Takes the price (refused through the money's own feedback), sets the
    // offer off, counts and saves the purchase, then OnBought with the price.
    bool Buy(Offer offer);
    // No recent purchase of any offer and no income measured, saved (a fresh
    // start: the new run's income is measured from nothing).
    void ResetCounts();
    engine::Event<Offer, Number> OnBought;

private:
    static size_t Index(Offer offer) { return static_cast<size_t>(offer); }
    const SinkOffer& OfferData(Offer offer) const;
    void Save() const;

    std::array<float, 4> counts{};
    Number income_;
    // Money in hand at the last frame; negative before the first one.
    Number lastHeld_ = Number(-1);
};

}  // namespace stratum
