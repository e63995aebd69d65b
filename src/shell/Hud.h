// The play screen until the full main screen exists (it is the screen
// manager's main screen): money and crystals with
// the experience bar at the top, the profit, speed and worker upgrades at the
// bottom, and the wake button over the pit while diggers sleep. The root is
// named "MainScreen" and the buttons carry the names the driver and later
// screens use (buttonProfit, buttonSpeed, buttonWorker, buttonWake).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "core/Number.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace stratum {

class CharacterManager;
class ExpirienceManager;
class LevelGenerator;
struct LevelData;

class Hud : public engine::Component {
public:
    // Builds the screen and its widgets under `layer` (the UI's screen
    // layer); wires the experience bar and text into `expirience` when given.
    static Hud& Create(engine::GameObject& layer, ExpirienceManager* expirience);

    engine::Ref<CharacterManager> characterManager;

    void Start() override;
    void LateUpdate() override;

private:
    // What the texts show now, to rebuild them only on a change.
    struct Shown {
        Number money, crystal;
        const LevelData* level = nullptr;
        int profitLevel = 0, speedLevel = 0, workers = 0;
        bool SameAs(const Shown& o) const {
            return money.Equals(&o.money) && crystal.Equals(&o.crystal) && level == o.level &&
                   profitLevel == o.profitLevel && speedLevel == o.speedLevel && workers == o.workers;
        }
    };

    struct UpgradeButton {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> background;
        engine::Ref<engine::Text> level;
        engine::Ref<engine::Text> cost;
    };
    void Refresh(UpgradeButton& view, const std::string& levelText, int cost, bool atCap) const;

    engine::Ref<LevelGenerator> generator_;
    std::optional<Shown> shown_;
    float shownScale_ = -1.0f;
    engine::Ref<engine::Text> money_;
    engine::Ref<engine::Text> crystal_;
    engine::Ref<engine::GameObject> wake_;
    engine::Ref<engine::Text> speedBadge_;
    UpgradeButton profit_, speed_, worker_;
};

}  // namespace stratum
