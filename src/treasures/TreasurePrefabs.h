// The treasure templates: the part objects (a procedural part mesh, drawn on
// its own so it can glow and be filtered by camera layer), the level's
// treasures with their TreasureData, and the showroom the gallery camera
// looks at: a lit museum room with a plinth and the four exhibits.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "level/LevelData.h"

namespace stratum {

class TreasureView;
class RotateObject;
class InputPanel;

class TreasurePrefabs {
public:
    // Object layers of the crushing overlay and of the showroom.
    static constexpr int CrushLayer = 9;
    static constexpr int GalleryLayer = 10;
    // World units: where the showroom stands, far above every level.
    static constexpr glm::vec3 ShowroomOrigin{0.0f, 400.0f, 0.0f};
    // World units across a buried part, so it fits in its cell.
    static constexpr float BuriedSize = 0.9f;

    // The part in exhibit coordinates under `parent`.
    static engine::GameObject& Part(int category, int part, engine::Transform* parent);
    // LevelPrefabs::Treasures plus, on each child, its TreasureData and its
    // part model centred on the treasure's origin.
    static engine::GameObject& LevelTreasures(const LevelData& level, int layer);

    struct Showroom {
        engine::GameObject* root = nullptr;  // inactive until the gallery shows
        engine::Camera* camera = nullptr;    // disabled until the gallery shows
        engine::MeshRenderer* wall = nullptr;  // the back wall, coloured per category
        std::vector<TreasureView*> views;    // one per category, in order
        std::vector<RotateObject*> turners;
    };
    // Everything on GalleryLayer. `panel` drives the turning.
    static Showroom BuildShowroom(InputPanel* panel, float speedRotate);
};

}  // namespace stratum
