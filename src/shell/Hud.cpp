#include "shell/Hud.h"

#include <fmt/format.h>

#include "diggers/CharacterManager.h"
#include "economy/CurrencyManager.h"
#include "economy/ExpirienceManager.h"
#include "economy/UpgradeManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/LevelGenerator.h"

namespace stratum {
namespace {

using engine::Color;
using glm::vec2;

// One accent per action: green buys, blue navigates, orange is an offer.
constexpr Color kBuy{0.30f, 0.72f, 0.36f, 1.0f};
constexpr Color kWake{0.95f, 0.60f, 0.25f, 1.0f};
constexpr Color kUnaffordable{0.70f, 0.70f, 0.70f, 1.0f};
constexpr Color kInk{0.23f, 0.18f, 0.16f, 1.0f};
constexpr Color kMuted{0.45f, 0.42f, 0.40f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

engine::GameObject& Widget(const char* name, engine::GameObject& parent, vec2 anchor, vec2 size, vec2 offset = {}) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent.transform());
    o.AddComponent<engine::RectTransform>().Anchor(anchor, size, offset);
    return o;
}

engine::Image& AddImage(engine::GameObject& o, const char* sprite, Color color, bool sliced = false) {
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    if (sliced) image.type = engine::ImageType::Sliced;
    return image;
}

engine::Text& AddText(engine::GameObject& o, const char* text, float size, Color color, bool bold = true,
                      engine::TextAlign align = engine::TextAlign::Center) {
    auto& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.bold = bold;
    t.alignment = align;
    return t;
}

// A panel with a soft drop shadow under it.
engine::GameObject& Panel(const char* name, engine::GameObject& parent, vec2 anchor, vec2 size, vec2 offset,
                          Color color, const char* sprite = "panel") {
    engine::GameObject& shadow = Widget((std::string(name) + "Shadow").c_str(), parent, anchor, size + vec2(36, 36),
                                        offset + vec2(0, -10));
    AddImage(shadow, "shadow", {0, 0, 0, 0.45f}, true).raycastTarget = false;
    engine::GameObject& panel = Widget(name, parent, anchor, size, offset);
    AddImage(panel, sprite, color, true);
    return panel;
}

}  // namespace

Hud& Hud::Create(ExpirienceManager* expirience) {
    engine::GameObject& root = engine::GameObject::Create("MainScreen");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::RectTransform>();
    Hud& hud = root.AddComponent<Hud>();

    // Top bar: money and crystals, then the experience bar.
    engine::GameObject& bar = Panel("topBar", root, {0.5f, 1.0f}, {1020, 150}, {0, -105}, {1, 1, 1, 0.94f});
    bar.GetComponent<engine::Image>()->raycastTarget = false;
    AddImage(Widget("coin", bar, {0.0f, 0.5f}, {96, 96}, {80, 0}), "coin", kWhite);
    hud.money_ = &AddText(Widget("money", bar, {0.0f, 0.5f}, {340, 100}, {310, 0}), "0", 66, kInk, true,
                          engine::TextAlign::Left);
    AddImage(Widget("crystal", bar, {0.58f, 0.5f}, {92, 92}, {0, 0}), "crystal", kWhite);
    hud.crystal_ = &AddText(Widget("crystals", bar, {0.58f, 0.5f}, {280, 100}, {190, 0}), "0", 66, kInk, true,
                            engine::TextAlign::Left);

    engine::GameObject& xpBack = Widget("expirienceBarBack", root, {0.5f, 1.0f}, {640, 46}, {-60, -222});
    AddImage(xpBack, "pill", {0.2f, 0.2f, 0.25f, 0.35f}, true).raycastTarget = false;
    engine::GameObject& xpFill = Widget("expirienceBar", xpBack, {0.5f, 0.5f}, {630, 36});
    auto& fill = AddImage(xpFill, "pill", {0.55f, 0.35f, 0.95f, 1.0f});
    fill.type = engine::ImageType::FilledHorizontal;
    fill.fillAmount = 0.0f;
    fill.raycastTarget = false;
    auto& xpText = AddText(Widget("expirienceLevel", root, {0.5f, 1.0f}, {200, 60}, {340, -222}), "lvl 0", 44, kWhite);
    xpText.outline = true;
    if (expirience) {
        expirience->expirienceBar = &fill;
        expirience->expirienceLevelText = &xpText;
    }
    hud.speedBadge_ = &AddText(Widget("timeScale", root, {1.0f, 1.0f}, {200, 60}, {-120, -290}), "", 44, kWhite);
    hud.speedBadge_->outline = true;

    // The upgrade row along the bottom.
    auto makeUpgrade = [&](const char* name, const char* icon, const char* title, float x) {
        UpgradeButton view;
        engine::GameObject& button = Panel(name, root, {0.5f, 0.0f}, {320, 250}, {x, 170}, kBuy, "button");
        view.button = &button.AddComponent<engine::Button>();
        view.background = button.GetComponent<engine::Image>();
        AddImage(Widget("icon", button, {0.5f, 1.0f}, {88, 88}, {0, -62}), icon, kWhite);
        auto& titleText = AddText(Widget("title", button, {0.5f, 0.5f}, {300, 50}, {0, -8}), title, 40, kWhite);
        titleText.outline = true;
        view.level = &AddText(Widget("level", button, {0.5f, 0.5f}, {300, 44}, {0, -52}), "", 34, kWhite, false);
        view.level->outline = true;
        view.cost = &AddText(Widget("cost", button, {0.5f, 0.0f}, {300, 56}, {0, 40}), "", 44, kWhite);
        view.cost->outline = true;
        return view;
    };
    hud.profit_ = makeUpgrade("buttonProfit", "profit", "Profit", -345);
    hud.speed_ = makeUpgrade("buttonSpeed", "speed", "Speed", 0);
    hud.worker_ = makeUpgrade("buttonWorker", "worker", "Workers", 345);
    hud.profit_.button->onClick += [] { UpgradeManager::AddProfitLevel(); };
    hud.speed_.button->onClick += [] { UpgradeManager::AddSpeedLevel(); };
    hud.worker_.button->onClick += [] { UpgradeManager::AddDigger(); };

    // Over the pit while diggers sleep.
    engine::GameObject& wake = Panel("buttonWake", root, {0.5f, 0.5f}, {420, 140}, {0, -80}, kWake, "button");
    wake.AddComponent<engine::Button>().onClick += [&hud] {
        if (CharacterManager* manager = hud.characterManager.Get()) manager->Wake();
    };
    AddImage(Widget("icon", wake, {0.0f, 0.5f}, {90, 90}, {75, 4}), "clock", kWhite);
    AddText(Widget("label", wake, {0.5f, 0.5f}, {260, 80}, {45, 4}), "Wake up!", 52, kWhite).outline = true;
    hud.wake_ = &wake;
    wake.SetActive(false);
    return hud;
}

