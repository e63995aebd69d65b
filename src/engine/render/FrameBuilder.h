// The renderer's front end: gathers a World's cameras, lights and mesh
// renderers into a DrawList, flattens the small coloured models into one
// world-space batch, and works out what each pass draws. No GL: the passes
// in GlRenderer only submit what this builds.
//
// Rules kept here: a renderer is drawn only when enabled, on a layer 0-31
// that some enabled camera draws (any layer when there is no camera), with a
// non-empty mesh. A mesh with vertex colours, at most kBatchMaxIndices
// indices, and a material without "_UpColor" or "_Emission" is batched;
// everything else is a separate item. A camera draws the items and batch
// runs of its culling layers, with neighbouring runs in one range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class World;

class FrameBuilder {
public:
    static constexpr size_t kBatchMaxIndices = 3000;

    // Refills `list` (keeping its capacity) with what `world` draws now.
    void Build(World& world, DrawList& list);

    // A mix of everything the shadow map depends on (the light's view and
    // mode, every caster's mesh, revision and place, the batch), 0 when no
    // shadow is drawn; `salt` is mixed in too.
    static uint64_t ShadowKey(const DrawList& list, uint64_t salt);

private:
    struct Bounds {
        std::weak_ptr<Mesh> source;
        uint64_t revision = 0;
        glm::vec3 min{0.0f}, max{0.0f};
    };
    void Gather(World& world, uint32_t drawnLayers, DrawList& list);
    void Flatten(const MeshRenderer& renderer, const Mesh& mesh, const glm::mat4& model, DrawList& list);
    void Widen(const std::shared_ptr<Mesh>& mesh, const glm::mat4& model, DrawList& list);
    static void Lighting(World& world, DrawList& list);
    static void Passes(DrawList& list);
    static PassDraws Draws(const DrawList& list, const Camera* camera);

    // Object-space bounds of the separate items' meshes, per revision.
    std::unordered_map<const Mesh*, Bounds> bounds_;
};

}  // namespace engine
