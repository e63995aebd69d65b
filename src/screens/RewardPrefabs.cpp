/*
 * Builds the bomb, clock, gift and shop windows as object trees and keeps their keys and amounts
 * current while they are shown. Each builder makes a root, adds the window's component, copies the
 * designer values in, then builds the card and stores the finished buttons and texts in the
 * component's fields. Two components defined here do the per-frame work: one colours the offer
 * keys by crystal balance and ad readiness, the other keeps an icon and its amount centred as a
 * pair. Designer values go in before any text is made from them, and each builder switches its
 * root off last.
 */
#include "screens/RewardPrefabs.h"

#include <string>

#include <fmt/format.h>

#include "economy/BonusesManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "engine/time/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/BombsWindow.h"
#include "screens/ClockWindow.h"
#include "screens/GiftWindow.h"
#include "screens/RefreshOnShow.h"
#include "screens/RewardData.h"
#include "screens/ShopScreen.h"
#include "services/AdsManager.h"
#include "ui/PortraitColumn.h"
#include "ui/ScreenWidgets.h"
#include "ui/UtilitCloseWindow.h"

namespace stratum {
namespace {

using W = ScreenWidgets;
using engine::GameObject;
using glm::vec2;

constexpr vec2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kCentre{0.5f, 0.5f};
constexpr vec2 kTopRight{1.0f, 1.0f}, kLeft{0.0f, 0.5f};

// The CanvasGroup gives the window an opacity of its own, which the manager's fades need. The root
// is returned active, so a builder has to switch it off itself once the tree is complete.
GameObject& WindowRoot(const char* name, GameObject& parent) {
    GameObject& root = GameObject::Create(name, &parent.transform());
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::CanvasGroup>();
    root.AddComponent<PortraitColumn>().Apply();
    return root;
}

// The card, its title and its close button; returns the card.
GameObject& Card(GameObject& root, const char* title, vec2 size, vec2 offset = {}) {
    GameObject& card = W::Centred("card", root, kCentre, size, offset);
    W::Panel(card, W::Paper);
    // The title stays clear of the close button. On an 880 wide card it is 620 wide and ends 130
    // short of the right edge, while the button, 130 wide and centred 50 inside that edge, reaches
    // 115 inwards.
    W::AddText(W::Centred("title", card, kTop, {size.x - 260, 90}, {0, -90}), title, 72, W::Ink);
    GameObject& close = W::Centred("buttonClose", card, kTopRight, {130, 130}, {-50, -50});
    engine::Button& button = W::RoundButton(close, "close");
    close.AddComponent<Korvel::UI::UtilitCloseWindow>().buttonCloseWindow = &button;
    return card;
}

// A key with an icon at its left and a label beside it; returns the label.
engine::Text& IconKey(GameObject& key, const char* icon, const std::string& label, engine::Color color,
                      float fontSize, engine::Button*& button) {
    button = &W::LabelButton(key, label.c_str(), color, fontSize);
    // Relies on LabelButton having made a child named "label" that carries the text. It is moved
    // 34 to the right to leave room for the icon.
    auto& text = *key.transform().Find("label")->gameObject().GetComponent<engine::Text>();
    key.transform().Find("label")->gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({34, 6});
    const auto* rt = key.GetComponent<engine::RectTransform>();
    // The icon takes 52 % of the key's height, at most 70 units: a key 140 high would give 72.8
    // and is held to 70, a shop key 84 high gives about 43.7. The offset below adds half the side
    // to 28, so the icon's left edge stays 28 units inside the key at either size.
    const float side = rt ? std::min(rt->SizeDelta().y * 0.52f, 70.0f) : 60.0f;
    auto& image = W::AddImage(W::Centred("icon", key, kLeft, {side, side}, {side * 0.5f + 28, 6}), icon, W::White);
    // The icon lies over the key, so it must not catch the pointer in the key's place.
    image.raycastTarget = false;
    image.preserveAspect = true;
    return text;
}

constexpr engine::Color kSpent{0.42f, 0.42f, 0.44f, 1.0f};
constexpr engine::Color kSpentLabel{0.95f, 0.95f, 0.96f, 1.0f};

// The keys of a window while it is shown: a crystal key the balance cannot
// pay is greyed with a muted price (it still answers, so the click gives the
// not-enough feedback); an ad key waits, greyed and saying so, until an ad
// is ready. Asking the ads facade logs a line, so it is asked once a real
// second, not every frame.
class OfferKeys : public engine::Component {
public:
    // One key's widgets and the colour it has while usable. The widgets are refs, tested on each
    // use, so a key whose widget has gone is passed over. Crystal keys use face, label, color and
    // cost; ad keys use the rest in place of cost.
    struct Key {
        engine::Ref<engine::Image> face;
        engine::Ref<engine::Text> label;
        engine::Color color;
        int cost = 0;           // crystal keys
        std::string ready;      // ad keys: the label with an ad ready
        engine::Ref<engine::Button> button;  // ad keys
        // Ad keys: the ad icon beside the label, and the label's place then;
        // with no ad the icon goes and the label takes the middle, so the
        // longer "No ad yet" fits a small key.
        engine::Ref<engine::GameObject> icon;
        glm::vec2 labelAt{0.0f};
    };
    std::vector<Key> crystalKeys;
    std::vector<Key> adKeys;

