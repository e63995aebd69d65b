#include "screens/ScreenPrefabs.h"

#include <fmt/format.h>

#include "services/AdsManager.h"
#include "services/AnalyticsEventer.h"
#include "economy/BonusesManager.h"
#include "economy/ExpirienceManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "level/LevelGenerator.h"
#include "screens/BarFill.h"
#include "screens/CompleteLevelScreen.h"
#include "screens/Confetti.h"
#include "screens/ExpirienceWindow.h"
#include "screens/GiftFall.h"
#include "screens/HintHand.h"
#include "screens/LevelRecord.h"
#include "screens/MainScreen.h"
#include "screens/PitProgress.h"
#include "screens/RefreshOnShow.h"
#include "screens/RewardPrefabs.h"
#include "screens/SettingsWindow.h"
#include "screens/StratumLabel.h"
#include "screens/UpBar.h"
#include "screens/UpgradeWindow.h"
#include "ui/PortraitColumn.h"
#include "ui/ScreenBackground.h"
#include "ui/ScreenWidgets.h"
#include "ui/UtilitBackToMainScreen.h"
#include "ui/UtilitCloseWindow.h"

namespace stratum {
namespace {

using W = ScreenWidgets;
using engine::Color;
using engine::GameObject;
using glm::vec2;

constexpr vec2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kCentre{0.5f, 0.5f};
constexpr vec2 kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f}, kLeft{0.0f, 0.5f}, kRight{1.0f, 0.5f};
constexpr Color kWake{0.96f, 0.69f, 0.18f, 1.0f};
constexpr Color kDim{0.07f, 0.09f, 0.15f, 0.55f};
constexpr Color kBadge{0.92f, 0.34f, 0.34f, 1.0f};
constexpr Color kTimerBack{0.1f, 0.1f, 0.16f, 0.6f};

// A screen or window: the portrait column, with its own opacity group for
// the manager's fades. A screen's column goes to the side in landscape; a
// window, which dims everything behind it, stays in the middle.
GameObject& ScreenRoot(const char* name, GameObject& parent, bool window = false) {
    GameObject& root = GameObject::Create(name, &parent.transform());
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::CanvasGroup>();
    auto& column = root.AddComponent<PortraitColumn>();
    column.sideInLandscape = !window;
    column.Apply();
    return root;
}

void Dimmed(GameObject& screen) {
    auto& background = screen.AddComponent<Korvel::UI::ScreenBackground>();
    background.sprite = "white";
    background.color = kDim;
}

// A caption under a button, readable over the scene; `width` and `shift`
// (canvas units) place its box under the button.
engine::Text& Caption(GameObject& button, const char* text, float size, float width, float shift) {
    constexpr float height = 46.0f;
    auto& caption = W::AddText(W::Centred("caption", button, {0.5f, 0.0f}, {width, height}, {shift, -1.0f - height * 0.5f}),
                               text, size, W::White);
    caption.outline = true;
    caption.backdrop = W::Plate;
    return caption;
}

// A small "ad" tag on the corner of an offer.
void AdTag(GameObject& button) {
    W::AddImage(W::Centred("adTag", button, {0.0f, 1.0f}, {64, 46}, {16, -12}), "ad", W::White).raycastTarget = false;
}

// A round button at a column's edge with its caption. A caption is no
// wider than twice the button's distance from the edge, so a grown caption
// stays clear of its neighbours; at the right edge less the plate's rounded
// end, so that shows inside the window however large the text grows. An
// offer's caption ("x2 power 2 min") is wider than that at its smallest
// size: its box stands off the edge instead, a little left of the button.
engine::Button& SideButton(const char* name, GameObject& root, vec2 anchor, float x, float y, const char* icon,
                           const char* caption, bool offer = false) {
    GameObject& object = W::Centred(name, root, anchor, {150, 150}, {x, y});
    engine::Button& button = W::RoundButton(object, icon);
    // The right edge's captions say what the offer gives and for how long,
    // a little smaller to fit.
    if (offer)
        Caption(object, caption, 28.0f, 210.0f, -12.0f);
    else if (x < 0.0f)
        Caption(object, caption, 28.0f, 198.0f, 0.0f);
    else
        Caption(object, caption, 32.0f, 210.0f, 0.0f);
    return button;
}

// A bonus's timer: a dark pill with a mark and the time left; the bonus
// shows and hides it.
struct TimerPill {
    GameObject* pill;
    engine::Image* mark;
    engine::Text* text;
};
TimerPill Timer(const char* name, GameObject& root, vec2 at, const char* mark) {
    GameObject& pill = W::Rect(name, root, kTopRight, {1.0f, 0.5f}, MainScreen::TimerSize, at);
    W::AddImage(pill, "pill", kTimerBack, true).raycastTarget = false;
    auto& markImage = W::AddImage(W::Centred("mark", pill, kLeft, {54, 54}, {32, 0}), mark, W::White);
    markImage.raycastTarget = false;
    markImage.preserveAspect = true;
    auto& text = W::AddText(W::Rect("timer", pill, kLeft, {0.0f, 0.5f}, {140, 56}, {66, 2}), "0:00", 40, W::White,
                            true, engine::TextAlign::Left);
    pill.SetActive(false);
    return {&pill, &markImage, &text};
}

void Wire(Bonus& bonus, const TimerPill& timer) {
    bonus.background = timer.pill;
    bonus.timerView = timer.text;
}

engine::GameObject& Hand(const char* name, GameObject& root, vec2 anchor, vec2 offset, const char* sprite,
                         vec2 direction) {
    GameObject& hand = W::Centred(name, root, anchor, {130, 130}, offset);
    W::AddImage(hand, sprite, W::White).raycastTarget = false;
    hand.AddComponent<HintHand>().direction = direction;
    hand.SetActive(false);
    return hand;
}

// One upgrade key: its face shows possibleButton or noPossibleButton; the
// cost with a coin, a lock while it cannot be bought.
MainScreen::ButtonUpgrade UpgradeKey(GameObject& key, float costY) {
    MainScreen::ButtonUpgrade view;
    view.possibleView = &W::AddImage(key, "keyGrey", W::White, true);
    view.button = &key.AddComponent<engine::Button>();
    GameObject& coin = W::Centred("costIcon", key, kBottom, {50, 50}, {-96, costY});
    W::AddImage(coin, "coin", W::White).raycastTarget = false;
    auto& cost = W::AddText(W::Rect("cost", key, kBottom, {0.0f, 0.5f}, {190, 60}, {-64, costY + 2}), "", 48,
                            W::White, true, engine::TextAlign::Left);
    cost.outline = true;
    view.cost = &cost;
    view.costIcon = &coin;
    GameObject& lock = W::Centred("lock", key, kTopLeft, {60, 60}, {44, -44});
    // Light on the dark grey face of a key that cannot be bought.
    W::AddImage(lock, "lock", {0.96f, 0.96f, 1.0f, 1.0f}).raycastTarget = false;
    lock.SetActive(false);
    view.lockMark = &lock;
    return view;
}

MainScreen::ButtonUpgrade MainUpgrade(const char* name, GameObject& root, const char* icon, const char* title,
                                      float x) {
    GameObject& key = W::Rect(name, root, kBottom, kBottom, {330, 300}, {x, 24});
    MainScreen::ButtonUpgrade view = UpgradeKey(key, 62);
    auto& iconImage = W::AddImage(W::Centred("icon", key, kTop, {84, 84}, {0, -62}), icon, W::White);
    iconImage.raycastTarget = false;
    iconImage.preserveAspect = true;
    W::AddText(W::Centred("title", key, kTop, {300, 50}, {0, -132}), title, 44, W::White).outline = true;
    // What the next level gives, between the title and the price.
    view.gain = &W::AddText(W::Centred("gain", key, kBottom, {310, 40}, {0, 118}), "", 30, W::White);
    view.gain->outline = true;
    GameObject& badge = W::Centred("levelBadge", key, kTopRight, {86, 86}, {-40, -40});
    W::AddImage(badge, "circle", W::Paper).raycastTarget = false;
    view.level = &W::AddText(W::Stretched("level", badge), "", 42, W::Ink);
    return view;
}

}  // namespace