void Hud::Refresh(UpgradeButton& view, int shownLevel, int cost, bool atCap) const {
    if (!view.button) return;
    const auto* money = Korvel::Currency::CurrencyManager::Money();
    const bool affordable = !atCap && money && cost >= 0 && money->Check(cost);
    // Never colour alone: an unaffordable button is greyed and its cost muted.
    view.background->color = affordable ? kBuy : kUnaffordable;
    view.level->text = fmt::format("lvl {}", shownLevel);
    view.cost->text = atCap ? "MAX" : (cost == 0 ? "FREE" : Number(cost).ToString());
    view.cost->color = affordable || atCap ? kWhite : Color{0.92f, 0.92f, 0.92f, 0.75f};
    view.cost->outline = affordable;
}

void Hud::LateUpdate() {
    if (const auto* money = Korvel::Currency::CurrencyManager::Money()) money_->text = money->CurrentValue().ToString();
    if (const auto* crystal = Korvel::Currency::CurrencyManager::Crystal())
        crystal_->text = crystal->CurrentValue().ToString();

    const LevelGenerator* generator = engine::FindObjectOfType<LevelGenerator>();
    const LevelData* level = generator ? generator->CurrentLevel() : nullptr;
    const int profitCap = level ? level->maxProfitLevel : 1;
    const int speedCap = level ? level->maxSpeedLevel : 1;
    const int workerCap = level ? level->maxCountWorkers : 0;
    Refresh(profit_, UpgradeManager::CurrentProfitLevel() + 1, UpgradeManager::ProfitCost(),
            UpgradeManager::CurrentProfitLevel() + 1 >= profitCap);
    Refresh(speed_, UpgradeManager::CurrentSpeedLevel() + 1, UpgradeManager::SpeedCost(),
            UpgradeManager::CurrentSpeedLevel() + 1 >= speedCap);
    Refresh(worker_, UpgradeManager::CountWorkers(), UpgradeManager::DiggerCost(),
            UpgradeManager::CountWorkers() >= workerCap);

    const CharacterManager* manager = characterManager.Get();
    if (wake_) wake_->SetActive(manager && manager->CountSleepDiggers() > 0);
    const float scale = engine::Time::timeScale();
    speedBadge_->text = scale > 1.001f ? fmt::format("x{:.1f}", scale) : "";
}

}  // namespace stratum
