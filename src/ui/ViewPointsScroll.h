// Page dots for a carousel: one dot per item, the centre item's lit (a dot's
// first child is its lit state). The dots stand in a row `spacing` apart,
// centred on this object.
// Not placed in the shipped screens (the gallery shows its carousel alone):
// kept so a designer can give a carousel page dots.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Korvel::UI {

class HorizontalScroll;

class ViewPointsScroll : public engine::Component {
public:
    engine::Ref<HorizontalScroll> scroll;
    // Builds one dot as a child of `parent`.
    std::function<engine::GameObject&(engine::Transform& parent)> pointViewPrefab;
    float spacing = 48.0f;  // canvas units between dot centres

    void Start() override;
    void SpawnPoints(int number);
    void ChangeHorizontalScroll(int index);
};

}  // namespace Korvel::UI
