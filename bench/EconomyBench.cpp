// Speed of the economy's hot paths: a money change (every destroyed block
// makes one) with its display callbacks and save, and the income estimate.
#include <benchmark/benchmark.h>

#include "core/AudioManager.h"
#include "core/Number.h"
#include "core/SaveManager.h"
#include "core/VibrateManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/UpgradeManager.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

namespace {

using Korvel::Currency::Currency;
using Korvel::Currency::CurrencyManager;
using stratum::LevelData;
using stratum::Number;
using stratum::UpgradeManager;

// The game's scene for these paths: saved keys with a prefix, the two sound
// and haptic managers the feedback goes to, money with its manager, upgrades.
struct EconomyScene {
    EconomyScene() {
        level.maxProfitLevel = 60;
        level.layers.push_back(stratum::LayerView{4, 200, 301, Number::Raw(100.0f, 3), {}});
        world.RegisterScene("Main", [this](engine::SceneSteps& steps) {
            steps.Add([this] {
                engine::GameObject::Create("SaveManager")
                    .AddComponent<Korvel::Save::SaveManager>()
                    .nameProject = "Stratum";
                engine::GameObject::Create("Audio").AddComponent<Korvel::Audio::AudioManager>();
                engine::GameObject::Create("Vibrate").AddComponent<Korvel::Vibrate::VibrateManager>();
                money = &engine::GameObject::Create("Money").AddComponent<Currency>();
                engine::GameObject::Create("CurrencyManager").AddComponent<CurrencyManager>().money = money;
                auto& upgrades = engine::GameObject::Create("Upgrades").AddComponent<UpgradeManager>();
                upgrades.coefficients = {{10, 20, 100, 30, 15, 50}};
                upgrades.currentLevel = [this] { return &level; };
            });
        });
        world.store().SetInt("StratumCountWorkers", 20);
        world.store().SetInt("StratumCurrentDamageLevel", 17);
        world.store().SetInt("StratumCurrentSpeedLevel", 30);
        world.LoadScene("Main");
        world.Step(1.0 / 60.0);
    }

    engine::World world;
    LevelData level;
    Currency* money = nullptr;
};

// A block's payment and a purchase, alternately: each runs OnAdding or
// OnSpent (with its sound request), OnChanging for three displays, and the
// two saved keys.
void BM_MoneyChange(benchmark::State& state) {
    engine::Log::SetConsole(false);
    EconomyScene scene;
    int shown = 0;
    for (int i = 0; i < 3; ++i) scene.money->OnChanging().Subscribe([&shown](Number) { ++shown; });
    scene.money->SetCurrentValue(Number(1'000'000));
    const Number payment = Number::Raw(123.4f, 2);
    bool pay = true;
    for (auto _ : state) {
        if (pay) {
            scene.money->AddWithoutAnimation(payment);
        } else {
            scene.money->Take(12'340);
        }
        pay = !pay;
    }
    benchmark::DoNotOptimize(shown);
    benchmark::DoNotOptimize(scene.money->CurrentValue());
}
BENCHMARK(BM_MoneyChange);

void BM_GetProfitForSec(benchmark::State& state) {
    engine::Log::SetConsole(false);
    EconomyScene scene;
    int seconds = 3600;
    for (auto _ : state) {
        benchmark::DoNotOptimize(seconds);
        Number earned = UpgradeManager::GetProfitForSec(seconds);
        benchmark::DoNotOptimize(earned);
    }
}
BENCHMARK(BM_GetProfitForSec);

}  // namespace
