// The renderer's front end: gathers a World's cameras, lights and mesh
// renderers into a DrawList, puts the small coloured models into one
// world-space indexed batch (each model's vertices worked out again only
// when it moves, is tinted anew or its mesh changes), fits the shadow map to
// the view, and works out what each pass draws. No GL: the passes in
// GlRenderer only submit what this builds.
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
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class World;

class FrameBuilder {
public:
    static constexpr size_t kBatchMaxIndices = 3000;
    // The shadow map's side over the whole scene; a view of part of it gets
    // a smaller map with texels of the same size.
    static constexpr int kShadowMaxSize = 1024;

    // Refills `list` (keeping its capacity) with what `world` draws now on
    // a `width` x `height` frame.
    void Build(World& world, int width, int height, DrawList& list);

    // The projection of world points onto a `width` x `height` frame by
    // `camera` (clip space, left-handed, depth -1..1).
    static glm::mat4 ViewProjection(const Camera& camera, int width, int height);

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
    // A batched model's world-space copy, kept while its inputs stay.
    struct Flattened {
        std::weak_ptr<Mesh> source;
        uint64_t revision = 0;
        glm::mat4 model{1.0f};
        glm::vec4 tint{1.0f};
        std::vector<DrawVertex> vertices;
        std::vector<uint32_t> indices;  // into vertices
        glm::vec3 min{0.0f}, max{0.0f};  // of the vertices the triangles use
        uint64_t frame = 0;  // the last frame that drew it
    };
    void Flatten(const MeshRenderer& renderer, const std::shared_ptr<Mesh>& mesh, const glm::mat4& model, DrawList& list);
    static void ToWorld(const Mesh& mesh, Flattened& f);
    void Widen(const std::shared_ptr<Mesh>& mesh, const glm::mat4& model, DrawList& list);
    static void Lighting(World& world, int width, int height, DrawList& list);
    static void Passes(DrawList& list);
    static PassDraws Draws(const DrawList& list, const Camera* camera);

    // Object-space bounds of the separate items' meshes, per revision.
    std::unordered_map<const Mesh*, Bounds> bounds_;
    // Batched models by renderer; one not drawn in a frame is dropped.
    std::unordered_map<const MeshRenderer*, Flattened> flattened_;
    std::vector<BatchInput> previousInputs_;
    uint64_t frame_ = 0;
};

}  // namespace engine
