// Draws a World with OpenGL 3.3 core or OpenGL ES 3.0 (WebGL 2), one shader
// source for both: cameras in depth order, mesh renderers with their
// materials, the directional light with a shadow map, then the UI overlay.
// GL types stay in the .cpp.
//
// A frame has a front end (FrameBuilder: gather and batch into a DrawList,
// no GL) and passes that only submit it: the shadow map, one pass per
// camera, the upscale of a reduced scene, the UI. Draw calls are kept few:
// every renderer whose small mesh carries vertex colours (the procedural
// characters and effects) goes into one indexed batch, its vertices kept in
// world space until it moves; layer meshes, scenery and other meshes draw
// one call each from buffers uploaded once. The shadow map spans only what
// the cameras see. On a software renderer each camera lays its depth down
// first, so the lit pass shades every pixel once.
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
    // The pixels the 3-D scene was shaded at: the frame's size, or less
    // where the scene is drawn reduced and scaled up (software GL).
    int sceneWidth = 0, sceneHeight = 0;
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

    // Needs a current GL 3.3 core or GL ES 3.0 context. False (with a
    // logged error) when the shaders do not build.
    bool Initialize();
    // Whether the current context's GL draws on the CPU (llvmpipe and the like).
    static bool SoftwareGl();
    // `fullScene` draws the 3-D scene at the frame's own size even where it
    // is otherwise reduced (screenshots).
    void Render(World& world, int width, int height, bool fullScene = false);
    // Drawn on top of the scene of the next Render; cleared after it.
    void SubmitUi(const UiTexture* texture, std::vector<UiVertex> vertices);
    // Reads back the last frame as RGBA8, top row first.
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    // Reads back the last frame's depth buffer (0 near .. 1 far), top row
    // first; a reduced scene's depth is scaled to the frame (nearest). For
    // tests, on desktop GL only: empty on GL ES, which cannot read depth.
    std::vector<float> ReadDepth(int width, int height) const;

    // A software renderer shades every pixel on the CPU, so there the 3-D
    // scene is drawn into a target of at most this many pixels and scaled
    // up with linear filtering; the UI stays at the frame's size. 0: no
    // limit (a GPU, and the default before Initialize).
    void SetScenePixelLimit(int pixels) { scenePixelLimit_ = pixels; }
    int ScenePixelLimit() const { return scenePixelLimit_; }
    // Whether the last frame's scene was drawn reduced.
    bool SceneReduced() const;
    // The limit on software GL: half of 1080 x 1920 each way.
    static constexpr int kSoftwareScenePixels = 540 * 960;
    // The scene's size for a `width` x `height` frame under `limit` pixels:
    // the frame's proportions kept, each side at least 1.
    static void SceneSize(int width, int height, int limit, int& sceneWidth, int& sceneHeight);

    // The projection of world points onto a `width` x `height` frame by
    // `camera`, as drawn (clip space, left-handed, depth -1..1).
    static glm::mat4 ViewProjection(const Camera& camera, int width, int height);

    const RenderStats& Stats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    int scenePixelLimit_ = 0;
};

}  // namespace engine