    // Clears the wait, so the first frame after the window opens asks about ads at once instead of
    // showing an old answer for up to a second.
    void OnEnable() override { untilAsk_ = 0.0f; }
    // Crystal keys are recoloured each frame, since the balance can change while the window is
    // open; the ad keys follow below at their slower pace.
    void LateUpdate() override {
        const Korvel::Currency::Currency* crystal = Korvel::Currency::CurrencyManager::Crystal();
        for (const Key& key : crystalKeys) {
            // With no crystal currency found, each crystal key shows as not affordable.
            const bool affordable = crystal && crystal->Check(key.cost);
            if (engine::Image* face = key.face.Get()) face->color = affordable ? key.color : kSpent;
            if (engine::Text* label = key.label.Get()) label->color = affordable ? W::White : kSpentLabel;
        }
        // Unscaled time keeps the pause at one real second whatever the game's speed. The wait is
        // lowered before the test, so a wait of 0 from OnEnable passes on the first frame.
        untilAsk_ -= engine::Time::unscaledDeltaTime();
        if (untilAsk_ > 0.0f || adKeys.empty()) return;
        untilAsk_ = 1.0f;
        const bool ready = AdsManager::IsRewardedAvailable();
        for (const Key& key : adKeys) {
            if (engine::Image* face = key.face.Get()) face->color = ready ? key.color : kSpent;
            if (engine::Text* label = key.label.Get()) {
                // Without an ad the label keeps its height and moves to the middle: one placed at
                // (34, 6) goes to (0, 6), and returns to labelAt when an ad is ready.
                label->text = ready ? key.ready : "No ad yet";
                if (auto* rect = label->gameObject().GetComponent<engine::RectTransform>())
                    rect->SetAnchoredPosition(ready ? key.labelAt : glm::vec2(0.0f, key.labelAt.y));
            }
            if (engine::GameObject* icon = key.icon.Get()) icon->SetActive(ready);
            // Unlike a crystal key, an ad key without an ad takes no press at all.
            if (engine::Button* button = key.button.Get()) button->interactable = ready;
        }
    }

private:
    float untilAsk_ = 0.0f;
};

// Stores no button, because a crystal key stays pressable when greyed. The colour has to be the
// one the key was built with, since OfferKeys writes it back to the face whenever the price can be
// paid.
OfferKeys::Key CrystalKey(engine::Button& button, engine::Text& label, int cost) {
    OfferKeys::Key key;
    key.face = button.gameObject().GetComponent<engine::Image>();
    key.label = &label;
    key.color = W::CrystalAccent;
    key.cost = cost;
    return key;
}

// Takes the label's present text and position as its look with an ad ready, so call it after
// IconKey has set both and before OfferKeys first changes them.
OfferKeys::Key AdKey(engine::Button& button, engine::Text& label) {
    OfferKeys::Key key;
    key.face = button.gameObject().GetComponent<engine::Image>();
    key.label = &label;
    key.color = W::Ad;
    key.ready = label.text;
    key.button = &button;
    // The "icon" child is the one IconKey adds; a button without it simply has no icon to hide.
    if (engine::Transform* icon = button.transform().Find("icon")) key.icon = &icon->gameObject();
    if (const auto* rect = label.gameObject().GetComponent<engine::RectTransform>()) key.labelAt = rect->AnchoredPosition();
    return key;
}

// The picture, the description and the two keys of a reward window.
struct OfferParts {
    engine::Text* description = nullptr;
    engine::Button* ads = nullptr;
    engine::Button* crystal = nullptr;
};
// Lays out the card shared by the bombs, clock and gift windows and puts an OfferKeys on the root
// to watch its two keys. The description is left empty for the caller to fill. The keys are 140
// high with centres at 270 and 110 above the card's bottom, which leaves 20 units between them.
OfferParts Offer(GameObject& root, const char* title, const char* picture) {
    OfferParts parts;
    GameObject& card = Card(root, title, {880, 980});
    auto& image = W::AddImage(W::Centred("picture", card, kTop, {230, 230}, {0, -280}), picture, W::White);
    image.preserveAspect = true;
    image.raycastTarget = false;
    parts.description =
        &W::AddText(W::Centred("description", card, kTop, {760, 130}, {0, -475}), "", 46, W::Muted, false);
    parts.description->wrap = true;
    GameObject& ads = W::Centred("buttonAds", card, kBottom, {640, 140}, {0, 270});
    engine::Text& adLabel = IconKey(ads, "ad", "Watch an ad", W::Ad, 52, parts.ads);
    GameObject& crystal = W::Centred("buttonCrystal", card, kBottom, {640, 140}, {0, 110});
    // The label, the greying and the charge in RewardWindow::ButtonCrystal all use the same
    // constant, so the price shown is the price taken.
    engine::Text& crystalLabel = IconKey(crystal, "crystal", fmt::format("Take it for {}", RewardWindow::costCrystal),
                                         W::CrystalAccent, 52, parts.crystal);
    auto& keys = root.AddComponent<OfferKeys>();
    keys.adKeys.push_back(AdKey(*parts.ads, adLabel));
    keys.crystalKeys.push_back(CrystalKey(*parts.crystal, crystalLabel, RewardWindow::costCrystal));
    return parts;
}

// Writes a length in its two largest units. Whole hours and whole minutes are tested before the
// mixed forms, so 7200 gives "2 h" and 300 gives "5 min", without a zero second part. Mixed values
// give "1 h 30 min" for 5400 and "1 min 30 s" for 90; from an hour up, odd seconds are dropped, so
// 3725 gives "1 h 2 min".
std::string Duration(int seconds) {
    if (seconds % 3600 == 0) return fmt::format("{} h", seconds / 3600);
    if (seconds >= 3600) return fmt::format("{} h {} min", seconds / 3600, seconds % 3600 / 60);
    if (seconds % 60 == 0) return fmt::format("{} min", seconds / 60);
    if (seconds > 60) return fmt::format("{} min {} s", seconds / 60, seconds % 60);
    return fmt::format("{} s", seconds);
}

std::string Multiplier(float value) {
    return fmt::format("x{}", value);
}

// One shop tile: a picture, a headline, a smaller line, and its key.
struct Tile {
    engine::Text* line = nullptr;
    engine::Text* keyLabel = nullptr;
    engine::Button* button = nullptr;
};
// Builds the tile and returns the parts the shop needs later. `x` is the tile's centre measured
// from the row's middle, as TileX gives it. The tile hangs 62 below the row's top, just under the
// heading, which ends at 60. A crystal key starts with "0" as its label; the caller passes that
// label on as costView.
Tile MakeTile(GameObject& row, const std::string& name, float x, const char* picture, const std::string& headline,
              const std::string& line, bool ad) {
    Tile tile;
    GameObject& face = W::Rect(name.c_str(), row, {0.5f, 1.0f}, {0.5f, 1.0f}, {286, 270}, {x, -62});
    W::AddImage(face, "panel", {1, 1, 1, 1}, true).raycastTarget = false;
    auto& image = W::AddImage(W::Centred("picture", face, kTop, {76, 76}, {0, -50}), picture, W::White);
    image.preserveAspect = true;
    image.raycastTarget = false;
    // Boxes apart, so a larger text size keeps the two lines apart too.
    W::AddText(W::Centred("headline", face, kTop, {270, 56}, {0, -104}), headline.c_str(), 44, W::Ink);
    tile.line = &W::AddText(W::Centred("line", face, kTop, {270, 46}, {0, -157}), line.c_str(), 36, W::Muted, false);
    GameObject& key = W::Centred("button", face, kBottom, {250, 84}, {0, 46});
    tile.keyLabel = &IconKey(key, ad ? "ad" : "crystal", ad ? "Watch" : "0", ad ? W::Ad : W::CrystalAccent, 44,
                             tile.button);
    return tile;
}

// Rows are 336 high, and the builder places them 336 apart from -150 down, so they meet without
// overlapping. The fourth starts at -1158 and ends at -1494, inside the shop's 1530 high card.
GameObject& Row(GameObject& card, const char* name, const char* heading, float y) {
    GameObject& row = W::Rect(name, card, kTop, kTop, {940, 336}, {0, y});
    W::AddText(W::Rect("heading", row, {0.0f, 1.0f}, {0.0f, 1.0f}, {600, 56}, {24, -4}), heading, 42, W::Ink, true,
               engine::TextAlign::Left);
    return row;
}

// The icon and the amount as one centred group. The amount's width is
// estimated from its length (the bold face's digits and suffix letters run
// about 0.6 em): the screens have no font metrics headless.
class IconAmountGroup : public engine::Component {
public:
    engine::Ref<engine::RectTransform> icon;
    engine::Ref<engine::Text> amount;