MainScreen& ScreenPrefabs::BuildMainScreen(GameObject& parent, BonusesManager* bonuses) {
    GameObject& root = ScreenRoot("MainScreen", parent);
    // Laid out across a landscape window, not in its side column.
    root.GetComponent<PortraitColumn>()->spanInLandscape = true;
    root.GetComponent<PortraitColumn>()->Apply();
    MainScreen& screen = root.AddComponent<MainScreen>();

    // Left edge, top to bottom.
    screen.buttonSettings = &SideButton("buttonSettings", root, kTopLeft, 105, -330, "gear", "Settings");
    screen.buttonSettings->gameObject().GetComponent<engine::Image>()->color = W::White;
    screen.buttonSettings->gameObject().transform().Find("icon")->gameObject().GetComponent<engine::Image>()->color =
        W::Navigate;
    screen.buttonGallery = &SideButton("buttonGallery", root, kTopLeft, 105, -530, "gallery", "Gallery");
    // The gallery's marks on its button: a part not yet seen, and the hint.
    GameObject& newObject = W::Centred("newObjectCheck", screen.buttonGallery->gameObject(), kTopRight, {56, 56}, {-8, -8});
    W::AddImage(newObject, "circle", kBadge).raycastTarget = false;
    W::AddText(W::Stretched("mark", newObject), "!", 44, W::White);
    newObject.SetActive(false);
    GameObject& galleryHand = W::Centred("galleryHand", screen.buttonGallery->gameObject(), kRight, {120, 120}, {70, -30});
    W::AddImage(galleryHand, "hand", W::White).raycastTarget = false;
    galleryHand.AddComponent<HintHand>().direction = {-30, 0};
    galleryHand.SetActive(false);
    screen.buttonRoulette = &SideButton("buttonRoulette", root, kTopLeft, 105, -730, "roulette", "Spin");
    screen.buttonBombs = &SideButton("buttonBombs", root, kTopLeft, 105, -930, "bomb", "Bombs");

    // Right edge: the rotating offers share one place, then the x3 coins and
    // the lightning.
    screen.buttonDamageBonus = &SideButton("buttonDamageBonus", root, kTopRight, -105, -330, "pickaxe", "x2 damage", true);
    screen.buttonSpeedBonus = &SideButton("buttonSpeedBonus", root, kTopRight, -105, -330, "speed", "x2 speed", true);
    screen.buttonClock = &SideButton("buttonClock", root, kTopRight, -105, -330, "clock", "Clock", true);
    for (engine::Button* offer : {screen.buttonDamageBonus.Get(), screen.buttonSpeedBonus.Get()}) AdTag(offer->gameObject());
    for (engine::Button* offer : {screen.buttonDamageBonus.Get(), screen.buttonSpeedBonus.Get(), screen.buttonClock.Get()})
        offer->gameObject().SetActive(false);
    screen.buttonGetBonusProfitMultiplier =
        &SideButton("buttonGetBonusProfitMultiplier", root, kTopRight, -105, -530, "coin", "x3 coins");
    AdTag(screen.buttonGetBonusProfitMultiplier->gameObject());
    W::AddImage(W::Centred("mark", screen.buttonGetBonusProfitMultiplier->gameObject(), {1.0f, 1.0f}, {64, 64}, {-4, -34}),
                "x3", W::White)
        .raycastTarget = false;
    screen.buttonLightning = &SideButton("buttonLightning", root, kTopRight, -105, -730, "lightning", "Storm");
    AdTag(screen.buttonLightning->gameObject());

    // The bonus timers beside them; the screen moves the offers' timers
    // with the offers. The x3 coins' a little low, clear of theirs.
    const auto stacked = [](int i) {
        return vec2{-105.0f - MainScreen::TimerInset,
                    -330.0f - MainScreen::TimerDrop - MainScreen::TimerStackStep * static_cast<float>(i)};
    };
    const TimerPill damage = Timer("timerDamage", root, stacked(0), "x2");
    const TimerPill speed = Timer("timerSpeed", root, stacked(1), "x2");
    const TimerPill clock = Timer("timerClock", root, stacked(2), "clock");
    const TimerPill profit = Timer("timerProfit", root, {-195, -555}, "coin");
    const TimerPill lightning = Timer("timerLightning", root, {-195, -730}, "lightning");
    screen.timerMultiplyDamage = damage.mark;
    screen.timerMultiplySpeed = speed.mark;
    if (bonuses) {
        Wire(bonuses->bonusDamage, damage);
        Wire(bonuses->bonusSpeed, speed);
        Wire(bonuses->bonusClock, clock);
        Wire(bonuses->bonusProfitMultiplier, profit);
        Wire(bonuses->bonusLightning, lightning);
        screen.bonusesManager = bonuses;
    }

    // Over the pit.
    GameObject& wake = W::Centred("buttonWake", root, kCentre, {480, 150}, {0, -40});
    screen.buttonWake = &W::LabelButton(wake, "Wake up!", kWake, 60);
    wake.transform().Find("label")->gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({40, 6});
    W::AddImage(W::Centred("icon", wake, kLeft, {90, 90}, {70, 6}), "clock", W::White).raycastTarget = false;
    wake.SetActive(false);
    GameObject& newLevel = W::Centred("buttonNewLevel", root, kCentre, {560, 150}, {0, 170});
    screen.buttonNewLevel = &W::LabelButton(newLevel, "New level!", W::Navigate, 60);
    newLevel.SetActive(false);

    // The falling gift, in real time.
    GameObject& giftParent = W::Rect("giftParent", root, kTop, kTop, {200, 1000}, {230, -270});
    auto& giftAnimator = giftParent.AddComponent<engine::Animator>();
    GiftFall::Configure(giftAnimator);
    GameObject& gift = W::Rect("buttonGift", giftParent, kTop, kTop, {170, 170}, {0, 0});
    W::AddImage(gift, "gift", W::White).preserveAspect = true;
    screen.buttonsGift.push_back(&gift.AddComponent<engine::Button>());
    auto& fall = giftParent.AddComponent<GiftFall>();
    fall.animator = &giftAnimator;
    fall.gift = gift.GetComponent<engine::RectTransform>();
    fall.onFallEnd = [ref = engine::Ref<MainScreen>(&screen)] {
        if (MainScreen* s = ref.Get()) s->GiftStopFall();
    };
    screen.giftParent = &giftParent;
    screen.giftAnimator = &giftAnimator;
    giftParent.SetActive(false);

    // Bottom: the upgrades button with its badge, then the three upgrades.
    GameObject& upgrades = W::Rect("buttonUpgradeWindow", root, kBottom, kBottom, {480, 124}, {0, 346});
    screen.buttonUpgradeWindow = &W::LabelButton(upgrades, "Upgrades", W::Navigate, 54);
    // Clear of the badge on both sides, so a larger text size stays centred and off it.
    upgrades.transform().Find("label")->gameObject().GetComponent<engine::RectTransform>()->SetSizeDelta({-126, 0});
    GameObject& badge = W::Centred("backgroundAvailableUpgrades", upgrades, kTopRight, {78, 78}, {-22, -14});
    W::AddImage(badge, "circle", kBadge).raycastTarget = false;
    screen.backgroundAvailableUpgrades = &badge;
    screen.textCountAvailableUpgrades = &W::AddText(W::Stretched("textCountAvailableUpgrades", badge), "0", 44, W::White);
    badge.SetActive(false);
    screen.buttonProfit = MainUpgrade("buttonProfit", root, "profit", "Profit", -350);
    screen.buttonSpeed = MainUpgrade("buttonSpeed", root, "speed", "Speed", 0);
    screen.buttonWorker = MainUpgrade("buttonWorker", root, "worker", "Workers", 350);

    // Where the diggers work (the endless level's stratum), under the top bar.
    GameObject& pit = W::Centred("pitProgress", root, kTop, {640, 56}, {0, -262});
    auto& pitText = W::AddText(pit, "", 40, W::White);
    pitText.outline = true;
    pitText.backdrop = W::Plate;
    root.AddComponent<PitProgress>().label = &pitText;

    // Hints.
    // Over the key's middle, clear of its level badge at the top right.
    screen.buyWorkerHand = &Hand("buyWorkerHand", root, kBottom, {330, 390}, "handDown", {0, -36});
    // Over the pit, with its words clear of the upgrades key and its badge.
    GameObject& accelerate = Hand("accelerateGameHand", root, kCentre, {0, -180}, "hand", {0, 30});
    // In landscape the pit stands in the middle, above the keys.
    accelerate.GetComponent<HintHand>()->landscapeRest = vec2{0, 0};
    // No taller than its line at the smallest text size: a larger one grows
    // sideways, not down onto the Upgrades badge.
    W::AddText(W::Centred("hint", accelerate, kBottom, {700, 48}, {0, -40}), "Tap the pit to dig faster", 40, W::White)
        .outline = true;
    screen.accelerateGameHand = &accelerate;
    screen.wakeHand = &Hand("wakeHand", root, kCentre, {170, -200}, "hand", {0, 30});
    return screen;
}

