/*
 * Owns the step from saved categories to what the gallery shows. Start connects each category to
 * the account, the clock and its exhibit's income panel; Update runs down the timers of full
 * categories. The gallery calls swap cameras, light and showroom, and ShowCategory picks the one
 * exhibit that is active.
 */
#include "treasures/TreasureManager.h"

#include "engine/time/Time.h"
#include "treasures/TreasureView.h"

namespace stratum {

void TreasureManager::Start() {
    for (size_t i = 0; i < categories.size(); ++i) {
        Treasure& category = categories[i];
        category.money = money;
        category.wallClock = wallClock;
        // Load measures the saved timer end on the wall clock, so the clock has to be set before
        // this call.
        category.Load(static_cast<int>(i));
        // The exhibit's income panel follows the timer.
        const engine::Ref<TreasureView> view = category.view;
        // The handler keeps a reference into categories, so that vector must not grow, shrink or
        // be reordered after Start.
        auto refresh = [view, &category](int seconds) {
            if (TreasureView* v = view.Get()) v->SetIncome(category.IsFull(), seconds);
        };
        category.OnChangeTimer.Subscribe(refresh);
        // Load raises no timer event, so the panel gets its first state here.
        refresh(static_cast<int>(category.Timer()));
    }
    loaded = true;
}

void TreasureManager::Update() {
    // Unscaled time keeps income running while the gallery pauses the game.
    const float real = engine::Time::unscaledDeltaTime();
    for (Treasure& category : categories)
        if (category.IsFull()) category.TakeTime(real);
}

void TreasureManager::ShowGallery() {
    if (engine::Camera* cam = mainCam.Get()) cam->SetEnabled(false);
    if (engine::Camera* cam = galleryCam.Get()) cam->SetEnabled(true);
    if (engine::GameObject* light = mainLight.Get()) light->SetActive(false);
    if (engine::GameObject* room = showroom.Get()) room->SetActive(true);
}

void TreasureManager::HideGallery() {
    if (engine::Camera* cam = mainCam.Get()) cam->SetEnabled(true);
    if (engine::Camera* cam = galleryCam.Get()) cam->SetEnabled(false);
    if (engine::GameObject* room = showroom.Get()) room->SetActive(false);
    if (engine::GameObject* light = mainLight.Get()) light->SetActive(true);
}

void TreasureManager::ShowCategory(int index, bool countAsShown) {
    // Every exhibit is switched off first, so an index out of range leaves none on show.
    for (Treasure& category : categories)
        if (TreasureView* view = category.view.Get()) view->gameObject().SetActive(false);
    Treasure* shown = Category(index);
    if (!shown) return;
    if (TreasureView* view = shown->view.Get()) {
        view->gameObject().SetActive(true);
        // While a swipe passes, the view gets an empty list and the new parts are kept for the
        // call that counts.
        view->UpdateView(shown->OpenedParts(), countAsShown ? shown->NewParts() : std::vector<int>{});
        view->SetIncome(shown->IsFull(), static_cast<int>(shown->Timer()));
    }
    // Cleared only after the view has received the list, so a part is presented as new once.
    if (countAsShown) shown->NewParts().clear();
}

Treasure* TreasureManager::Category(int index) {
    if (index < 0 || static_cast<size_t>(index) >= categories.size()) return nullptr;
    return &categories[static_cast<size_t>(index)];
}

}  // namespace stratum
