// What the level being played has come to, for the level-complete card: the
// real seconds it has been played, the blocks dug, the money earned and the
// treasures found of those it buries. Kept in saved keys, so a level played
// over several sessions counts them all; it starts over with the first level
// built after one was completed. Reads the level generator and the money.
#pragma once

#include <string_view>

#include "core/Number.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace stratum {

class LevelGenerator;

class LevelRecord : public engine::Component {
public:
    static constexpr std::string_view KeySeconds = "LevelSeconds";
    static constexpr std::string_view KeyBlocks = "LevelBlocks";
    static constexpr std::string_view KeyEarned = "LevelEarned";  // + "MainPart" / "PowerPart"
    static constexpr std::string_view KeyDone = "LevelDone";

    // Found in the scene when not set.
    engine::Ref<LevelGenerator> generator;

    double Seconds() const { return seconds_; }
    int Blocks() const { return blocks_; }
    const Number& Earned() const { return earned_; }
    int TreasuresFound() const;
    int TreasuresTotal() const;
    // "7:32", "1:02:05".
    static std::string Clock(double seconds);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    const LevelGenerator* FoundGenerator() const;
    void Save() const;
    void StartOver();
    LevelGenerator* Generator();

    double seconds_ = 0.0;
    int blocks_ = 0;
    Number earned_;
    bool done_ = false;
};

}  // namespace stratum
