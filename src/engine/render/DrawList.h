// What one frame draws, as plain data: the renderer's front end (FrameBuilder)
// fills it from a World, and the passes only submit it. Nothing here holds a
// device object, so a test can build a scene and read the lists without GL.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Color.h"
#include "engine/render/Light.h"

namespace engine {

class Camera;
class Mesh;
class MeshRenderer;

// One vertex as the lit and depth programs read it (attributes 0, 1, 2).
struct DrawVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
};

// A renderer drawn on its own, from its mesh's uploaded buffers with its
// material's uniforms.
struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    std::shared_ptr<Mesh> mesh;
    glm::mat4 model{1.0f};  // object to world
    int layer = 0;
};

// What a batched model's share of the batch was made from: the same inputs
// in the same order give the same batch.
struct BatchInput {
    const MeshRenderer* renderer = nullptr;
    uint64_t revision = 0;  // of its mesh
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
    bool operator==(const BatchInput&) const = default;
};

// Indices [first, first + count) of the batch, all of one object layer.
struct BatchRun {
    int layer = 0;
    int first = 0;
    int count = 0;
};

// Batch indices [first, first + count) drawn in one call.
struct BatchRange {
    int first = 0;
    int count = 0;
};

// What one pass draws: indices into DrawList::items, in scene order, then
// ranges of the batch.
struct PassDraws {
    std::vector<int> items;
    std::vector<BatchRange> batch;
};

// One camera's pass: the renderers and batch runs of its culling layers.
struct CameraDraw {
    const Camera* camera = nullptr;
    PassDraws draws;
};

// The directional light and the lamp as the lit program reads them.
struct FrameLighting {
    glm::vec3 toLight{0.0f};  // unit, from the scene towards the sun
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 0.0f;
    glm::vec3 lightColor{1.0f};  // colour times intensity
    glm::vec3 ambient{0.5f};
    glm::vec3 lampPosition{0.0f};
    glm::vec3 lampColor{0.0f};  // colour times intensity; black without a lamp
    float lampRange = 0.0f;     // world units
    // World to the shadow map's clip space: every caster in depth, across
    // what the cameras see of the scene (ShadowFitter).
    glm::mat4 lightViewProj{1.0f};
    int shadowWidth = 1, shadowHeight = 1;  // the map's texels
};

struct DrawList {
    // Renderers drawn on their own, in scene order.
    std::vector<DrawItem> items;
    // The small coloured models in world space, in scene order, drawn
    // indexed; the runs cut the indices by object layer.
    std::vector<DrawVertex> batch;
    std::vector<uint32_t> batchIndices;  // into batch, three a triangle
    std::vector<BatchRun> batchRuns;
    int batchedRenderers = 0;
    // Batched models worked out anew this frame (they moved, were tinted
    // anew or their mesh changed); the others were copied as they were.
    int batchedRefreshed = 0;
    std::vector<BatchInput> batchInputs;
    // Moves on whenever the batch differs from the last frame's.
    uint64_t batchRevision = 0;
    // World-space bounds of everything drawn; empty (min > max) when nothing is.
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
    // Enabled cameras in depth order, each with what it draws.
    std::vector<CameraDraw> cameras;
    // The shadow casters: every item that casts, and the whole batch.
    PassDraws shadow;
    FrameLighting lighting;

    bool Empty() const { return items.empty() && batchedRenderers == 0; }
};

}  // namespace engine