    void OnEnable() override { Place(); }
    void LateUpdate() override {
        // Places the pair again only when the text differs from the one last placed, so an
        // unchanged amount costs one string comparison a frame.
        if (const engine::Text* text = amount.Get(); text && text->text != placed_) Place();
    }

private:
    static constexpr float kGap = 16.0f;
    void Place() {
        engine::Text* text = amount.Get();
        engine::RectTransform* iconRect = icon.Get();
        // Returns without noting the text, so if this runs before CentreWithIcon has set the refs,
        // a later LateUpdate still finds a difference and places the pair.
        if (!text || !iconRect) return;
        placed_ = text->text;
        const float iconWidth = iconRect->SizeDelta().x;
        // For "1250" at size 76 the width is 0.6 * 76 * 4 = 182.4. With an 86 wide icon and the
        // gap of 16 the group is 284.4 wide and starts at -142.2, which puts the icon's centre at
        // -99.2 and the text's at 51. The text must be centred in its own box for this to hold.
        const float width = 0.6f * text->fontSize * static_cast<float>(text->text->size());
        const float left = -(iconWidth + kGap + width) * 0.5f;
        iconRect->SetAnchoredPosition({left + iconWidth * 0.5f, iconRect->AnchoredPosition().y});
        if (auto* rt = text->gameObject().GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({left + iconWidth + kGap + width * 0.5f, rt->AnchoredPosition().y});
    }
    std::string placed_;
};

// Centres `count` tiles around 0 at steps of 306, a tile's 286 plus a gap of 20. Three tiles stand
// at -306, 0 and 306, two at -153 and 153, one at 0. Three span 898 of the row's 940, so a longer
// row would not fit.
float TileX(size_t index, size_t count) {
    return (static_cast<float>(index) - (static_cast<float>(count) - 1.0f) * 0.5f) * 306.0f;
}

}  // namespace

BombsWindow& RewardPrefabs::BuildBombsWindow(GameObject& parent, const RewardData& data) {
    GameObject& root = WindowRoot("BombsWindow", parent);
    BombsWindow& window = root.AddComponent<BombsWindow>();
    data.Apply(window);
    const OfferParts parts = Offer(root, "Bombs!", "bomb");
    // RewardWindow::Start connects the clicks from these two fields on the window's first frame,
    // so they must be set before the window is shown.
    window.buttonAds = parts.ads;
    window.buttonCrystal = parts.crystal;
    // The count grows with the diggers: read it each time the window opens.
    root.AddComponent<RefreshOnShow>().refresh = [text = engine::Ref<engine::Text>(parts.description),
                                                  self = engine::Ref<BombsWindow>(&window)] {
        // Both refs are tested because the callback does not keep the text or the window alive.
        if (text && self) text->text = fmt::format("{} bombs blast the top of the pit", self->CountBombs());
    };
    root.SetActive(false);
    return window;
}

ClockWindow& RewardPrefabs::BuildClockWindow(GameObject& parent, const RewardData& data) {
    GameObject& root = WindowRoot("ClockWindow", parent);
    ClockWindow& window = root.AddComponent<ClockWindow>();
    data.Apply(window);
    const OfferParts parts = Offer(root, "Alarm clock", "clock");
    // Reads the value Apply has just put into the window, so the order matters. It is formatted
    // once here, as the length does not change with play; 240 seconds reads "4 min".
    parts.description->text = fmt::format("Sleepy diggers wake up by themselves for {}", Duration(window.secondsClock));
    window.buttonAds = parts.ads;
    window.buttonCrystal = parts.crystal;
    root.SetActive(false);
    return window;
}

GiftWindow& RewardPrefabs::BuildGiftWindow(GameObject& parent, const RewardData& data) {
    GameObject& root = WindowRoot("GiftWindow", parent);
    GiftWindow& window = root.AddComponent<GiftWindow>();
    data.Apply(window);
    const OfferParts parts = Offer(root, "A gift!", "gift");
    parts.description->text = "You caught it! Open it for";
    // Raised from Offer's -475 to make room for the amount. The description's box now ends at
    // -495, and the amount below it ends at -590, still 50 above the ad key.
    parts.description->gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -430});
    GameObject& amount = W::Centred("amount", parts.description->gameObject(), kBottom, {760, 100}, {0, -45});
    GameObject& coin = W::Centred("coin", amount, kCentre, {86, 86});
    W::AddImage(coin, "coin", W::White).raycastTarget = false;
    window.moneyView = &W::AddText(W::Centred("moneyView", amount, kCentre, {660, 100}), "0", 76, W::Ink);
    // The coin and the number are both centred on "amount", as CentreWithIcon requires; from then
    // on the pair follows whatever text is put in moneyView.
    RewardPrefabs::CentreWithIcon(coin, *window.moneyView.Get());
    window.buttonAds = parts.ads;
    window.buttonCrystal = parts.crystal;
    root.SetActive(false);
    return window;
}

