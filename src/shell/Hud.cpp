/*
 * Builds the play screen's widget tree in one call, then keeps it current by polling. Create
 * stores references to the widgets that change and connects the upgrade buttons straight to
 * UpgradeManager. LateUpdate gathers balances, levels and worker count into a snapshot, and when
 * it differs from the last one rewrites the texts and passes each upgrade through Refresh. The
 * experience bar is handed to its manager and not touched again here. The wake button needs
 * characterManager, which is set from outside after Create.
 */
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
// Also the colour at the cap, since Refresh never counts a capped upgrade as affordable.
constexpr Color kUnaffordable{0.70f, 0.70f, 0.70f, 1.0f};
constexpr Color kInk{0.23f, 0.18f, 0.16f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// A rectangle anchored at `anchor` of its parent, with its own `pivot`
// placed `offset` canvas units from the anchor.
engine::GameObject& Widget(const char* name, engine::GameObject& parent, vec2 anchor, vec2 pivot, vec2 size,
                           vec2 offset = {}) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent.transform());
    auto& rt = o.AddComponent<engine::RectTransform>();
    // With both anchors on one point nothing stretches, so sizeDelta is the full size. The top
    // bar's anchor and pivot (0.5, 1) with offset (0, -30) put its top edge 30 units below the
    // parent's.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(offset);
    return o;
}

// Centred on a point of the parent.
engine::GameObject& Centred(const char* name, engine::GameObject& parent, vec2 anchor, vec2 size, vec2 offset = {}) {
    return Widget(name, parent, anchor, {0.5f, 0.5f}, size, offset);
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

// A panel with a soft drop shadow: the named object holds the shadow and the
// face as children, so hiding it hides both. Returns the face.
engine::Image& Panel(engine::GameObject& object, Color color, const char* sprite = "panel") {
    // The object must already have a RectTransform of fixed size. The shadow's size is taken from
    // it once, 20 units more on each side and 12 lower (a 320 by 260 button gets 360 by 300),
    // while the face stretches with the object.
    auto* rt = object.GetComponent<engine::RectTransform>();
    engine::GameObject& shadow = Centred("shadow", object, {0.5f, 0.5f}, rt->sizeDelta + vec2(40, 40), {0, -12});
    AddImage(shadow, "shadow", {0, 0, 0, 0.4f}, true).raycastTarget = false;
    engine::GameObject& face = engine::GameObject::Create("face", &object.transform());
    face.AddComponent<engine::RectTransform>().Stretch();
    return AddImage(face, sprite, color, true);
}

}  // namespace

