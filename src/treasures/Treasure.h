// One treasure category: its exhibit, the parts found so far (kept across
// restarts through the saved flags "Treasure_{category}_{part}") and those
// found since it was last shown, and the income a full category pays.
//
// A plain record held by TreasureManager, which sets its partners. Main
// thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "level/IMoneyAccount.h"

namespace stratum {

class TreasureView;

class Treasure {
public:
    // Seconds since the Unix epoch, as the wall clock tells them.
    using WallClock = std::function<double()>;

    // The exhibit; its part list fixes the number of parts.
    engine::Ref<TreasureView> view;
    // Money paid by one collection of income.
    int income = 100;
    // Seconds (real) the income timer is set to.
    int timeAccumulation = 120;

    // Set by the manager: where income goes, and the clock the saved end of
    // the income timer is measured on.
    engine::Ref<IMoneyAccount> money;
    WallClock wallClock;

    // Real seconds left on the income timer.
    float Timer() const { return timer; }
    // Stores the value, then OnChangeTimer with it truncated.
    void SetTimer(float value);

    // Part indexes found, in the order found (ascending after Load).
    const std::vector<int>& OpenedParts() const { return openedParts; }
    // Found since the category was last shown; not saved.
    std::vector<int>& NewParts() { return newParts; }
    const std::vector<int>& NewParts() const { return newParts; }

    int PartCount() const;
    bool IsFull() const { return static_cast<int>(openedParts.size()) == PartCount(); }
    int IndexCategory() const { return indexCategory; }

    // Reads the saved flags of category `index` and, for a full category,
    // the saved end of its income timer.
    void Load(int index);
    // Records a found part; ignored when out of range or already found. Does
    // not save the part's flag (the crushing scene saved it at the find).
    void AddPart(int index);
    // Pays `income` and restarts the timer.
    void GetIncome();
    // Whether the timer has run out, so GetIncome may be offered.
    bool IncomeReady() const { return IsFull() && timer <= 0.0f; }
    // Counts the timer down by `realSeconds`, stopping at 0.
    void TakeTime(float realSeconds);

    engine::Event<int> OnNewPart;      // part index
    engine::Event<int> OnChangeTimer;  // whole seconds
    engine::Event<> OnStartTimer;

    // "Treasure_{category}_{part}"
    static std::string PartKey(int indexCategory, int indexPart);
    // Wall-clock second at which the income timer of the category runs out.
    static std::string IncomeEndKey(int indexCategory);

private:
    // Timer to timeAccumulation, with its end saved on the wall clock.
    void RestartTimer();
    double Now() const;

    float timer = 0.0f;
    int indexCategory = -1;
    std::vector<int> openedParts;
    std::vector<int> newParts;
};

}  // namespace stratum