UpgradeWindow& ScreenPrefabs::BuildUpgradeWindow(GameObject& parent) {
    GameObject& root = ScreenRoot("UpgradeWindow", parent);
    Dimmed(root);
    UpgradeWindow& window = root.AddComponent<UpgradeWindow>();
    GameObject& card = W::Centred("card", root, kCentre, {980, 1240}, {0, -40});
    W::Panel(card, W::Paper);
    W::AddText(W::Centred("title", card, kTop, {800, 90}, {0, -80}), "Upgrades", 72, W::Ink);
    // Centred in landscape, as a window is: at the side it would be drawn
    // too small for the rows' small print. The scene behind is dimmed anyway.
    root.GetComponent<PortraitColumn>()->sideInLandscape = false;

    struct Row {
        const char* row;
        const char* button;
        const char* icon;
        const char* title;
        const char* about;
        MainScreen::ButtonUpgrade UpgradeWindow::*field;
    };
    const Row rows[] = {
        {"rowDamage", "buttonDamage", "pickaxe", "Damage", "Every swing takes more from a block",
         &UpgradeWindow::buttonDamage},
        {"rowStamina", "buttonStamina", "stamina", "Stamina", "Diggers dig longer before a nap",
         &UpgradeWindow::buttonStamina},
        {"rowCriticalChance", "buttonCriticalChance", "critical", "Critical chance", "More swings land a critical hit",
         &UpgradeWindow::buttonCriticalChance},
    };
    for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        const float y = 250.0f - 330.0f * static_cast<float>(i);  // from the root's centre
        GameObject& row = W::Centred(r.row, card, kCentre, {920, 300}, {0, y + 40});
        W::AddImage(row, "panel", {0.94f, 0.91f, 0.85f, 1.0f}, true).raycastTarget = false;
        GameObject& disc = W::Centred("iconBack", row, kLeft, {160, 160}, {100, 0});
        W::AddImage(disc, "circle", W::White).raycastTarget = false;
        auto& icon = W::AddImage(W::Centred("icon", disc, kCentre, {110, 110}), r.icon, W::White);
        icon.raycastTarget = false;
        icon.preserveAspect = true;
        // The boxes end short of the key and of each other, so a larger
        // text size keeps them apart.
        W::AddText(W::Rect("title", row, kLeft, kLeft, {414, 64}, {200, 70}), r.title, 50, W::Ink, true,
                   engine::TextAlign::Left);
        auto& about = W::AddText(W::Rect("about", row, kLeft, kLeft, {380, 84}, {200, -6}), r.about, 36, W::Muted,
                                 false, engine::TextAlign::Left);
        about.wrap = true;
        auto& level = W::AddText(W::Rect("level", row, kLeft, kLeft, {170, 56}, {200, -88}), "level 1", 42,
                                 W::Navigate, true, engine::TextAlign::Left);
        // What the next level gives, after the level.
        auto& gain = W::AddText(W::Rect("gain", row, kLeft, kLeft, {240, 56}, {375, -88}), "", 36, W::Ink, false,
                                engine::TextAlign::Left);
        GameObject& key = W::Centred(r.button, root, kCentre, {290, 210}, {300, y});
        MainScreen::ButtonUpgrade view = UpgradeKey(key, 64);
        W::AddText(W::Centred("title", key, kTop, {240, 50}, {20, -62}), "Buy", 44, W::White).outline = true;
        view.level = &level;
        view.gain = &gain;
        window.*r.field = view;
    }

    GameObject& back = W::Rect("buttonBack", root, kBottom, kBottom, {440, 130}, {0, 70});
    engine::Button& backButton = W::LabelButton(back, "Back", W::Navigate, 56);
    back.AddComponent<Korvel::UI::UtilitBackToMainScreen>().buttonBackToMainScreen = &backButton;
    root.SetActive(false);
    return window;
}

