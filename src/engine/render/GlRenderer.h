// Draws a World with OpenGL 3.3 core (shaders also fit GLES 3.0): cameras in
// depth order, mesh renderers with their materials, the directional light
// with a shadow map, then the UI overlay. GL types stay in the .cpp.
//
// Draw calls are kept few: every renderer whose small mesh carries vertex
// colours (the procedural characters and effects) is transformed on the CPU
// into one batch per pass; layer meshes, scenery and other meshes draw one
// call each from buffers uploaded once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

namespace engine {

class Camera;
class World;

struct RenderStats {
    int drawCalls = 0;
    int batchedRenderers = 0;
    int triangles = 0;
    // CPU time of the frame's render calls, the driver's own work included
    // (with a software renderer that is the vertex work too).
    double submitMilliseconds = 0.0;
    // The part spent before the first draw: gathering, batching, uploads.
    double prepareMilliseconds = 0.0;
    // Whether the shadow map was drawn again (it is kept while nothing in it moves).
    bool shadowMapDrawn = false;
};

// A UI quad list in window pixels (origin top-left), drawn after the 3-D
// scene with the given RGBA8 texture (an atlas).
struct UiVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};
struct UiDrawBatch {
    const void* texture = nullptr;  // identifies a UiTexture
    std::vector<UiVertex> vertices;  // triangles
};
struct UiTexture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint64_t revision = 1;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL 3.3 context. False (with a logged error) when the
    // shaders do not build.
    bool Initialize();
    void Render(World& world, int width, int height);
    // Drawn on top of the scene of the next Render; cleared after it.
    void SubmitUi(const UiTexture* texture, std::vector<UiVertex> vertices);
    // Reads back the last frame as RGBA8, top row first.
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    // Reads back the last frame's depth buffer (0 near .. 1 far), top row first.
    std::vector<float> ReadDepth(int width, int height) const;

    // The projection of world points onto a `width` x `height` frame by
    // `camera`, as drawn (clip space, left-handed, depth -1..1).
    static glm::mat4 ViewProjection(const Camera& camera, int width, int height);

    const RenderStats& Stats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace engine
