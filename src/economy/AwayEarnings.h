// What the diggers earned while the game was away: on the first frame, and
// on each return from the background, the time since the wall clock saved
// at the last pause or quit is priced as `share` of GetProfitForSec of that
// time, counting at most `capHours`. The offer is fixed when it is made
// (OnOffer with the amount, for the welcome-back window to show) and paid
// only by Collect.
//
// The clock is UTC seconds since the epoch (a time-zone change moves no
// second), saved as decimal text under "AwayWallClock" so it never wraps.
// A clock that went back pays nothing and the saved time follows it, so the
// next sessions pay as usual; a clock set forward pays at most the cap.
// A level left dug out (its complete screen waiting for "next") pays
// nothing: the diggers had no block to dig, and the time is not owed later.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/Number.h"
#include "core/Singleton.h"
#include "economy/LongGameData.h"
#include "engine/core/Event.h"

namespace stratum {

class AwayEarnings : public Singleton<AwayEarnings> {
public:
    static constexpr std::string_view KeyWallClock = "AwayWallClock";
    // Real seconds between two saves of the clock during play.
    static constexpr double SaveEverySeconds = 30.0;

    // ---- Designer values and partners (set before start-up) ----
    AwayData data;
    // UTC seconds since the epoch; the system clock unless a run sets its own.
    std::function<int64_t()> wallClock;
    // Whether the level has a block left to dig; unset counts as yes.
    std::function<bool()> blocksLeft;

    // The wall-clock time away that counts: 0 without a saved time or with a
    // clock that went back, else now - saved.
    static int64_t SecondsAway(std::optional<int64_t> saved, int64_t now);
    // What `seconds` away pay: share x GetProfitForSec(min(seconds, cap)),
    // nothing at or below minSeconds or with the feature off.
    static Number PayoutFor(int64_t seconds, const AwayData& data);
    // The system clock in UTC seconds since the epoch.
    static int64_t SystemClock();

    void Start() override { Check(); }
    // Saves the clock now and then, so a game killed in play does not count
    // the time it was played as time away.
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override { SaveClock(); }

    // The offer now waiting for Collect (0 when none).
    const Number& Pending() const { return pending_; }
    // Pays the offer (twice it with `doubled`, for the rewarded ad), saves
    // the clock with it and writes both to the disk at once. False when
    // nothing was waiting.
    bool Collect(bool doubled);

    // An offer was made: the amount Collect would pay.
    engine::Event<Number> OnOffer;
    // An offer was paid: the amount paid.
    engine::Event<Number> OnCollected;

private:
    int64_t Now() const { return wallClock ? wallClock() : SystemClock(); }
    std::optional<int64_t> SavedClock() const;
    void SaveClock() const;
    // Prices the time away; makes an offer when it pays anything.
    void Check();

    Number pending_;
    double sinceSave_ = 0.0;  // real seconds
};

}  // namespace stratum
