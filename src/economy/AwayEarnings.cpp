// Earnings while away: the time away from the saved wall clock, priced at a
// share of the income, paid once.
#include "economy/AwayEarnings.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <string>

#include "core/SaveManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/UpgradeManager.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace stratum {
namespace {

using Korvel::Save::SaveManager;

constexpr std::string_view kTag = "away";

}  // namespace

int64_t AwayEarnings::SystemClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int64_t AwayEarnings::SecondsAway(std::optional<int64_t> saved, int64_t now) {
    if (!saved || now <= *saved) return 0;
    return now - *saved;
}

Number AwayEarnings::PayoutFor(int64_t seconds, const AwayData& data) {
    if (!data.enabled || seconds <= data.minSeconds || !(data.share > 0.0f)) return Number();
    const double cap = std::floor(static_cast<double>(data.capHours) * 3600.0);
    const int counted = static_cast<int>(std::min(static_cast<double>(seconds), cap));
    if (counted <= 0) return Number();
    return UpgradeManager::GetProfitForSec(counted) * data.share;
}

std::optional<int64_t> AwayEarnings::SavedClock() const {
    if (!SaveManager::HasKey(KeyWallClock)) return std::nullopt;
    const std::string text = SaveManager::GetKey(KeyWallClock, std::string_view());
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        // A damaged time pays nothing; the next save replaces it.
        engine::Log::Warning(kTag, "saved wall clock \"{}\" is not a number of seconds; nothing is paid", text);
        return std::nullopt;
    }
    return value;
}

void AwayEarnings::SaveClock() const {
    if (!data.enabled) return;
    SaveManager::SetKey(KeyWallClock, std::string_view(std::to_string(Now())));
}

void AwayEarnings::Update() {
    sinceSave_ += engine::Time::unscaledDeltaTime();
    if (sinceSave_ < SaveEverySeconds) return;
    sinceSave_ = 0.0;
    SaveClock();
}

void AwayEarnings::OnApplicationPause(bool paused) {
    if (paused)
        SaveClock();
    else
        Check();
}

void AwayEarnings::Check() {
    if (!data.enabled) return;
    const std::optional<int64_t> saved = SavedClock();
    const int64_t now = Now();
    const bool digging = !blocksLeft || blocksLeft();
    const Number amount = digging ? PayoutFor(SecondsAway(saved, now), data) : Number();
    // Nothing dug while away is nothing owed: the time is spent.
    if (!digging) SaveClock();
    // A clock that went back: the saved time follows it, so the hour it went
    // back is neither paid now nor owed later.
    if (!saved || now < *saved) SaveClock();
    // An offer still waiting keeps its figure: the one shown is the one paid.
    if (pending_ > Number(0) || !(amount > Number(0))) return;
    pending_ = amount;
    OnOffer.Invoke(pending_);
}

bool AwayEarnings::Collect(bool doubled) {
    if (!(pending_ > Number(0))) return false;
    Korvel::Currency::Currency* money = Korvel::Currency::CurrencyManager::Money();
    if (!money) return false;
    const Number paid = doubled ? pending_ * 2.0f : pending_;
    pending_ = Number();
    money->AddWithoutAnimation(paid);
    // The time it paid for is spent: the clock goes with the money, in one write.
    SaveClock();
    SaveManager::SaveNow();
    OnCollected.Invoke(paid);
    return true;
}

}  // namespace stratum
