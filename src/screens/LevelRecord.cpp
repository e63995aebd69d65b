/*
 * Counts seconds, paid blocks and earned money for the level in play and keeps them in saved keys.
 * Awake loads the keys, Start subscribes to the generator and the money, and Update adds time
 * until no spawned blocks are left, which sets `done_`. That flag freezes the counts for the card
 * until the next level update clears them.
 */
#include "screens/LevelRecord.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/SaveManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "level/LevelData.h"
#include "level/LevelGenerator.h"

namespace stratum {

namespace {

using Korvel::Save::SaveManager;

std::string Key(std::string_view stem, const char* part) { return std::string(stem) + part; }

}  // namespace

std::string LevelRecord::Clock(double seconds) {
    // Rounds before splitting, so 3599.6 gives 1:00:00 and not 59:60; a negative time shows as
    // 0:00.
    const long total = std::lround(std::max(0.0, seconds));
    if (total >= 3600) return fmt::format("{}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60);
    return fmt::format("{}:{:02}", total / 60, total % 60);
}

LevelGenerator* LevelRecord::Generator() {
    // The search runs again whenever the reference is empty, so callers must still expect null.
    if (!generator) generator = engine::FindObjectOfType<LevelGenerator>();
    return generator.Get();
}

const LevelGenerator* LevelRecord::FoundGenerator() const {
    // The card of a level completed in an earlier session is filled in while
    // the scene starts, before Start has looked the generator up.
    return generator ? generator.Get() : engine::FindObjectOfType<LevelGenerator>();
}

int LevelRecord::TreasuresTotal() const {
    const LevelGenerator* level = FoundGenerator();
    const LevelData* data = level ? level->CurrentLevel() : nullptr;
    return data ? static_cast<int>(data->treasuresParts.size()) : 0;
}

int LevelRecord::TreasuresFound() const {
    const LevelGenerator* level = FoundGenerator();
    // Found is the total less the treasures the generator still lists: 5 in the data and 2 listed
    // give 3.
    return level ? std::max(0, TreasuresTotal() - static_cast<int>(level->Treasures().size())) : 0;
}

void LevelRecord::Awake() {
    seconds_ = SaveManager::GetKey(KeySeconds, 0.0f);
    blocks_ = SaveManager::GetKey(KeyBlocks, 0);
    earned_ = Number::Raw(SaveManager::GetKey(Key(KeyEarned, "MainPart"), 0.0f),
                          SaveManager::GetKey(Key(KeyEarned, "PowerPart"), 0));
    done_ = SaveManager::GetKey(KeyDone, 0) == 1;
}

void LevelRecord::Start() {
    // The handlers keep a Ref and ask it again when called, so they do nothing once the record is
    // gone.
    const engine::Ref<LevelRecord> self = this;
    if (LevelGenerator* level = Generator()) {
        // Paid blocks, counted before the last one completes the level (and
        // the card shows), where OnDeleteBlock comes after.
        level->OnBlockPaid.Subscribe([self](glm::ivec3) {
            if (LevelRecord* r = self.Get(); r && !r->done_) ++r->blocks_;
        });
        // The first level built after one was completed starts the count over.
        level->OnUpdateLevel.Subscribe([self] {
            // An update while the level is unfinished leaves the counts alone, which lets a
            // resumed level go on from its saved figures.
            if (LevelRecord* r = self.Get(); r && r->done_) r->StartOver();
        });
    }
    if (Korvel::Currency::Currency* money = Korvel::Currency::CurrencyManager::Money())
        money->OnAdding().Subscribe([self](const Number& amount) {
            if (LevelRecord* r = self.Get(); r && !r->done_) r->earned_ = r->earned_ + amount;
        });
}

void LevelRecord::StartOver() {
    seconds_ = 0.0;
    blocks_ = 0;
    earned_ = Number();
    done_ = false;
    Save();
}

void LevelRecord::Update() {
    const LevelGenerator* level = Generator();
    if (done_ || !level || !level->CurrentLevel()) return;
    // Saved at once, so the completed state and its final figures are there for a later session's
    // card.
    if (level->CountSpawnedBlocks() == 0) {
        done_ = true;
        Save();
        return;
    }
    const double before = seconds_;
    seconds_ += engine::Time::unscaledDeltaTime();
    // Saves when a whole second is crossed: 12.99 to 13.01 saves, 13.01 to 13.03 does not. Blocks
    // and money go out with the same write.
    if (std::floor(seconds_) != std::floor(before)) Save();
}

void LevelRecord::Save() const {
    // These keys and their types must match what Awake reads back.
    SaveManager::SetKey(KeySeconds, static_cast<float>(seconds_));
    SaveManager::SetKey(KeyBlocks, blocks_);
    SaveManager::SetKey(Key(KeyEarned, "MainPart"), earned_.mainPart);
    SaveManager::SetKey(Key(KeyEarned, "PowerPart"), static_cast<int>(earned_.powerPart));
    SaveManager::SetKey(KeyDone, done_ ? 1 : 0);
}

void LevelRecord::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void LevelRecord::OnApplicationQuit() { Save(); }

}  // namespace stratum