UpBar& ScreenPrefabs::BuildUpBar(GameObject& parent, ExpirienceManager* expirience) {
    GameObject& root = ScreenRoot("UpBar", parent);
    // Laid out across a landscape window, not in its side column.
    root.GetComponent<PortraitColumn>()->spanInLandscape = true;
    root.GetComponent<PortraitColumn>()->Apply();
    // Pointers pass through where the bar draws nothing.
    UpBar& bar = root.AddComponent<UpBar>();

    const auto balance = [&](const char* name, vec2 anchor, vec2 pivot, float width, vec2 offset, const char* icon,
                             const char* shopName) -> engine::Text& {
        GameObject& pill = W::Rect(name, root, anchor, pivot, {width, 120}, offset);
        W::Panel(pill, {1, 1, 1, 0.95f}, "pill").raycastTarget = false;
        auto& iconImage = W::AddImage(W::Centred("icon", pill, kLeft, {92, 92}, {62, 0}), icon, W::White);
        iconImage.raycastTarget = false;
        iconImage.preserveAspect = true;
        // Empty until the bar's first frame fills in the balance: a scene
        // still loading shows no made-up 0.
        auto& text = W::AddText(W::Rect("view", pill, kLeft, kLeft, {width - 240, 90}, {118, 0}), "", 62, W::Ink,
                                true, engine::TextAlign::Left);
        GameObject& shop = W::Centred(shopName, pill, kRight, {100, 100}, {-58, 0});
        bar.buttonsShop.push_back(&W::RoundButton(shop, "plus", W::White));
        bar.pluses.push_back(&shop.transform().Find("icon")->gameObject());
        return text;
    };
    bar.moneyView = &balance("money", kTopLeft, kTopLeft, 520, {24, -28}, "coin", "buttonShopMoney");
    bar.crystalView = &balance("crystal", kTopRight, kTopRight, 420, {-24, -28}, "crystal", "buttonShopCrystal");

    GameObject& xp = W::Rect("expirience", root, kTop, kTop, {1030, 90}, {0, -168});
    auto& star = W::AddImage(W::Centred("star", xp, kLeft, {92, 92}, {52, 0}), "star", W::White);
    star.raycastTarget = false;
    GameObject& track = W::Rect("expirienceBarBack", xp, kLeft, kLeft, {910, 60}, {108, 0});
    W::AddImage(track, "pill", {0.12f, 0.1f, 0.2f, 0.6f}, true).raycastTarget = false;
    GameObject& fill = W::Rect("expirienceBar", track, kLeft, kLeft, {40, 46}, {7, 0});
    auto& fillImage = W::AddImage(fill, "pill", {0.64f, 0.4f, 0.98f, 1.0f}, true);
    fillImage.raycastTarget = false;
    fillImage.fillAmount = 0.0f;
    fill.AddComponent<BarFill>().fullWidth = 896.0f;
    // The experience level sits inside its bar, so it reads as the bar's
    // and not as the pit's.
    auto& label = W::AddText(W::Rect("expirienceLevel", track, kRight, kRight, {170, 56}, {-18, 0}), "lvl 1", 40,
                             W::White, true, engine::TextAlign::Right);
    label.outline = true;
    if (expirience) {
        expirience->expirienceBar = &fillImage;
        expirience->expirienceLevelText = &label;
    }
    return bar;
}

