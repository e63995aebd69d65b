// The scenery around the pit, built in code from the current level: the
// ground ring as strata (each layer's colour as a band at its depth, so the
// pit walls read as a section), bedrock under the last row, the hut behind
// the spawn point, the clock, fence posts, rocks and trees on the far side,
// and a scaffold tower with a ladder in each stair column.
//
// The near side of the ring (toward the camera, +x and +z) is cut away a row
// below the working row: its top is a section of the strata at that depth,
// and nothing of it stands between the camera and the diggers. The cut and
// the scaffolding follow the dig: rebuilt whenever the working row or a stair
// column's floor moves. Added to each placed environment copy; builds itself
// once the level is set.
#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MeshFilter;
}

namespace stratum {

class LevelGenerator;

class EnvironmentDecor : public engine::Component {
public:
    // Columns of ground around the pit.
    static constexpr float RingWidth = 7.0f;
    // Rows between the working row's top and the near side's cut.
    static constexpr int CutBelow = 1;

    void Start() override;
    void LateUpdate() override;

    // World height of the near side's cut for the working row's top `workTop`.
    static float CutHeight(float workTop) { return workTop - static_cast<float>(CutBelow); }

private:
    void BuildFollowing(float cut, glm::ivec2 stairFloors);

    engine::Ref<LevelGenerator> generator_;
    engine::Ref<engine::MeshFilter> following_;
    float cut_ = 1.0f;
    glm::ivec2 stairFloors_{-1, -1};
};

}  // namespace stratum
