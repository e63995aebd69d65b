// Money sinks: prices that follow the income and relax slowly.
#include "economy/MoneySinks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/BigMath.h"
#include "core/SaveManager.h"
#include "economy/BonusesManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace stratum {
namespace {

using Korvel::Save::SaveManager;

constexpr std::string_view kIncomeMainPart = "SinkIncomeMainPart";
constexpr std::string_view kIncomePowerPart = "SinkIncomePowerPart";

std::string CountKey(MoneySinks::Offer offer) {
    return "Sink" + std::string(MoneySinks::Name(offer)) + "Count";
}

}  // namespace

std::string_view MoneySinks::Name(Offer offer) {
    switch (offer) {
        case Offer::Bombs: return "Bombs";
        case Offer::Storm: return "Storm";
        case Offer::Speed: return "Speed";
        case Offer::Damage: return "Damage";
    }
    return "";
}

void MoneySinks::Awake() {
    for (Offer offer : Offers) {
        const float saved = SaveManager::GetKey(CountKey(offer), 0.0f);
        // A damaged value counts as no recent purchase.
        counts[Index(offer)] = std::isfinite(saved) ? std::max(saved, 0.0f) : 0.0f;
    }
    const Number saved = Number::Raw(SaveManager::GetKey(kIncomeMainPart, 0.0f), SaveManager::GetKey(kIncomePowerPart, 0));
    // A damaged or negative value counts as nothing measured yet.
    income_ = std::isfinite(saved.mainPart) && saved.mainPart > 0.0f && saved.powerPart >= 0 ? saved.Normalized()
                                                                                              : Number();
}

void MoneySinks::Update() {
    const double dt = engine::Time::unscaledDeltaTime();
    for (float& count : counts) count = FallenBack(count, dt, data.resetSeconds);
    const Korvel::Currency::Currency* money = Korvel::Currency::CurrencyManager::Money();
    if (!money) return;
    const Number held = money->CurrentValue();
    // Spending is not income; a purchase and a pay in one frame net out.
    const Number earned = !(lastHeld_ < Number(0)) && held > lastHeld_ ? held - lastHeld_ : Number();
    lastHeld_ = held;
    income_ = Averaged(income_, earned, dt, IncomeWindow);
}

Number MoneySinks::Averaged(const Number& rate, const Number& earned, double seconds, double window) {
    if (!(window > 0.0)) return rate;
    const double fade = seconds > 0.0 ? std::exp(-seconds / window) : 1.0;
    return rate * static_cast<float>(fade) + earned * static_cast<float>(1.0 / window);
}

void MoneySinks::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void MoneySinks::OnApplicationQuit() { Save(); }

void MoneySinks::ResetCounts() {
    counts.fill(0.0f);
    income_ = Number();
    // The reset money is no loss to measure from.
    lastHeld_ = Number(-1);
    Save();
}

void MoneySinks::Save() const {
    for (Offer offer : Offers) SaveManager::SetKey(CountKey(offer), counts[Index(offer)]);
    SaveManager::SetKey(kIncomeMainPart, income_.mainPart);
    SaveManager::SetKey(kIncomePowerPart, static_cast<int>(income_.powerPart));
}

float MoneySinks::FallenBack(float count, double seconds, double resetSeconds) {
    if (!(seconds > 0.0) || !(resetSeconds > 0.0)) return count;
    return static_cast<float>(std::max(0.0, count - seconds / resetSeconds));
}

Number MoneySinks::PriceFor(const Number& income, float growth, float count) {
    const Number price = BigMath::TimesPower(income, growth, count);
    return price < Number(1) ? Number(1) : price;
}

const SinkOffer& MoneySinks::OfferData(Offer offer) const {
    switch (offer) {
        case Offer::Bombs: return data.bombs;
        case Offer::Storm: return data.storm;
        case Offer::Speed: return data.speed;
        case Offer::Damage: return data.damage;
    }
    return data.bombs;
}