SettingsWindow& ScreenPrefabs::BuildSettingsWindow(GameObject& parent) {
    GameObject& root = ScreenRoot("SettingsWindow", parent, true);
    SettingsWindow& window = root.AddComponent<SettingsWindow>();
    GameObject& card = W::Centred("card", root, kCentre, {900, 1780});
    W::Panel(card, W::Paper);
    W::AddText(W::Centred("title", card, kTop, {700, 90}, {0, -80}), "Settings", 72, W::Ink);

    GameObject& close = W::Centred("buttonClose", card, kTopRight, {130, 130}, {-50, -50});
    engine::Button& closeButton = W::RoundButton(close, "close");
    close.AddComponent<Korvel::UI::UtilitCloseWindow>().buttonCloseWindow = &closeButton;

    // Sound and music: the switch (mute) at the left, the volume beside it.
    struct Volume {
        const char* toggle;
        const char* icon;
        const char* slider;
        float y;
        engine::Ref<engine::Button> SettingsWindow::*button;
        engine::Ref<engine::Image> SettingsWindow::*image;
        engine::Ref<engine::Scrollbar> SettingsWindow::*bar;
        engine::Ref<engine::Text> SettingsWindow::*label;
    };
    const Volume volumes[] = {
        {"buttonSound", "soundOn", "sliderSoundVolume", 560, &SettingsWindow::buttonSound, &SettingsWindow::iconSound,
         &SettingsWindow::sliderSoundVolume, &SettingsWindow::labelSoundVolume},
        {"buttonMusic", "musicOn", "sliderMusicVolume", 360, &SettingsWindow::buttonMusic, &SettingsWindow::iconMusic,
         &SettingsWindow::sliderMusicVolume, &SettingsWindow::labelMusicVolume},
    };
    for (const Volume& v : volumes) {
        GameObject& object = W::Centred(v.toggle, card, kCentre, {150, 150}, {-320, v.y});
        window.*v.button = &W::RoundButton(object, v.icon);
        window.*v.image = object.transform().Find("icon")->gameObject().GetComponent<engine::Image>();
        // 36 units: "Sound volume: 100 % (muted)" fits the box.
        window.*v.label = &W::AddText(W::Centred("label", card, kCentre, {560, 60}, {90, v.y + 50}), "", 36, W::Ink);
        GameObject& bar = W::Centred(v.slider, card, kCentre, {560, 56}, {90, v.y - 30});
        W::AddImage(bar, "keyWhite", W::Muted, true);
        GameObject& handle = W::Rect("handle", bar, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        W::AddImage(handle, "keyWhite", W::Navigate, true).raycastTarget = false;
        auto& slider = bar.AddComponent<engine::Scrollbar>();
        slider.handle = handle.GetComponent<engine::RectTransform>();
        slider.handleSize = 0.16f;
        window.*v.bar = &slider;
    }

    struct Toggle {
        const char* name;
        const char* icon;
        const char* caption;
        vec2 at;
        engine::Ref<engine::Button> SettingsWindow::*button;
        engine::Ref<engine::Image> SettingsWindow::*image;
    };
    const Toggle toggles[] = {
        {"buttonVibrate", "vibrateOn", "Vibration", {-190, 150}, &SettingsWindow::buttonVibrate,
         &SettingsWindow::iconVibrate},
        {"buttonShadow", "shadowOn", "Shadows", {190, 150}, &SettingsWindow::buttonShadow, &SettingsWindow::iconShadow},
    };
    for (const Toggle& t : toggles) {
        GameObject& object = W::Centred(t.name, card, kCentre, {150, 150}, t.at);
        window.*t.button = &W::RoundButton(object, t.icon);
        window.*t.image = object.transform().Find("icon")->gameObject().GetComponent<engine::Image>();
        W::AddText(W::Centred("caption", object, kBottom, {300, 50}, {0, -34}), t.caption, 40, W::Ink);
    }

    // Reading, motion and sound in the background: each label says its state.
    struct Choice {
        const char* name;
        float y;
        engine::Ref<engine::Button> SettingsWindow::*button;
        engine::Ref<engine::Text> SettingsWindow::*label;
    };
    const Choice choices[] = {
        {"buttonTextSize", -70, &SettingsWindow::buttonTextSize, &SettingsWindow::labelTextSize},
        {"toggleReducedMotion", -190, &SettingsWindow::toggleReducedMotion, &SettingsWindow::labelReducedMotion},
        {"toggleSoundWhileHidden", -310, &SettingsWindow::toggleSoundWhileHidden,
         &SettingsWindow::labelSoundWhileHidden},
    };
    for (const Choice& c : choices) {
        GameObject& object = W::Centred(c.name, card, kCentre, {740, 100}, {0, c.y});
        window.*c.button = &W::LabelButton(object, "", W::Navigate, 40);
        window.*c.label = object.transform().Find("label")->gameObject().GetComponent<engine::Text>();
    }

    struct Link {
        const char* name;
        const char* icon;
        const char* label;
        float y;
        engine::Ref<engine::Button> SettingsWindow::*button;
    };
    const Link links[] = {
        {"buttonRate", "star", "Rate the game", -460, &SettingsWindow::buttonRate},
        {"buttonMoreGames", "moreGames", "More games", -590, &SettingsWindow::buttonMoreGames},
        {"buttonPrivacyPolicy", "privacy", "Privacy policy", -720, &SettingsWindow::buttonPrivacyPolicy},
    };
    for (const Link& l : links) {
        GameObject& object = W::Centred(l.name, card, kCentre, {660, 116}, {0, l.y});
        window.*l.button = &W::LabelButton(object, l.label, W::Navigate, 46);
        object.transform().Find("label")->gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {36, 6});
        auto& icon = W::AddImage(W::Centred("icon", object, kLeft, {70, 70}, {70, 6}), l.icon, W::White);
        icon.raycastTarget = false;
        icon.preserveAspect = true;
    }
    root.SetActive(false);
    return window;
}