GameObject& RewardPrefabs::Window(const char* name, GameObject& parent) { return WindowRoot(name, parent); }

GameObject& RewardPrefabs::WindowCard(GameObject& root, const char* title, vec2 size) {
    return Card(root, title, size);
}

// The grouping component sits on the amount's own object, so it works only while that object is
// active. It holds refs and owns neither widget.
void RewardPrefabs::CentreWithIcon(GameObject& icon, engine::Text& amount) {
    auto& group = amount.gameObject().AddComponent<IconAmountGroup>();
    group.icon = icon.GetComponent<engine::RectTransform>();
    group.amount = &amount;
}

// Each offer goes to three places: the tile's texts, an entry in the shop's lists, and the key
// list that greys what cannot be paid. The entry and the key get the same cost, so they agree.
// Values are copied, so `data` is not needed after the call.
ShopScreen& RewardPrefabs::BuildShopScreen(GameObject& parent, const RewardData& data, BonusesManager* bonuses) {
    GameObject& root = WindowRoot("ShopScreen", parent);
    ShopScreen& shop = root.AddComponent<ShopScreen>();
    shop.bonusesManager = bonuses;
    // Between the top bar, which stays shown, and the banner strip.
    GameObject& card = Card(root, "Shop", {980, 1530}, {0, -55});
    // One OfferKeys serves all the rows, so a single question a second covers both ad tiles.
    auto& keys = root.AddComponent<OfferKeys>();

    GameObject& ads = Row(card, "ads", "Free, for an ad", -150);
    shop.buttonSpeedAds.value = data.speedAds.value;
    shop.buttonSpeedAds.seconds = data.speedAds.seconds;
    const Tile speedAd = MakeTile(ads, "speedAds", TileX(0, 2), "speed", Multiplier(data.speedAds.value) + " speed",
                                  Duration(data.speedAds.seconds), true);
    shop.buttonSpeedAds.button = speedAd.button;
    keys.adKeys.push_back(AdKey(*speedAd.button, *speedAd.keyLabel));
    // This amount comes from the shop's own constant and not from the designer data.
    const Tile crystalAd = MakeTile(ads, "crystalAds", TileX(1, 2), "crystal",
                                    fmt::format("+{}", ShopScreen::CrystalsForAd), "crystals", true);
    shop.buttonCrystalAds = crystalAd.button;
    keys.adKeys.push_back(AdKey(*crystalAd.button, *crystalAd.keyLabel));

    // Fills one row and appends to `into` in the order of the offers, so entry i belongs to the
    // tile "offer" plus i. An empty list leaves the heading with no tiles under it. The references
    // it captures are the builder's locals, so it must not be kept after this call.
    const auto bonusRow = [&](const char* name, const char* heading, float y, const char* picture, const char* what,
                              const std::vector<RewardData::BonusOffer>& offers,
                              std::vector<ShopScreen::ButtonBonus>& into) {
        GameObject& row = Row(card, name, heading, y);
        for (size_t i = 0; i < offers.size(); ++i) {
            const RewardData::BonusOffer& offer = offers[i];
            const Tile tile = MakeTile(row, fmt::format("offer{}", i), TileX(i, offers.size()),
                                       picture, Multiplier(offer.value) + " " + what, Duration(offer.seconds), false);
            ShopScreen::ButtonBonus entry;
            entry.costCrystal = offer.costCrystal;
            entry.value = offer.value;
            entry.seconds = offer.seconds;
            entry.costView = tile.keyLabel;
            entry.button = tile.button;
            into.push_back(entry);
            keys.crystalKeys.push_back(CrystalKey(*tile.button, *tile.keyLabel, offer.costCrystal));
        }
    };
    bonusRow("speed", "Speed", -486, "speed", "speed", data.speed, shop.buttonsSpeed);
    bonusRow("damage", "Power", -822, "pickaxe", "power", data.damage, shop.buttonsDamage);

    GameObject& warps = Row(card, "timeWarps", "Time warp: income at once", -1158);
    for (size_t i = 0; i < data.timeWarps.size(); ++i) {
        const RewardData::TimeWarpOffer& offer = data.timeWarps[i];
        // Here the length is the headline, so 3600 reads "1 h". The smaller line starts empty and
        // is handed to the shop as secondsView.
        const Tile tile = MakeTile(warps, fmt::format("warp{}", i), TileX(i, data.timeWarps.size()),
                                   "coin", Duration(offer.secondsWarp), "", false);
        ShopScreen::ButtonTimeWarp entry;
        entry.costCrystal = offer.costCrystal;
        entry.defaultValue = offer.defaultValue;
        entry.secondsWarp = offer.secondsWarp;
        entry.secondsView = tile.line;
        entry.costView = tile.keyLabel;
        entry.button = tile.button;
        shop.buttonsTimeWarps.push_back(entry);
        keys.crystalKeys.push_back(CrystalKey(*tile.button, *tile.keyLabel, offer.costCrystal));
    }
    root.SetActive(false);
    return shop;
}

}  // namespace stratum
