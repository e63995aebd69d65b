/*
 * Keeps one category's found parts and its income timer. Load restores both from the save; AddPart
 * and GetIncome change them and restart the timer, whose end is saved as a wall-clock second so
 * that waiting time also passes while the game is closed. In a running game TakeTime does the
 * counting, and timer changes made through SetTimer reach the listeners of OnChangeTimer.
 */
#include "treasures/Treasure.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "core/Number.h"
#include "core/SaveManager.h"
#include "treasures/TreasureView.h"

namespace stratum {

using Korvel::Save::SaveManager;

std::string Treasure::PartKey(int category, int part) { return fmt::format("Treasure_{0}_{1}", category, part); }

std::string Treasure::IncomeEndKey(int category) { return fmt::format("Treasure_{0}_IncomeEnd", category); }

int Treasure::PartCount() const {
    const TreasureView* exhibit = view.Get();
    return exhibit ? static_cast<int>(exhibit->parts.size()) : 0;
}

void Treasure::SetTimer(float value) {
    timer = value;
    OnChangeTimer.Invoke(static_cast<int>(value));
}

double Treasure::Now() const {
    if (wallClock) return wallClock();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Treasure::Load(int index) {
    indexCategory = index;
    const int count = PartCount();
    // Found parts are appended to the list, so Load expects it to be empty.
    for (int i = 0; i < count; ++i)
        if (SaveManager::GetKey(PartKey(index, i), false)) openedParts.push_back(i);
    if (!IsFull() || count == 0) return;
    // A full category found before its timer was saved is ready at once. A
    // saved end further away than one whole period (a clock turned back, a
    // damaged value) is held to one period.
    const std::string saved = SaveManager::GetKey(IncomeEndKey(index), std::string_view{});
    long long end = 0;
    const auto [rest, error] = std::from_chars(saved.data(), saved.data() + saved.size(), end);
    // The whole text must parse as a number; otherwise the timer stays at 0 and the income is
    // ready.
    if (saved.empty() || error != std::errc{} || rest != saved.data() + saved.size()) return;
    const double left = static_cast<double>(end) - Now();
    // With a period of 120 and an end of 1121, loading at 1060 leaves 61 s and loading at 1200
    // leaves 0. The timer is set without raising OnChangeTimer, so the caller refreshes its
    // display itself.
    timer = static_cast<float>(std::clamp(left, 0.0, static_cast<double>(timeAccumulation)));
}

void Treasure::AddPart(int index) {
    if (index < 0 || index >= PartCount()) return;
    if (std::find(openedParts.begin(), openedParts.end(), index) != openedParts.end()) return;
    openedParts.push_back(index);
    newParts.push_back(index);
    // Both lists already hold the part here, so listeners see the updated state.
    OnNewPart.Invoke(index);
    // The part that completes the category starts a full waiting period before the first income.
    if (IsFull()) RestartTimer();
}

// Pays without testing the timer, so IncomeReady has to be asked first.
void Treasure::GetIncome() {
    if (IMoneyAccount* account = money.Get()) account->AddWithoutAnimation(Number(static_cast<int32_t>(income)));
    RestartTimer();
    OnStartTimer.Invoke();
}

void Treasure::TakeTime(float realSeconds) {
    if (timer <= 0.0f || realSeconds <= 0.0f) return;
    SetTimer(std::max(0.0f, timer - realSeconds));
}

void Treasure::RestartTimer() {
    SetTimer(static_cast<float>(timeAccumulation));
    if (indexCategory >= 0) {
        // Rounded up to a whole second, so a reload never shortens the wait: 1000.2 + 120 is saved
        // as 1121.
        const auto end = static_cast<long long>(std::ceil(Now() + timeAccumulation));
        SaveManager::SetKey(IncomeEndKey(indexCategory), std::string_view(std::to_string(end)));
    }
}

}  // namespace stratum