std::string ScreenPrefabs::DisplayName(const std::string& name) { return PitProgress::DisplayName(name); }

CompleteLevelScreen& ScreenPrefabs::BuildCompleteLevelScreen(GameObject& parent) {
    GameObject& root = ScreenRoot("CompleteLevelScreen", parent);
    Dimmed(root);
    CompleteLevelScreen& screen = root.AddComponent<CompleteLevelScreen>();
    // Behind the card, so it never lies over what the card says.
    W::Stretched("confetti", root).AddComponent<Confetti>();
    GameObject& card = W::Centred("card", root, kCentre, {880, 1100}, {0, 120});
    W::Panel(card, W::Paper);
    auto& trophy = W::AddImage(W::Centred("trophy", card, kTop, {260, 260}, {0, -170}), "trophy", W::White);
    trophy.preserveAspect = true;
    W::AddText(W::Centred("title", card, kTop, {820, 90}, {0, -360}), "Level complete!", 72, W::Ink);
    auto& name = W::AddText(W::Centred("levelName", card, kTop, {820, 60}, {0, -450}), "", 44, W::Muted, false);
    auto& upNext = W::AddText(W::Centred("nextLevelName", card, kTop, {820, 60}, {0, -540}), "", 44, W::Ink, false);
    auto& depth = W::AddText(W::Centred("stratum", card, kTop, {820, 60}, {0, -620}), "", 44, W::Muted, false);
    // What the level came to.
    auto& timeAndBlocks = W::AddText(W::Centred("timeAndBlocks", card, kTop, {820, 60}, {0, -700}), "", 42, W::Ink);
    auto& treasuresAndMoney =
        W::AddText(W::Centred("treasuresAndMoney", card, kTop, {820, 60}, {0, -770}), "", 42, W::Ink);
    root.AddComponent<RefreshOnShow>().refresh = [text = engine::Ref<engine::Text>(&name),
                                                  nextText = engine::Ref<engine::Text>(&upNext),
                                                  depthText = engine::Ref<engine::Text>(&depth),
                                                  first = engine::Ref<engine::Text>(&timeAndBlocks),
                                                  second = engine::Ref<engine::Text>(&treasuresAndMoney)] {
        const auto* generator = engine::FindObjectOfType<LevelGenerator>();
        const LevelData* level = generator ? generator->CurrentLevel() : nullptr;
        if (engine::Text* t = text.Get()) t->text = level ? DisplayName(level->name) + " is dug out" : "";
        if (engine::Text* t = depthText.Get()) t->text = StratumLabel::Text(generator ? generator->Stratum() : 0);
        // What the button builds.
        const LevelData* next = level ? &generator->LevelAfter(*level) : nullptr;
        if (engine::Text* t = nextText.Get())
            t->text = !next ? ""
                      : next == &generator->endlessLevel ? "Next: " + DisplayName(next->name) + " (endless)"
                                                         : "Next: " + DisplayName(next->name);
        const auto* record = engine::FindObjectOfType<LevelRecord>();
        if (engine::Text* t = first.Get())
            t->text = record ? fmt::format("{} played \u00b7 {} blocks dug", LevelRecord::Clock(record->Seconds()),
                                           record->Blocks())
                             : "";
        if (engine::Text* t = second.Get())
            t->text = record ? fmt::format("{} of {} treasures \u00b7 {} earned", record->TreasuresFound(),
                                           record->TreasuresTotal(), record->Earned().ToString())
                             : "";
    };
    GameObject& next = W::Centred("buttonNextLevel", root, kCentre, {580, 160}, {0, -240});
    screen.buttonNextLevel = &W::LabelButton(next, "Next level", W::Buy, 64);
    root.SetActive(false);
    return screen;
}

