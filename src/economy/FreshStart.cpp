// The fresh start: the offer from the run's earnings, and the trade in one
// store transaction.
#include "economy/FreshStart.h"

#include <algorithm>
#include <cmath>

#include "core/BigMath.h"
#include "core/SaveManager.h"
#include "economy/Currency.h"
#include "economy/ExpirienceManager.h"
#include "economy/MoneySinks.h"
#include "economy/UpgradeManager.h"
#include "engine/log/Log.h"
#include "level/LevelGenerator.h"
#include "services/AnalyticsEventer.h"

namespace stratum {
namespace {

using Korvel::Save::SaveManager;

constexpr std::string_view kTag = "freshStart";

}  // namespace

void FreshStart::Awake() {
    const float saved = SaveManager::GetKey(KeyMultiplier, 1.0f);
    // A damaged or shrinking value counts as none earned.
    multiplier_ = std::isfinite(saved) && saved >= 1.0f ? saved : 1.0f;
    count_ = std::max(SaveManager::GetKey(KeyCount, 0), 0);
    const float mainPart = SaveManager::GetKey(KeyEarnedMainPart, 0.0f);
    const int powerPart = SaveManager::GetKey(KeyEarnedPowerPart, 0);
    earned_ = std::isfinite(mainPart) && mainPart > 0.0f ? Number(mainPart, powerPart) : Number();
    UpgradeManager::SetLastingMultiplier(multiplier_);
}

void FreshStart::Start() {
    if (Korvel::Currency::Currency* m = money.Get()) {
        const engine::Ref<FreshStart> self = this;
        m->OnAdding().Subscribe([self](Number amount) {
            FreshStart* fresh = self.Get();
            if (!fresh) return;
            fresh->earned_ = fresh->earned_ + amount;
            fresh->earnedChanged_ = true;
        });
    }
}

void FreshStart::LateUpdate() {
    if (!earnedChanged_) return;
    earnedChanged_ = false;
    SaveEarned();
}

void FreshStart::SaveEarned() const {
    SaveManager::SetKey(KeyEarnedMainPart, earned_.mainPart);
    SaveManager::SetKey(KeyEarnedPowerPart, static_cast<int>(earned_.powerPart));
}

float FreshStart::OfferFor(const Number& earned, const FreshStartData& data) {
    if (!(earned > data.base)) return 1.0f;
    const double log = static_cast<double>(data.exponent) * (BigMath::Log10(earned) - BigMath::Log10(data.base));
    // A float holds the multiplier; past 10^30 a run gives no more.
    return static_cast<float>(std::pow(10.0, std::clamp(log, 0.0, 30.0)));
}

bool FreshStart::Open() const {
    const LevelGenerator* generator = levelGenerator.Get();
    return generator && generator->Stratum() > 0;
}

float FreshStart::Offer() const { return Open() ? OfferFor(earned_, data) : 1.0f; }

bool FreshStart::Take() {
    if (!CanTake()) return false;
    LevelGenerator* generator = levelGenerator.Get();
    Korvel::Currency::Currency* m = money.Get();
    if (!generator || !m) return false;
    const float offer = Offer();

    // Every write below lands in the store's memory in this frame; the
    // SaveNow at the end hands them to the disk as one transaction.
    multiplier_ *= offer;
    ++count_;
    earned_ = Number();
    earnedChanged_ = false;
    SaveManager::SetKey(KeyMultiplier, multiplier_);
    SaveManager::SetKey(KeyCount, count_);
    SaveEarned();
    UpgradeManager::SetLastingMultiplier(multiplier_);

    m->SetCurrentValue(m->startValue);
    // The start value is no earning of the new run.
    earned_ = Number();
    earnedChanged_ = false;
    UpgradeManager::ResetTracks();
    if (MoneySinks* s = sinks.Get()) s->ResetCounts();
    generator->StartOver();
    if (ExpirienceManager* e = expirience.Get()) {
        e->SetLevel(0);
        e->SetCurrentExpirience(0);
    }
    if (!SaveManager::SaveNow()) engine::Log::Warning(kTag, "the fresh start is not on the disk yet; it is retried");
    Lumra::AnalyticsEventer::AddLog("FreshStart");
    engine::Log::Info(kTag, "fresh start {}: lasting multiplier x{}", count_, multiplier_);
    OnTaken.Invoke(multiplier_);
    return true;
}

}  // namespace stratum
