/*
 * Builds the windows, buttons and badge in code: each window gets a root object, its component and
 * a card, and the widgets made on the card are stored in the component's fields. The windows, the
 * badge and the endless buttons are left inactive at the end, so something else has to bring them
 * up. Child objects such as "label" and "buttonClose" are found by name, which ties this code to
 * the names the shared widget helpers give them.
 */
#include "screens/LongGamePrefabs.h"

#include <glm/vec2.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/EndlessOnly.h"
#include "screens/MainScreen.h"
#include "screens/RewardPrefabs.h"
#include "ui/ScreenWidgets.h"
#include "screens/SinksWindow.h"
#include "screens/WelcomeBackWindow.h"
#include "screens/FreshStartWindow.h"
#include "screens/MultiplierBadge.h"
#include "screens/UpBar.h"
#include "ui/UIManager.h"

namespace stratum {
namespace {

using engine::GameObject;
using W = ScreenWidgets;
constexpr glm::vec2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f};

// Indexed together with the window's rows and `ButtonNames`, so the three must keep the same order
// and there must be a title for each row.
constexpr const char* kTitles[] = {"Bombs", "Lightning storm", "Speed x2, 1 min", "Power x2, 1 min"};

}  // namespace

SinksWindow& LongGamePrefabs::BuildSinksWindow(GameObject& windows) {
    GameObject& root = RewardPrefabs::Window("SinksWindow", windows);
    SinksWindow& window = root.AddComponent<SinksWindow>();
    GameObject& card = RewardPrefabs::WindowCard(root, "Spend your money", {960, 1000});  // wide enough for its title
    for (size_t i = 0; i < window.rows.size(); ++i) {
        // Rows go down from the card's top edge at -230, -410, -590 and so on; at 150 units tall,
        // a step of 180 leaves 30 between them.
        const float y = -230.0f - 180.0f * static_cast<float>(i);
        GameObject& row = W::Centred(SinksWindow::ButtonNames[i], card, kTop, {760, 150}, {0, y});
        window.rows[i].button = &W::LabelButton(row, kTitles[i], W::Buy, 48);
        // The result of Find is used unchecked, so LabelButton has to create a child named
        // "label". It is moved up to make room for the price at the bottom of the row.
        GameObject& label = row.transform().Find("label")->gameObject();
        label.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 24});
        window.rows[i].price = &W::AddText(W::Centred("price", row, kBottom, {600, 56}, {0, 36}), "", 42, W::White);
    }
    root.SetActive(false);
    return window;
}

WelcomeBackWindow& LongGamePrefabs::BuildWelcomeBackWindow(GameObject& windows) {
    GameObject& root = RewardPrefabs::Window("WelcomeBackWindow", windows);
    WelcomeBackWindow& window = root.AddComponent<WelcomeBackWindow>();
    GameObject& card = RewardPrefabs::WindowCard(root, "Welcome back!", {880, 900});
    W::AddText(W::Centred("description", card, kTop, {760, 120}, {0, -230}), "While you were away your diggers earned",
               44, W::Muted, false)
        .wrap = true;
    GameObject& amount = W::Centred("amount", card, kTop, {760, 110}, {0, -370});
    GameObject& coin = W::Centred("coin", amount, {0.5f, 0.5f}, {86, 86});
    W::AddImage(coin, "coin", W::White).raycastTarget = false;
    window.amountView = &W::AddText(W::Centred("amountView", amount, {0.5f, 0.5f}, {660, 110}), "0", 80, W::Ink);
    RewardPrefabs::CentreWithIcon(coin, *window.amountView.Get());
    GameObject& ads = W::Centred("buttonAds", card, kBottom, {640, 140}, {0, 270});
    window.buttonAds = &W::LabelButton(ads, "Watch an ad: x2", W::Ad, 46);
    // The ad button's own label doubles as the view the window can write to, so no separate text
    // is made.
    if (engine::Transform* label = ads.transform().Find("label"))
        window.doubledView = label->gameObject().GetComponent<engine::Text>();
    window.buttonCollect =
        &W::LabelButton(W::Centred("buttonCollect", card, kBottom, {640, 140}, {0, 110}), "Collect", W::Buy, 52);
    // The close button was made along with the card; if the card has none, the field stays unset.
    if (engine::Transform* close = card.transform().Find("buttonClose"))
        window.buttonClose = close->gameObject().GetComponent<engine::Button>();
    root.SetActive(false);
    return window;
}

FreshStartWindow& LongGamePrefabs::BuildFreshStartWindow(GameObject& windows) {
    GameObject& root = RewardPrefabs::Window("FreshStartWindow", windows);
    FreshStartWindow& window = root.AddComponent<FreshStartWindow>();
    GameObject& card = RewardPrefabs::WindowCard(root, "A fresh start", {900, 1250});
    // Returns the text it makes, so the two lines that change can be bound to the window while the
    // fixed ones are dropped.
    const auto line = [&card](const char* name, const char* text, float y, float size, engine::Color color) {
        engine::Text& t = W::AddText(W::Centred(name, card, kTop, {800, 150}, {0, y}), text, size, color, false);
        t.wrap = true;
        return &t;
    };
    line("keep", "You keep: the gallery and its treasures, crystals, settings and the multiplier you earned.", -250,
         40, W::Ink);
    line("restart", "You start again: money, upgrades and the story, back at the first level.", -420, 40, W::Muted);
    window.offerView = line("offer", "x1.00", -590, 96, W::Ink);
    window.lastingView = line("lasting", "", -720, 42, W::Ink);
    GameObject& trade = W::Centred("buttonTrade", card, kBottom, {660, 150}, {0, 130});
    window.buttonTrade = &W::LabelButton(trade, "Start afresh", W::Buy, 54);
    root.SetActive(false);
    return window;
}

void LongGamePrefabs::BuildMultiplierBadge(UpBar& bar) {
    GameObject& badge = W::Centred("lastingMultiplier", bar.gameObject(), kTop, {420, 70}, {0, -200});
    auto& text = W::AddText(badge, "", 44, W::Ink);
    text.raycastTarget = false;
    // The component sits on the bar and just points at the badge, so hiding the badge does not
    // deactivate the object that carries the component.
    auto& component = bar.gameObject().AddComponent<MultiplierBadge>();
    component.text = &text;
    component.target = &badge;
    badge.SetActive(false);
}

GameObject& LongGamePrefabs::EndlessButton(MainScreen& main, const char* name, const char* label, float x,
                                           GameObject& window, bool afterFreshStart) {
    GameObject& button = W::Centred(name, main.gameObject(), kBottom, {320, 110}, {x, 500});
    // Holds the window by Ref, so a click after the window is gone does nothing.
    W::LabelButton(button, label, W::Navigate, 44).onClick += [target = engine::Ref<GameObject>(&window)] {
        if (GameObject* w = target.Get()) Korvel::UI::UIManager::ShowWindow(*w);
    };
    // The rule is a component of the main screen, not of the button, which starts inactive.
    // Several buttons mean several such components, one for each target.
    auto& only = main.gameObject().AddComponent<EndlessOnly>();
    only.target = &button;
    only.afterFreshStart = afterFreshStart;
    button.SetActive(false);
    return button;
}

}  // namespace stratum