GameObject& ScreenPrefabs::BuildLevelUpWindow(GameObject& parent, ExpirienceManager& expirience) {
    GameObject& root = ScreenRoot("ExpirienceWindow", parent, true);
    GameObject& card = W::Centred("card", root, kCentre, {880, 1020});
    W::Panel(card, W::Paper);
    auto& star = W::AddImage(W::Centred("star", card, kTop, {220, 220}, {0, -150}), "star", W::White);
    star.preserveAspect = true;
    W::AddText(W::Centred("title", card, kTop, {820, 90}, {0, -320}), "Level up!", 72, W::Ink);
    GameObject& coin = W::Centred("coin", card, kTop, {90, 90}, {0, -430});
    W::AddImage(coin, "coin", W::White).raycastTarget = false;
    auto& reward = W::AddText(W::Centred("rewardView", card, kTop, {760, 100}, {0, -430}), "0", 76, W::Ink);
    RewardPrefabs::CentreWithIcon(coin, reward);

    auto& window = root.AddComponent<ExpirienceWindow>();
    window.expirienceManager = &expirience;
    window.rewardView = &reward;
    GameObject& collect = W::Centred("buttonClose", root, kCentre, {620, 130}, {0, -110});
    window.buttonClose = &W::LabelButton(collect, "Collect", W::Buy, 56);
    GameObject& ad = W::Centred("buttonGetRewardAds", root, kCentre, {620, 130}, {0, -260});
    engine::Button& adButton =
        W::LabelButton(ad, fmt::format("x{:g}  watch an ad", expirience.multiplierAds).c_str(), W::Ad, 50);
    window.buttonGetRewardAds = &adButton;
    GameObject& crystal = W::Centred("buttonGetRewardCrystal", root, kCentre, {620, 130}, {0, -410});
    window.buttonGetRewardCrystal =
        &W::LabelButton(crystal, fmt::format("x{:g}  for {}", expirience.multiplierCrystal, expirience.costCrystal).c_str(),
                        W::CrystalAccent, 50);
    // The label's box from the icon's right to the key's edge, so a larger
    // text size grows it over neither.
    for (GameObject* button : {&ad, &crystal}) {
        auto* label = button->transform().Find("label")->gameObject().GetComponent<engine::RectTransform>();
        label->SetAnchoredPosition({50, 6});
        label->SetSizeDelta({-132, 0});
    }
    W::AddImage(W::Centred("icon", ad, kLeft, {76, 60}, {76, 6}), "ad", W::White).raycastTarget = false;
    W::AddImage(W::Centred("icon", crystal, kLeft, {70, 70}, {76, 6}), "crystal", W::White).raycastTarget = false;

    // The ad offer takes input only while an ad is ready to show.
    root.AddComponent<RefreshOnShow>().refresh = [button = engine::Ref<engine::Button>(&adButton)] {
        if (engine::Button* b = button.Get()) b->interactable = AdsManager::IsRewardedAvailable();
    };
    expirience.expirienceWindow = &root;
    root.SetActive(false);
    return root;
}

}  // namespace stratum
