// Receives a treasure whose last covering block was destroyed: the object
// flies in real time (it runs at normal speed whatever the game's time scale)
// to its resting point in front of the crushing camera, an overlay that draws
// only the "Crush" layer over the game. The part's saved flag is written as
// the flight starts, so a game killed mid-flight keeps the part; on arrival
// the part joins its category and the gallery button gets its new-object
// mark and, until the gallery is first opened, its pointing hand.
#pragma once

#include <string_view>

#include "core/Singleton.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/core/Ref.h"
#include "level/ICrushingManager.h"
#include "level/IScreenManager.h"

namespace stratum {

class TreasureManager;

class CrushingManager : public Singleton<CrushingManager>, public ICrushingManager {
public:
    static constexpr std::string_view KeyGalleryNewObject = "GalleryNewObject";
    static constexpr std::string_view KeyGalleryHand = "GalleryHand";
    static constexpr std::string_view CrushLayerName = "Crush";
    // Game seconds a part stays after landing.
    static constexpr double RemoveAfter = 2.0;

    engine::Ref<engine::Camera> crushingCam;
    // Real seconds of the flight.
    float flyTime = 0.5f;
    engine::Ref<TreasureManager> treasureManager;
    engine::Ref<engine::GameObject> newObjectCheck;
    engine::Ref<engine::GameObject> galleryHand;
    engine::Ref<IScreenManager> windowManager;
    // Degrees (about the vertical) a part turns while it flies, for show.
    float spinDegrees = 360.0f;

    // Shows the mark and the hand as the saved keys say.
    void Start() override;

    void SetObject(engine::GameObject& treasure) override;
    // When the flight ends (or is cut short, so no find is ever lost).
    void GetReward(engine::GameObject& treasure);

    // As a flight starts: the category and part index (-1, -1 for an object
    // without TreasureData).
    engine::Event<int, int> OnFound;

    // Parts in the air now.
    int Flying() const { return flying; }

private:
    int flying = 0;
};

}  // namespace stratum