Hud& Hud::Create(engine::GameObject& layer, ExpirienceManager* expirience) {
    engine::GameObject& root = engine::GameObject::Create("MainScreen", &layer.transform());
    root.AddComponent<engine::RectTransform>().Stretch();
    Hud& hud = root.AddComponent<Hud>();
    const vec2 top(0.5f, 1.0f), bottom(0.5f, 0.0f), left(0.0f, 0.5f), centre(0.5f, 0.5f);

    // Top bar: money and crystals, then the experience bar.
    engine::GameObject& bar = Widget("topBar", root, top, top, {1020, 150}, {0, -30});
    // The panel comes before the icons and amounts so that they lie on top of it.
    Panel(bar, {1, 1, 1, 0.94f}).raycastTarget = false;
    AddImage(Widget("coin", bar, left, left, {100, 100}, {36, 0}), "coin", kWhite);
    hud.money_ = &AddText(Widget("money", bar, left, left, {380, 100}, {156, 0}), "0", 68, kInk, true,
                          engine::TextAlign::Left);
    AddImage(Widget("crystal", bar, left, left, {94, 94}, {560, 0}), "crystal", kWhite);
    hud.crystal_ = &AddText(Widget("crystals", bar, left, left, {300, 100}, {672, 0}), "0", 68, kInk, true,
                            engine::TextAlign::Left);

    // The bar spans -430 to 270 from the middle and the level text 270 to 470, so they meet
    // without overlapping; widening one means moving the other.
    engine::GameObject& xpBack = Widget("expirienceBarBack", root, top, top, {700, 44}, {-80, -206});
    AddImage(xpBack, "pill", {0.15f, 0.15f, 0.22f, 0.4f}, true).raycastTarget = false;
    engine::GameObject& xpFill = Centred("expirienceBar", xpBack, centre, {688, 32});
    auto& fill = AddImage(xpFill, "pill", {0.62f, 0.38f, 0.98f, 1.0f});
    fill.type = engine::ImageType::FilledHorizontal;
    fill.fillAmount = 0.0f;
    fill.raycastTarget = false;
    auto& xpText = AddText(Widget("expirienceLevel", root, top, top, {200, 60}, {370, -198}), "lvl 0", 44, kWhite);
    xpText.outline = true;
    // From here the manager drives both widgets. Without one they keep the empty bar and "lvl 0".
    if (expirience) {
        expirience->expirienceBar = &fill;
        expirience->expirienceLevelText = &xpText;
    }
    hud.speedBadge_ =
        &AddText(Widget("timeScale", root, {1.0f, 1.0f}, {1.0f, 1.0f}, {200, 60}, {-40, -270}), "", 48, kWhite);
    hud.speedBadge_->outline = true;

    // The upgrade row along the bottom.
    auto makeUpgrade = [&](const char* name, const char* icon, const char* title, float x) {
        UpgradeButton view;
        engine::GameObject& button = Widget(name, root, bottom, bottom, {320, 260}, {x, 44});
        // The background is the face, not the button's own object, so Refresh recolours it and
        // leaves the shadow alone. Panel must run before the icon and texts are added, or the face
        // would cover them.
        view.background = &Panel(button, kBuy, "button");
        view.button = &button.AddComponent<engine::Button>();
        AddImage(Widget("icon", button, top, top, {84, 84}, {0, -18}), icon, kWhite);
        auto& titleText = AddText(Centred("title", button, centre, {300, 50}, {0, 8}), title, 42, kWhite);
        titleText.outline = true;
        view.level = &AddText(Centred("level", button, centre, {300, 40}, {0, -36}), "", 32, kWhite, false);
        view.level->outline = true;
        view.cost = &AddText(Widget("cost", button, bottom, bottom, {300, 56}, {0, 20}), "", 46, kWhite);
        view.cost->outline = true;
        return view;
    };
    // Buttons 320 wide at steps of 345 leave gaps of 25 units.
    hud.profit_ = makeUpgrade("buttonProfit", "profit", "Profit", -345);
    hud.speed_ = makeUpgrade("buttonSpeed", "speed", "Speed", 0);
    hud.worker_ = makeUpgrade("buttonWorker", "worker", "Workers", 345);
    // The handlers change no text themselves: a purchase shows when LateUpdate next finds a
    // different level, worker count or balance.
    hud.profit_.button->onClick += [] { UpgradeManager::AddProfitLevel(); };
    hud.speed_.button->onClick += [] { UpgradeManager::AddSpeedLevel(); };
    hud.worker_.button->onClick += [] { UpgradeManager::AddDigger(); };

    // Over the pit while diggers sleep.
    engine::GameObject& wake = Centred("buttonWake", root, centre, {440, 140}, {0, -120});
    Panel(wake, kWake, "button");
    // The manager is looked up at the click because it is not yet set while Create runs. Holding
    // hud by reference works because this button sits under hud's own root object.
    wake.AddComponent<engine::Button>().onClick += [&hud] {
        if (CharacterManager* manager = hud.characterManager.Get()) manager->Wake();
    };
    AddImage(Widget("icon", wake, left, left, {92, 92}, {30, 6}), "clock", kWhite);
    AddText(Centred("label", wake, centre, {280, 80}, {50, 6}), "Wake up!", 54, kWhite).outline = true;
    hud.wake_ = &wake;
    wake.SetActive(false);
    return hud;
}