Number MoneySinks::Price(Offer offer) const {
    return PriceFor(income_ * static_cast<float>(OfferData(offer).incomeSeconds), data.priceGrowth,
                    counts[Index(offer)]);
}

namespace {

// log10 of the last value asked, kept: the designer values it is asked for
// stay the same frame after frame.
struct KeptLog10 {
    double of = std::numeric_limits<double>::quiet_NaN();
    double log = 0.0;
    double Of(double value) {
        if (!(value == of)) {
            of = value;
            log = std::log10(value);
        }
        return log;
    }
};

// The estimate's margin in log10: the price's own rounding (float
// mantissas, each operation rounded) stays below 1e-6 of it, about 5e-7 in
// log10.
constexpr double kEstimateMargin = 1e-4;
// Below 10^300 a price is finite as a double.
constexpr double kFiniteBelowLog10 = 300.0;
// Above 10^-30 an income's float mantissa keeps its full precision.
constexpr double kTinyIncomeLog10 = -30.0;

}  // namespace

MoneySinks::Standing MoneySinks::StandingFor(const SinksData& data, const Number& income,
                                             const std::array<float, 4>& counts, double held, double richFactor) {
    static thread_local std::array<KeptLog10, 6> kept;
    const std::array<const SinkOffer*, 4> offers{&data.bombs, &data.storm, &data.speed, &data.damage};
    const double heldLog = std::log10(held);
    const double richLog = kept[5].Of(richFactor);
    const double incomeLog = BigMath::Log10(income);
    const double growthLog = kept[4].Of(data.priceGrowth);
    Standing standing;
    for (size_t i = 0; i < offers.size(); ++i) {
        const float seconds = static_cast<float>(offers[i]->incomeSeconds);
        const double raw = incomeLog + kept[i].Of(seconds) + static_cast<double>(counts[i]) * growthLog;
        // A price is at least 1 (log10 0). No income, a tiny one (a float
        // mantissa past its precision), a huge price or money the log cannot
        // take: worked out.
        const bool sure = std::isfinite(heldLog) && std::isfinite(richLog) && std::isfinite(raw) &&
                          incomeLog > kTinyIncomeLog10 && raw < kFiniteBelowLog10;
        const double estimate = std::max(0.0, raw);
        // Whether held > 10^factorLog x the price is decided, and what it is.
        const auto decide = [&](double factorLog, bool& above) {
            above = heldLog > estimate + factorLog + kEstimateMargin;
            return above || heldLog < estimate + factorLog - kEstimateMargin;
        };
        bool reached = false, rich = false;
        if (sure && decide(0.0, reached) && decide(richLog, rich)) {
            standing.reached |= reached;
            standing.rich |= rich;
            standing.finite = true;
            continue;
        }
        const double price = BigMath::ToDouble(PriceFor(income * seconds, data.priceGrowth, counts[i]));
        standing.reached |= held >= price;
        standing.rich |= held > richFactor * price;
        standing.finite |= std::isfinite(price);
    }
    return standing;
}

bool MoneySinks::Buy(Offer offer) {
    Korvel::Currency::Currency* money = Korvel::Currency::CurrencyManager::Money();
    if (!money) return false;
    const Number price = Price(offer);
    if (!money->Take(price)) return false;
    const SinkOffer& o = OfferData(offer);
    BonusesManager* bonuses = BonusesManager::HasInstance() ? &BonusesManager::Instance() : nullptr;
    switch (offer) {
        case Offer::Bombs:
            if (setOffBombs) setOffBombs(o.count);
            break;
        case Offer::Storm:
            if (bonuses) bonuses->ButtonAddTimeBonusLightning(o.seconds);
            break;
        case Offer::Speed:
            if (bonuses) bonuses->ButtonAddTimeBonusSpeed(o.value, o.seconds);
            break;
        case Offer::Damage:
            if (bonuses) bonuses->ButtonAddTimeBonusDamage(o.value, o.seconds);
            break;
    }
    counts[Index(offer)] += 1.0f;
    Save();
    OnBought.Invoke(offer, price);
    return true;
}

}  // namespace stratum
