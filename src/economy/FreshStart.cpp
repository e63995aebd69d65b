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
    float points = SaveManager::GetKey(KeyPoints, 0.0f);
    if (!SaveManager::HasKey(KeyPoints)) {
        // Saved before the points: the multiplier stands for them.
        const float saved = SaveManager::GetKey(KeyMultiplier, 1.0f);
        points = (saved - 1.0f) / data.pointValue;
    }
    // A damaged or negative value counts as none earned.
    points_ = std::isfinite(points) && points > 0.0f ? points : 0.0f;
    count_ = std::max(SaveManager::GetKey(KeyCount, 0), 0);
    const float mainPart = SaveManager::GetKey(KeyEarnedMainPart, 0.0f);
    const int powerPart = SaveManager::GetKey(KeyEarnedPowerPart, 0);
    earned_ = std::isfinite(mainPart) && mainPart > 0.0f ? Number(mainPart, powerPart) : Number();
    UpgradeManager::SetLastingMultiplier(Multiplier());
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

float FreshStart::PointsFor(const Number& earned, const FreshStartData& data) {
    if (!(earned > data.base)) return 0.0f;
    const double log = static_cast<double>(data.exponent) * (BigMath::Log10(earned) - BigMath::Log10(data.base));
    // A float holds the points; past 10^30 a run gives no more.
    return static_cast<float>(std::pow(10.0, std::clamp(log, 0.0, 30.0)));
}

float FreshStart::MultiplierFor(float points, const FreshStartData& data) {
    return 1.0f + data.pointValue * points;
}

bool FreshStart::Open() const {
    const LevelGenerator* generator = levelGenerator.Get();
    return generator && generator->Stratum() > 0;
}

float FreshStart::Offered() const {
    return Open() ? MultiplierFor(points_ + PointsFor(earned_, data), data) : Multiplier();
}

float FreshStart::Offer() const { return Offered() / Multiplier(); }

bool FreshStart::Take() {
    if (!CanTake()) return false;
    LevelGenerator* generator = levelGenerator.Get();
    Korvel::Currency::Currency* m = money.Get();
    if (!generator || !m) return false;
    // Every write below lands in the store's memory in this frame; the
    // SaveNow at the end hands them to the disk as one transaction.
    points_ += PointsFor(earned_, data);
    ++count_;
    earned_ = Number();
    earnedChanged_ = false;
    SaveManager::SetKey(KeyPoints, points_);
    SaveManager::SetKey(KeyMultiplier, Multiplier());
    SaveManager::SetKey(KeyCount, count_);
    SaveEarned();
    UpgradeManager::SetLastingMultiplier(Multiplier());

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
    engine::Log::Info(kTag, "fresh start {}: {} points, lasting multiplier x{}", count_, points_, Multiplier());
    OnTaken.Invoke(Multiplier());
    return true;
}

}  // namespace stratum
