// The treasure collection: the categories in designer order (a category's
// index is its number in the saved keys and in TreasureData), their loading
// on the first frame, the switch between the game camera and the gallery
// camera, and the income timers of full categories, which count down in real
// time (also while the gallery pauses the game) and keep their end on the
// wall clock across restarts.
#pragma once

#include <vector>

#include "core/Singleton.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "level/IMoneyAccount.h"
#include "treasures/Treasure.h"

namespace stratum {

class TreasureManager : public Singleton<TreasureManager> {
public:
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::Camera> galleryCam;
    // Shown with the gallery camera: the showroom, with its own light.
    engine::Ref<engine::GameObject> showroom;
    // Hidden while the gallery shows: the game's own light.
    engine::Ref<engine::GameObject> mainLight;
    std::vector<Treasure> categories;
    // Where the income of full categories goes.
    engine::Ref<IMoneyAccount> money;
    // Empty: the system clock.
    Treasure::WallClock wallClock;

    // Loads every category, in list order.
    void Start() override;
    // Counts the income timers down by the frame's real time.
    void Update() override;

    void ShowGallery();
    // Each camera only if it still exists: this also runs while the scene is
    // torn down.
    void HideGallery();
    // Only the view of `index` active, shown with its found and new parts;
    // its new parts are then forgotten. Not `countAsShown` (a category a
    // swipe passes over), it shows the found parts and keeps the new ones for
    // a showing that counts. An index out of range shows nothing.
    void ShowCategory(int index, bool countAsShown = true);

    Treasure* Category(int index);
    bool IsLoaded() const { return loaded; }

private:
    bool loaded = false;
};

}  // namespace stratum
