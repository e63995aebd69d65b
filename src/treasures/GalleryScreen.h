// The gallery: a screen over the showroom. Opening it switches to the
// gallery camera on category 0, clears the gallery button's new-object mark
// and hand, shows the back-button hint on the first visit only, and pauses
// the game; leaving it (the screen is deactivated) switches back and
// resumes. A carousel of category buttons switches the exhibit; a label shows how
// many of the category's parts are found; a full category shows its income
// timer and collect button.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/GameTimeManager.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "treasures/CategoriesButton.h"
#include "ui/HorizontalScroll.h"

namespace stratum {

class InputPanel;
class TreasureManager;
class TreasureView;

class GalleryScreen : public engine::Component {
public:
    static constexpr std::string_view KeyBackHand = "BackHand";

    engine::Ref<TreasureManager> treasureManager;
    engine::Ref<engine::GameObject> newObjectCheck;
    engine::Ref<engine::GameObject> galleryHand;
    engine::Ref<engine::GameObject> backHand;
    // The showroom's back wall, tinted per category.
    engine::Ref<engine::MeshRenderer> background;
    engine::Ref<engine::Text> viewCountParts;
    // The category's name over the exhibit; may be absent.
    engine::Ref<engine::Text> viewCategoryName;
    // What the whole collection pays, while parts are missing; may be absent.
    engine::Ref<engine::Text> viewCollectionPays;
    std::vector<CategoriesButton> buttonsCategories;
    // The names the title shows, in category order.
    std::vector<std::string> names;
    engine::Ref<GameTimeManager> gameTime;

    bool IsShowing() const { return isShowing; }
    // The category on show, or -1.
    int ShownCategory() const { return shownCategory; }

    // The main screen's gallery button: the click sound, the showroom on
    // category 0, then this screen through the screen manager.
    void ButtonGallery();
    void ShowGallery(int index);
    // Not `countAsShown`: shown as a swipe passes it; it counts as shown
    // (its new parts blink and are forgotten) once the carousel rests on it.
    void ShowCategory(int index, bool countAsShown = true);
    void HideGallery();

    // Wires one handler per category button, for its own index.
    void Start() override;
    // Counts the category a swipe has come to rest on as shown.
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Builds the screen under `screensLayer`: the drag panel behind
    // everything, the back button with its hint, the name and count labels,
    // one button per category name and, per view, its income panel.
    static GalleryScreen& Create(engine::GameObject& screensLayer, const std::vector<std::string>& categoryNames);
    InputPanel* Panel() const { return panel.Get(); }
    // The row of category buttons; its centre element is the category shown.
    Korvel::UI::HorizontalScroll* Carousel() const { return carousel.Get(); }
    // A gallery button with its new-object mark and hand, for a main screen
    // that has none of its own: left edge, below the top bar. Wired to
    // ButtonGallery and set as this screen's mark and hand.
    engine::Button& AddMainScreenButton(engine::GameObject& mainScreen);
    // Give each view its income panel (call once the views exist).
    void AttachIncomePanels(const std::vector<TreasureView*>& views);

private:
    bool isShowing = false;
    int shownCategory = -1;
    bool passing = false;  // shownCategory was shown by a swipe still moving
    bool wired = false;
    engine::Ref<InputPanel> panel;
    engine::Ref<Korvel::UI::HorizontalScroll> carousel;
    engine::Ref<engine::GameObject> incomeArea;
};

}  // namespace stratum
