// The fresh start: from the endless level on, the run can be traded for a
// lasting profit multiplier. A run earns (earned / base)^exponent points for
// the money earned in it (big numbers; none up to base), and the lasting
// multiplier is 1 + pointValue x all points earned: the points add up, so a
// richer run (itself richer by the multiplier) raises it by a smaller share
// each time, and the gain diminishes over the whole game, not only in a run.
//
// What is kept: the gallery and its treasures, crystals, settings, bonuses
// and the multiplier already earned. What restarts: money, the six tracks,
// experience, the sinks' counts, the story (back at the first story level,
// every level's dug state forgotten, no stratum).
//
// The whole reset is written in one frame and then flushed in one synced
// store transaction, so a kill leaves the run either untouched or wholly
// traded. Saved keys: "FreshStartPoints" (float, the points of every trade),
// "FreshStartMultiplier" (float, the multiplier they give, 1 when absent; a
// save with a multiplier and no points takes the points it stands for),
// "FreshStartCount" (int), "RunEarnedMainPart" (float) and
// "RunEarnedPowerPart" (int). Main thread only.
#pragma once

#include <string_view>

#include "core/Number.h"
#include "core/Singleton.h"
#include "economy/LongGameData.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Korvel::Currency {
class Currency;
}

namespace stratum {

class LevelGenerator;
class ExpirienceManager;
class MoneySinks;

class FreshStart : public Singleton<FreshStart> {
public:
    static constexpr std::string_view KeyPoints = "FreshStartPoints";
    static constexpr std::string_view KeyMultiplier = "FreshStartMultiplier";
    static constexpr std::string_view KeyCount = "FreshStartCount";
    static constexpr std::string_view KeyEarnedMainPart = "RunEarnedMainPart";
    static constexpr std::string_view KeyEarnedPowerPart = "RunEarnedPowerPart";

    // ---- Designer values and partners (set before start-up) ----
    FreshStartData data;
    engine::Ref<Korvel::Currency::Currency> money;
    engine::Ref<LevelGenerator> levelGenerator;
    engine::Ref<ExpirienceManager> expirience;
    engine::Ref<MoneySinks> sinks;

    // Reads the multiplier before any block is paid (the level is built
    // from order 100 on) and after the saved keys take their prefix.
    int ExecutionOrder() const override { return -250; }
    void Awake() override;
    // Counts every increase of the money as earned in this run.
    void Start() override;
    // Saves the run's earnings at the end of a frame that changed them.
    void LateUpdate() override;

    // The points a run earns: (earned / base)^exponent, 0 up to base.
    static float PointsFor(const Number& earned, const FreshStartData& data);
    // The lasting multiplier of so many points: 1 + pointValue x points.
    static float MultiplierFor(float points, const FreshStartData& data);

    float Multiplier() const { return MultiplierFor(points_, data); }
    float Points() const { return points_; }
    int Count() const { return count_; }
    const Number& Earned() const { return earned_; }
    // Whether the trade is open now: the run has reached the endless level.
    bool Open() const;
    // The lasting multiplier the trade gives now (the present one while it
    // is not open).
    float Offered() const;
    // What the trade multiplies profit by now: Offered() / Multiplier(), 1
    // while it is not open.
    float Offer() const;
    // Whether the trade would be taken: open, and offering at least minimumOffer.
    bool CanTake() const { return Open() && Offer() >= data.minimumOffer; }
    // Trades the run (see above) and writes it to the disk at once; false
    // when it cannot be taken now, and then nothing changes.
    bool Take();

    // After a trade, with the lasting multiplier it gave.
    engine::Event<float> OnTaken;

private:
    void SaveEarned() const;

    float points_ = 0.0f;
    int count_ = 0;
    Number earned_;
    bool earnedChanged_ = false;
};

}  // namespace stratum
