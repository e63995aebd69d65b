/*
 * Builds the treasure gallery in code and runs it. Create makes the hidden screen,
 * AddMainScreenButton its entry on the main screen, and AttachIncomePanels the collect buttons,
 * which must exist before Start subscribes to them. Opening, category buttons and swipes meet in
 * ShowCategory, which refreshes the wall, the sprites and the texts from the TreasureManager. A
 * swipe shows categories provisionally, and Update confirms the one where the row comes to rest.
 * Enabling the screen clears the new-find hints and pauses the game; disabling it hides the
 * showroom and resumes the game.
 */
#include "treasures/GalleryScreen.h"

#include <fmt/format.h>

#include "core/AudioManager.h"
#include "core/Number.h"
#include "core/SaveManager.h"
#include "core/VibrateManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "treasures/CarouselButton.h"
#include "treasures/CrushingManager.h"
#include "treasures/InputPanel.h"
#include "treasures/TreasureManager.h"
#include "treasures/TreasureView.h"
#include "ui/HorizontalScroll.h"
#include "ui/ScreenWidgets.h"
#include "ui/UIManager.h"
#include "ui/UtilitBackToMainScreen.h"

namespace stratum {

namespace {

using engine::Color;
using glm::vec2;
using Korvel::Audio::AudioManager;
using Korvel::Save::SaveManager;

constexpr Color kNavigate{0.27f, 0.55f, 0.90f, 1.0f};
constexpr Color kBuy{0.30f, 0.72f, 0.36f, 1.0f};
constexpr Color kDim{0.08f, 0.07f, 0.10f, 0.72f};
// The showroom wall and the button accent of each category.
constexpr Color kWalls[] = {{0.12f, 0.27f, 0.29f, 1.0f},
                            {0.20f, 0.22f, 0.31f, 1.0f},
                            {0.12f, 0.25f, 0.17f, 1.0f},
                            {0.31f, 0.11f, 0.18f, 1.0f}};
// Both tables are indexed with i % 4, so a fifth category takes the colours of the first. A table
// of another length needs that divisor changed with it, in both places.
constexpr Color kAccents[] = {{0.68f, 0.33f, 0.14f, 1.0f},
                              {0.47f, 0.42f, 0.32f, 1.0f},
                              {0.55f, 0.39f, 0.05f, 1.0f},
                              {0.72f, 0.26f, 0.52f, 1.0f}};

// The gallery's labels: white, outlined against the showroom.
engine::Text& Label(engine::GameObject& o, std::string text, float size) {
    auto& t = ScreenWidgets::AddText(o, std::move(text), size, ScreenWidgets::White);
    t.outline = true;
    return t;
}

}  // namespace

// Builds back to front, since later children draw over earlier ones: the drag area first, the
// category row last. The managers and the main-screen references are not set here, and the order
// of categoryNames must match the manager's categories, because one index serves both.
GalleryScreen& GalleryScreen::Create(engine::GameObject& screensLayer, const std::vector<std::string>& categoryNames) {
    engine::GameObject& root = engine::GameObject::Create("GalleryScreen", &screensLayer.transform());
    // Screens start hidden; the manager shows them.
    root.SetActive(false);
    root.AddComponent<engine::RectTransform>().Stretch();
    auto& screen = root.AddComponent<GalleryScreen>();
    screen.names = categoryNames;

    const vec2 topLeft{0.0f, 1.0f}, top{0.5f, 1.0f}, bottom{0.5f, 0.0f};
    // Canvas units the top bar (money, crystals, experience) keeps over every screen.
    constexpr float kUnderTopBar = -260.0f;

    // Behind everything: the drag that turns the exhibit. It stops under the
    // top bar, which lies beneath the screens built after it: over the bar
    // it would take the touches of the shop's plus buttons.
    engine::GameObject& drag = engine::GameObject::Create("inputPanel", &root.transform());
    drag.AddComponent<engine::RectTransform>().Stretch({0.0f, 0.0f}, {0.0f, -kUnderTopBar});
    // Fully transparent: it draws nothing and is there to give the touches a target.
    ScreenWidgets::AddImage(drag, "white", {0, 0, 0, 0});
    screen.panel = &drag.AddComponent<InputPanel>();
    engine::GameObject& back =
        ScreenWidgets::Rect("buttonBack", root, topLeft, topLeft, {150, 150}, {40, kUnderTopBar});
    ScreenWidgets::AddImage(back, "button", kNavigate, true);
    // Pictures and labels lying on a button take no touches, so that a press on them reaches the
    // button underneath.
    ScreenWidgets::AddImage(ScreenWidgets::Centred("icon", back, {0.5f, 0.5f}, {84, 84}), "close",
                            ScreenWidgets::White)
        .raycastTarget = false;
    auto& backButton = back.AddComponent<engine::Button>();
    back.AddComponent<Korvel::UI::UtilitBackToMainScreen>().buttonBackToMainScreen = &backButton;
    // Under the back button, pointing up at it.
    engine::GameObject& hand =
        ScreenWidgets::Rect("backHand", root, topLeft, topLeft, {120, 120}, {90, kUnderTopBar - 160});
    ScreenWidgets::AddImage(hand, "hand", ScreenWidgets::White).raycastTarget = false;
    hand.SetActive(false);
    screen.backHand = &hand;

    auto& name = Label(
        ScreenWidgets::Rect("categoryName", root, top, top, {660, 110}, {0, kUnderTopBar - 10}), "", 76);
    name.raycastTarget = false;
    screen.viewCategoryName = &name;
    // The count and the line under it no taller than their lines, so a
    // larger text size keeps them apart.
    auto& count = Label(ScreenWidgets::Rect("countParts", root, top, top, {400, 74}, {0, kUnderTopBar - 128}),
                        "0/0", 64);
    count.raycastTarget = false;
    screen.viewCountParts = &count;
    auto& pays = Label(ScreenWidgets::Rect("collectionPays", root, top, top, {760, 46}, {0, kUnderTopBar - 202}), "", 40);
    pays.raycastTarget = false;
    screen.viewCollectionPays = &pays;

    // Income panels go here, one per view, over the category row.
    engine::GameObject& income = ScreenWidgets::Rect("income", root, bottom, bottom, {760, 150}, {0, 450});
    screen.incomeArea = &income;

    // The categories on a carousel above the banner strip at the bottom
    // edge: the centred one is shown; a swipe anywhere on the row (a button
    // included) moves it, a press on a button brings its category.
    engine::GameObject& row = ScreenWidgets::Rect("categories", root, bottom, bottom, {1080, 280}, {0, 170});
    ScreenWidgets::AddImage(row, "white", {0, 0, 0, 0});
    auto& carousel = row.AddComponent<Korvel::UI::HorizontalScroll>();
    // The spacing is 40 more than the 230 width of a tile.
    carousel.spaceDistance = 270.0f;
    carousel.tresholdValueChangeScale = 270.0f;
    carousel.minScale = 0.8f;
    carousel.maxScale = 1.0f;
    // A firm swipe of a third of the screen moves about one category on.
    carousel.swipeSpeed = 350.0f;
    carousel.inertia = 0.12f;
    screen.carousel = &carousel;
    std::vector<Korvel::UI::HorizontalScroll::Template> items;
    for (size_t i = 0; i < categoryNames.size(); ++i)
        items.push_back([i, name = categoryNames[i]](engine::Transform& parent) -> engine::GameObject& {
            engine::GameObject& b = ScreenWidgets::Centred(fmt::format("buttonCategory{}", i),
                                                           parent.gameObject(), {0.5f, 0.5f}, {230, 230});
            ScreenWidgets::AddImage(b, CategoriesButton{}.viewButtonDefault.c_str(), kAccents[i % 4], true);
            // A CarouselButton and not a plain Button, because it hands a drag on to the carousel
            // above it.
            b.AddComponent<CarouselButton>();
            // Short of the tile's edges, so a grown name keeps room there.
            auto& label = Label(ScreenWidgets::Centred("label", b, {0.5f, 0.5f}, {196, 160}), name, 36);
            label.wrap = true;
            label.raycastTarget = false;
            return b;
        });
    // The entries are pushed in the order of the returned buttons, so a position in
    // buttonsCategories serves as the category index in Start and ShowCategory.
    const std::vector<CarouselButton*> buttons = carousel.ShowElements<CarouselButton>(items, 0);
    for (size_t i = 0; i < buttons.size(); ++i) {
        CategoriesButton entry;
        entry.button = buttons[i];
        // This is the image of the tile itself, not a separate icon on it; ShowCategory marks the
        // selection by swapping its sprite, while its accent colour stays.
        entry.iconButton = buttons[i]->gameObject().GetComponent<engine::Image>();
        entry.background = kWalls[i % 4];
        screen.buttonsCategories.push_back(entry);
    }
    return screen;
}

// Adds the gallery's entry to the main screen and keeps references to its mark and hand, which
// OnEnable later hides. Both start hidden; showing them is left to the code that knows the saved
// keys.
engine::Button& GalleryScreen::AddMainScreenButton(engine::GameObject& mainScreen) {
    const vec2 topLeft{0.0f, 1.0f};
    engine::GameObject& b =
        ScreenWidgets::Rect("buttonGallery", mainScreen, topLeft, topLeft, {150, 150}, {30, -300});
    ScreenWidgets::AddImage(b, "button", kNavigate, true);
    ScreenWidgets::AddImage(ScreenWidgets::Centred("icon", b, {0.5f, 0.5f}, {96, 96}), "gallery",
                            ScreenWidgets::White)
        .raycastTarget = false;
    auto& button = b.AddComponent<engine::Button>();
    engine::GameObject& mark =
        ScreenWidgets::Rect("newObjectCheck", b, topLeft, {0.5f, 0.5f}, {56, 56}, {138, -12});
    ScreenWidgets::AddImage(mark, "circle", {0.93f, 0.26f, 0.22f, 1.0f}).raycastTarget = false;
    Label(ScreenWidgets::Centred("label", mark, {0.5f, 0.5f}, {56, 56}), "!", 40).raycastTarget = false;
    mark.SetActive(false);
    engine::GameObject& hand =
        ScreenWidgets::Rect("galleryHand", b, {1.0f, 0.5f}, {0.0f, 0.5f}, {110, 110}, {10, -20});
    ScreenWidgets::AddImage(hand, "hand", ScreenWidgets::White).raycastTarget = false;
    hand.SetActive(false);
    newObjectCheck = &mark;
    galleryHand = &hand;
    // The click holds a reference that is tested first, so a press after the screen is gone does
    // nothing.
    const engine::Ref<GalleryScreen> self = this;
    button.onClick.Subscribe([self] {
        if (self) self->ButtonGallery();
    });
    return button;
}

// Gives view i the panel, timer text and collect button of category i. Call it once, with no null
// among the views, after treasureManager is set, or the amount stays blank, and before Start,
// which skips a view without a collect button. Without an income area nothing is built.
void GalleryScreen::AttachIncomePanels(const std::vector<TreasureView*>& views) {
    engine::GameObject* area = incomeArea.Get();
    if (!area) return;
    for (size_t i = 0; i < views.size(); ++i) {
        engine::GameObject& panelObject = engine::GameObject::Create(fmt::format("incomePanel{}", i), &area->transform());
        panelObject.AddComponent<engine::RectTransform>().Stretch();
        ScreenWidgets::AddImage(panelObject, "panel", kDim, true);
        auto& timer = Label(
            ScreenWidgets::Rect("timerIncome", panelObject, {0.0f, 0.5f}, {0.0f, 0.5f}, {320, 100}, {30, 0}),
            "", 60);
        timer.raycastTarget = false;
        engine::GameObject& collect = ScreenWidgets::Rect("buttonGetIncome", panelObject, {1.0f, 0.5f},
                                                          {1.0f, 0.5f}, {420, 120}, {-16, 0});
        ScreenWidgets::AddImage(collect, "button", kBuy, true);
        ScreenWidgets::AddImage(
            ScreenWidgets::Rect("coin", collect, {0.0f, 0.5f}, {0.0f, 0.5f}, {80, 80}, {22, 0}), "coin",
            ScreenWidgets::White)
            .raycastTarget = false;
        const Treasure* category = treasureManager ? treasureManager->Category(static_cast<int>(i)) : nullptr;
        // The amount is written once here; a later change of the category's income does not reach
        // this label.
        const std::string amount = category ? Number(static_cast<int32_t>(category->income)).ToString() : "";
        Label(ScreenWidgets::Centred("label", collect, {0.5f, 0.5f}, {300, 100}, {40, 0}),
              "Collect " + amount, 46)
            .raycastTarget = false;
        auto& button = collect.AddComponent<engine::Button>();
        panelObject.SetActive(false);
        views[i]->timerBackground = &panelObject;
        views[i]->timerIncome = &timer;
        views[i]->buttonGetIncome = &button;
    }
}

void GalleryScreen::Start() {
    // A second run would subscribe the handlers again, and one press would then play its sound and
    // collect twice.
    if (wired) return;
    wired = true;
    const engine::Ref<GalleryScreen> self = this;
    for (size_t i = 0; i < buttonsCategories.size(); ++i) {
        // Copied for the handler, which runs long after the loop variable is gone.
        const int index = static_cast<int>(i);
        if (engine::Button* button = buttonsCategories[i].button.Get())
            button->onClick.Subscribe([self, index] {
                if (!self) return;
                AudioManager::Play("category", Korvel::Audio::EnAudioType::SOUND, false);
                self->ShowCategory(index);
            });
    }
    // A swipe that brings another category to the centre shows it, with
    // its sound; only the one it rests on counts as shown (Update).
    if (Korvel::UI::HorizontalScroll* row = carousel.Get())
        row->OnChangeCenterElement.Subscribe([self](int index) {
            // Centre changes are ignored while the gallery is closed, and also for the category
            // already on show, so moving the row to a category chosen by its button does not show
            // it twice.
            if (!self || !self->isShowing || index == self->shownCategory) return;
            AudioManager::Play("category", Korvel::Audio::EnAudioType::SOUND, false);
            self->ShowCategory(index, false);
        });
    // The collect buttons of the full categories.
    if (TreasureManager* manager = treasureManager.Get())
        for (size_t i = 0; i < manager->categories.size(); ++i) {
            TreasureView* view = manager->categories[i].view.Get();
            engine::Button* collect = view ? view->buttonGetIncome.Get() : nullptr;
            if (!collect) continue;
            const int index = static_cast<int>(i);
            collect->onClick.Subscribe([self, index] {
                // The manager and the category are looked up at the press and not kept from Start,
                // so the handler copes with either being gone.
                TreasureManager* m = self ? self->treasureManager.Get() : nullptr;
                Treasure* category = m ? m->Category(index) : nullptr;
                if (!category) return;
                // A press before the income is due gives only the refusal sound and a short
                // vibration; GetIncome is not reached.
                if (!category->IncomeReady()) {
                    AudioManager::PlayDefault(AudioManager::ACTION_NOT_POSSIBLE);
                    Korvel::Vibrate::VibrateManager::VibratePeek();
                    return;
                }
                category->GetIncome();
                AudioManager::PlayDefault(AudioManager::ADD_MONEY);
            });
        }
}

// Confirms a category reached by swiping. Swiping from 0 to 2 shows 1 and then 2 with countAsShown
// false; once the drag speed is zero, 2 alone is shown again as counted. That call clears passing,
// so this happens once per swipe.
void GalleryScreen::Update() {
    if (!passing || !isShowing) return;
    // No drag speed left: the row now only glides into the slot of the
    // centre element, the category on show.
    const Korvel::UI::HorizontalScroll* row = carousel.Get();
    if (row && row->DragInput != 0.0f) return;
    ShowCategory(shownCategory);
}

void GalleryScreen::ButtonGallery() {
    AudioManager::PlayDefault(AudioManager::TAP_BUTTON);
    // The contents are filled in before the screen is shown, beginning with the first category.
    ShowGallery(0);
    using State = Korvel::UI::UIManager::ElementState;
    const State hidden = State().SetShow(State::EnTypeShow::HIDE);
    // Back, money and settings are all hidden; the gallery has a back button of its own.
    Korvel::UI::UIManager::ShowScreen(gameObject(), hidden, hidden, hidden);
}

// Does nothing if already open. isShowing is set last, so a centre change raised while the first
// category is brought into place is ignored by the handler in Start.
void GalleryScreen::ShowGallery(int index) {
    if (isShowing) return;
    if (TreasureManager* manager = treasureManager.Get()) manager->ShowGallery();
    ShowCategory(index);
    isShowing = true;
}

// Tells the manager first, then updates this screen from the category. Without a manager, or when
// the index has no category, shownCategory and the texts stay as they were. countAsShown is false
// only for a category that a swipe is passing.
void GalleryScreen::ShowCategory(int index, bool countAsShown) {
    TreasureManager* manager = treasureManager.Get();
    if (!manager) return;
    manager->ShowCategory(index, countAsShown);
    const Treasure* category = manager->Category(index);
    if (!category) return;
    // Set before the row is moved below, so that the centre-change handler recognises this index
    // and returns.
    shownCategory = index;
    passing = !countAsShown;
    // A category chosen by its button or by opening comes to the centre.
    if (Korvel::UI::HorizontalScroll* row = carousel.Get())
        if (row->IndexCenterElement() != index) row->SetStartIndexElement(index);
    // The buttons come from the names given to Create and the category from the manager, so the
    // index is checked against this list separately.
    if (index < static_cast<int>(buttonsCategories.size())) {
        const CategoriesButton& chosen = buttonsCategories[static_cast<size_t>(index)];
        if (engine::MeshRenderer* wall = background.Get()) wall->material.color = chosen.background;
        // Every tile goes back to its default sprite before the chosen one is marked, so the
        // previous selection need not be remembered.
        for (CategoriesButton& entry : buttonsCategories)
            if (engine::Image* icon = entry.iconButton.Get()) icon->sprite = entry.viewButtonDefault;
        if (engine::Image* icon = chosen.iconButton.Get()) icon->sprite = chosen.viewButtonSelected;
    }
    if (engine::Text* count = viewCountParts.Get())
        count->text = fmt::format("{0}/{1}", category->OpenedParts().size(), category->PartCount());
    if (engine::Text* title = viewCategoryName.Get())
        if (index < static_cast<int>(names.size())) title->text = names[static_cast<size_t>(index)];
    // What finding the rest is worth (a full one shows its income panel).
    if (engine::Text* pays = viewCollectionPays.Get()) {
        const int minutes = category->timeAccumulation / 60;
        // Whole minutes are written as minutes, anything else as seconds: 300 gives "5 min", 90
        // gives "90 s".
        const std::string every =
            category->timeAccumulation % 60 == 0 ? fmt::format("{} min", minutes) : fmt::format("{} s", category->timeAccumulation);
        pays->text = category->IsFull() ? ""
                                        : fmt::format("Whole, it pays {} every {}",
                                                      Number(static_cast<int32_t>(category->income)).ToString(), every);
    }
}

// Resets what ShowGallery and the swipe handler test: the gallery can open again, -1 matches no
// category, and a swipe cut short by closing is not confirmed later.
void GalleryScreen::HideGallery() {
    if (TreasureManager* manager = treasureManager.Get()) manager->HideGallery();
    isShowing = false;
    shownCategory = -1;
    passing = false;
}

// Opening the gallery counts as having seen the finds. The two keys are the ones CrushingManager
// reads: the mark returns with the next find, while the pointing hand, once recorded as seen,
// stays away.
void GalleryScreen::OnEnable() {
    SaveManager::SetKey(CrushingManager::KeyGalleryNewObject, false);
    if (engine::GameObject* mark = newObjectCheck.Get()) mark->SetActive(false);
    SaveManager::SetKey(CrushingManager::KeyGalleryHand, true);
    if (engine::GameObject* hand = galleryHand.Get()) hand->SetActive(false);
    // The key is read before it is set on the next line, so the hand at the back button appears on
    // the first opening and not on later ones. Swapping the two lines would hide it from the
    // start.
    if (engine::GameObject* hand = backHand.Get()) hand->SetActive(!SaveManager::GetKey(KeyBackHand, false));
    SaveManager::SetKey(KeyBackHand, true);
    // Paired with ResumeGame in OnDisable; a change to one needs the other to follow.
    if (GameTimeManager* time = gameTime.Get()) time->PauseGame();
}

// The clean-up hangs on the screen being disabled and not on the back button, so closing it by
// another route also hides the showroom and resumes the game.
void GalleryScreen::OnDisable() {
    HideGallery();
    if (GameTimeManager* time = gameTime.Get()) time->ResumeGame();
}

}  // namespace stratum
