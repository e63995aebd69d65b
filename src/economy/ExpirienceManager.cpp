// Experience points and levels, their bar and label, and the level-up rewards.
#include "economy/ExpirienceManager.h"

#include <limits>
#include <string>
#include <vector>

#include "services/AdsManager.h"
#include "services/AnalyticsEventer.h"
#include "core/AudioManager.h"
#include "core/SaveManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "level/LevelGenerator.h"

namespace stratum {
namespace {

using Korvel::Audio::AudioManager;
using Korvel::Currency::Currency;
using Korvel::Currency::CurrencyManager;
using Korvel::Save::SaveManager;
using Lumra::AnalyticsEventer;

// A saved value below 0 comes only from a damaged store; it reads as 0.
int ReadCount(std::string_view key) {
    const int value = SaveManager::GetKey(key, 0);
    if (value >= 0) return value;
    engine::Log::Warning("expirience", "saved {} is {}; starting from 0", key, value);
    return 0;
}

}  // namespace

void ExpirienceManager::SetCurrentExpirience(int value) {
    currentExpirience = value;
    SaveManager::SetKey(CurrentExpirienceKey, currentExpirience);
    if (level < numberExpirienceLevels) {
        SetFill(static_cast<float>(currentExpirience) / static_cast<float>(expirienceForLevel));
    } else {
        SetFill(1.0f);
    }
}

void ExpirienceManager::SetLevel(int value) {
    level = value;
    SaveManager::SetKey(LevelKey, level);
    if (RewardUnpaid()) SetUnpaidLevel(level);
    const bool below = level < numberExpirienceLevels;
    if (engine::Text* label = expirienceLevelText.Get()) {
        label->text = below ? "lvl " + std::to_string(level + 1) : "max";
    }
    if (engine::Image* bar = expirienceBar.Get()) bar->sprite = below ? barDefault : barMax;
}

void ExpirienceManager::AddExpirience() {
    // From the highest level on the points grow without limit; stop short of
    // wrapping around.
    SetCurrentExpirience(currentExpirience < std::numeric_limits<int>::max() ? currentExpirience + 1
                                                                            : currentExpirience);
    if (currentExpirience >= expirienceForLevel && level < numberExpirienceLevels) {
        // The window comes up before the level rises.
        OpenWindow();
        SetLevel(level + 1);
        SetCurrentExpirience(0);
        if (expirienceWindow.Get()) {
            // Owed until a button pays it. On disk with the raised level now
            // (and, by SaveNow, the dug state), so a game killed before then
            // offers it again.
            SetUnpaidLevel(level);
            SaveManager::SaveNow();
        }
    }
}

void ExpirienceManager::OpenWindow() {
    engine::GameObject* window = expirienceWindow.Get();
    if (window && window->ActiveSelf()) return;
    AudioManager::Play("expirience", Korvel::Audio::EnAudioType::SOUND, false, {});
    if (window) ShowWindow(*window);
}

Number ExpirienceManager::GetRewardMoney() const {
    const LevelGenerator* generator = FindLevelGenerator();
    const LevelData* data = generator ? generator->CurrentLevel() : nullptr;
    if (!data) {
        engine::Log::Warning("expirience", "no level is built; the reward is 0");
        return Number();
    }
    // In double, where a 32-bit product would wrap for a large coefficient
    // and pay a negative reward (which money ignores).
    const double side = static_cast<double>(level) + 1.0;
    const double reward = static_cast<double>(data->coefficientExpirienceMoney) * side * side;
    return Number(static_cast<float>(reward), 0);
}

void ExpirienceManager::GetReward(float multiplier) {
    engine::Log::Debug("expirience", "reward multiplier {}", multiplier);
    if (Currency* money = CurrencyManager::Money()) money->AddWithoutAnimation(GetRewardMoney() * multiplier);
    SetUnpaidLevel(-1);
    // The reward, the level it was paid for and the cleared record, on disk
    // together before any event reports them: a kill can neither lose the
    // reward nor offer it again.
    SaveManager::SaveNow();
    HideWindow();
}

void ExpirienceManager::GetRewardClose() { GetReward(1.0f); }

void ExpirienceManager::GetRewardAds() {
    // The reward arrives after the ad, by which time this manager may be gone.
    const engine::Ref<ExpirienceManager> self = this;
    AdsManager::ShowRewarded([self] {
        ExpirienceManager* manager = self.Get();
        if (!manager) return;
        manager->GetReward(manager->multiplierAds);
        AnalyticsEventer::AddLog("adsLVLup", {{"X", std::to_string(LevelGenerator::IndexCurrentLevel())},
                                              {"Y", std::to_string(manager->level)}});
    });
}

void ExpirienceManager::GetRewardCrystal() {
    Currency* crystal = CurrencyManager::Crystal();
    if (!crystal || !crystal->Take(costCrystal)) return;
    GetReward(multiplierCrystal);
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    AnalyticsEventer::AddLog("CristalLVLup", {{"X", std::to_string(LevelGenerator::IndexCurrentLevel())},
                                              {"Y", std::to_string(currentExpirience)}});
}

void ExpirienceManager::Clear() {
    SetLevel(0);
    SetCurrentExpirience(0);
}

void ExpirienceManager::DeveloperShortcut() {
    for (int i = 0; i < DeveloperShortcutPoints; ++i) AddExpirience();
}

void ExpirienceManager::Awake() {
    // Points first, so their fill is computed while the level is still 0.
    SetCurrentExpirience(ReadCount(CurrentExpirienceKey));
    SetLevel(ReadCount(LevelKey));
    unpaidLevel = SaveManager::HasKey(UnpaidLevelKey) ? SaveManager::GetKey(UnpaidLevelKey, -1) : -1;
}

void ExpirienceManager::Start() {
    OfferUnpaidReward();
    LevelGenerator* generator = FindLevelGenerator();
    if (!generator) {
        engine::Log::Warning("expirience", "no level generator; destroyed blocks give no experience");
        return;
    }
    const engine::Ref<ExpirienceManager> self = this;
    generator->OnDeleteBlock.Subscribe([self] {
        if (ExpirienceManager* manager = self.Get()) manager->AddExpirience();
    });
}

void ExpirienceManager::Update() {
    if (developerKeys && engine::Input::GetKeyDown("P")) DeveloperShortcut();
}

LevelGenerator* ExpirienceManager::FindLevelGenerator() {
    if (LevelGenerator::HasInstance()) return &LevelGenerator::Instance();
    // Instance() then keeps the one found; without one it would build a
    // level of its own.
    if (!engine::World::HasCurrent() || !engine::FindObjectOfType<LevelGenerator>()) return nullptr;
    return &LevelGenerator::Instance();
}

void ExpirienceManager::SetFill(float fill) {
    engine::Image* bar = expirienceBar.Get();
    if (!bar) return;
    // A fill amount is 0 to 1. Points saved at the highest level are read
    // while the level is still 0 and may pass 1.
    bar->fillAmount = fill > 0.0f ? (fill < 1.0f ? fill : 1.0f) : 0.0f;
}

void ExpirienceManager::ShowWindow(engine::GameObject& window) {
    if (showWindow) {
        showWindow(window);
    } else {
        window.SetActive(true);
    }
}

void ExpirienceManager::SetUnpaidLevel(int value) {
    unpaidLevel = value;
    if (value >= 0)
        SaveManager::SetKey(UnpaidLevelKey, value);
    else
        SaveManager::DeleteKey(UnpaidLevelKey);
}

void ExpirienceManager::OfferUnpaidReward() {
    if (!RewardUnpaid()) return;
    engine::GameObject* window = expirienceWindow.Get();
    if (unpaidLevel != level || !window) {
        // Only a damaged or hand-edited store holds a record of another level.
        engine::Log::Warning("expirience", "a reward owed for level {} at level {} is dropped", unpaidLevel, level);
        SetUnpaidLevel(-1);
        return;
    }
    // The same window as at the level-up, without its sound: nothing new
    // was reached.
    if (!window->ActiveSelf()) ShowWindow(*window);
}

void ExpirienceManager::HideWindow() {
    engine::GameObject* window = expirienceWindow.Get();
    if (!window) return;
    if (hideWindow) {
        hideWindow(*window);
    } else {
        window->SetActive(false);
    }
}

}  // namespace stratum