// Sets one upgrade's look from its cost and cap. A missing money currency or a negative cost
// counts as unaffordable; the cap wins over any price, so "MAX" shows even when the cost is 0.
void Hud::Refresh(UpgradeButton& view, const std::string& levelText, int cost, bool atCap) const {
    if (!view.button) return;
    const auto* money = Korvel::Currency::CurrencyManager::Money();
    const bool affordable = !atCap && money && cost >= 0 && money->Check(cost);
    // Never colour alone: an unaffordable button is greyed and its cost muted.
    view.background->color = affordable ? kBuy : kUnaffordable;
    view.level->text = levelText;
    view.cost->text = atCap ? "MAX" : (cost == 0 ? "FREE" : Number(cost).ToString());
    // Three looks: affordable is white with an outline, at the cap white without one, and too
    // expensive is muted without one.
    view.cost->color = affordable || atCap ? kWhite : Color{0.92f, 0.92f, 0.92f, 0.75f};
    view.cost->outline = affordable;
}

// Looked up here rather than in Create, so the generator may be made after the screen.
void Hud::Start() { generator_ = engine::FindObjectOfType<LevelGenerator>(); }

void Hud::LateUpdate() {
    // Texts are rebuilt only when what they show has changed: formatting
    // every frame would be most of a headless frame's cost.
    const auto* money = Korvel::Currency::CurrencyManager::Money();
    const auto* crystal = Korvel::Currency::CurrencyManager::Crystal();
    // Without a generator or a current level the pointer is null, and the caps below fall back to
    // 1, 1 and 0.
    const LevelData* level = generator_ ? generator_->CurrentLevel() : nullptr;
    Shown now;
    now.money = money ? money->CurrentValue() : Number();
    now.crystal = crystal ? crystal->CurrentValue() : Number();
    // The level is compared by address, so a new level refreshes caps and costs even if every
    // number stayed the same. Costs and caps are not in the snapshot themselves: one that comes to
    // depend on anything else needs a field in Shown and in SameAs.
    now.level = level;
    now.profitLevel = UpgradeManager::CurrentProfitLevel();
    now.speedLevel = UpgradeManager::CurrentSpeedLevel();
    now.workers = UpgradeManager::CountWorkers();
    // shown_ is empty at first, so the first pass fills in every text.
    if (!shown_ || !shown_->SameAs(now)) {
        money_->text = now.money.ToString();
        crystal_->text = now.crystal.ToString();
        const int profitCap = level ? level->maxProfitLevel : 1;
        const int speedCap = level ? level->maxSpeedLevel : 1;
        const int workerCap = level ? level->maxCountWorkers : 0;
        // Levels show from 1.
        Refresh(profit_, fmt::format("lvl {}", now.profitLevel + 1), UpgradeManager::ProfitCost(),
                UpgradeManager::AtCap(now.profitLevel, profitCap, false));
        Refresh(speed_, fmt::format("lvl {}", now.speedLevel + 1), UpgradeManager::SpeedCost(),
                UpgradeManager::AtCap(now.speedLevel, speedCap, false));
        // Workers show as a plain count, 3 giving "3 of 10" under a cap of 10, whereas profit
        // level 3 shows as "lvl 4". AtCap gets the raw value in both cases, not the displayed one.
        Refresh(worker_, fmt::format("{} of {}", now.workers, workerCap), UpgradeManager::DiggerCost(),
                UpgradeManager::AtCap(now.workers, workerCap, true));
        shown_ = now;
    }

    const CharacterManager* manager = characterManager.Get();
    // Checked on every pass, outside the snapshot, because diggers can fall asleep without any
    // compared value changing.
    if (wake_) wake_->SetActive(manager && manager->CountSleepDiggers() > 0);
    const float scale = engine::Time::timeScale();
    // shownScale_ starts at -1, so the first pass normally sets the text. Exact comparison is
    // enough for noticing a change.
    if (scale != shownScale_) {
        shownScale_ = scale;
        // Normal speed, slow motion and a pause leave the badge blank; 1.5 shows "x1.5". The small
        // margin keeps rounding noise around 1 from showing "x1.0".
        speedBadge_->text = scale > 1.001f ? fmt::format("x{:.1f}", scale) : "";
    }
}

}  // namespace stratum
