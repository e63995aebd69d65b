/*
 * Draws a World's frame with OpenGL: it sends meshes, the batch and UI vertices to buffers, then
 * runs the shadow, camera, upscale and UI passes in that order. Render has FrameBuilder fill one
 * DrawList, and the passes read it together with itemMeshes, which runs parallel to its items.
 * Buffers, the shadow map and the UI vertices outlive the frame and are sent or drawn again when a
 * revision, key or byte comparison shows a change. The passes share GL state, so several of them
 * rely on what an earlier one left bound or put back. Initialize must succeed with a current
 * context before Render, and SubmitUi queues UI for the next Render.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderSource.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Returns a shader the caller must delete, or 0 after logging the driver's message, cut to fit
// 2048 bytes.
GLuint Compile(GLenum type, const std::string& text) {
    GLuint shader = glCreateShader(type);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("render", "shader does not compile: {}", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Both stages are compiled before either is checked, so one run logs the errors of both. The
// caller owns the returned program; 0 means a stage or the link failed, and nothing is left
// behind.
GLuint Link(ShaderProgram which, ShaderProfile profile, bool software) {
    GLuint vs = Compile(GL_VERTEX_SHADER, ShaderSource::Stage(which, ShaderStage::Vertex, profile, software));
    GLuint fs = Compile(GL_FRAGMENT_SHADER, ShaderSource::Stage(which, ShaderStage::Fragment, profile, software));
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader deleted while attached lives on until its program goes, so deleting here, before
    // the status check, covers both outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("render", "shader {} does not link: {}", ShaderSource::Name(which), log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The GL copy of one mesh. The weak pointer does not keep the mesh alive; its expiry tells
// ForgetDeadMeshes to delete the buffers and Upload not to trust an entry whose address has been
// reused.
struct GpuMesh {
    std::weak_ptr<Mesh> source;
    uint64_t revision = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Records the DrawVertex layout in the bound vertex array, reading from the buffer bound to
// GL_ARRAY_BUFFER, so both must be bound first. Locations 0, 1 and 2 are position, normal and
// colour; the shaders that draw meshes have to use the same numbers.
void SetupVertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          reinterpret_cast<void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          reinterpret_cast<void*>(offsetof(DrawVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          reinterpret_cast<void*>(offsetof(DrawVertex, color)));
}

}  // namespace

// GL names are 0 until created, and the code tests for 0 to see whether an object exists. The
// members last from frame to frame, which is what lets uploads and the shadow map be skipped.
struct GlRenderer::Impl {
    GLuint lit = 0, depth = 0, ui = 0, upscale = 0;
    // A software renderer shades every pixel on the CPU: there a soft
    // shadow is one filtered tap (a 2 x 2 comparison) instead of four, a
    // quarter of the frame's cost with twenty diggers at 540 x 960, and the
    // lamp, rim and fog are worked out per vertex (a sixth of what was left).
    bool software = false;
    // Desktop GL, not GL ES: only there can the depth buffer be read back.
    bool desktop = true;
    // The texture is attached to the framebuffer once; later size changes replace its storage and
    // leave the attachment alone.
    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowWidth = 0, shadowHeight = 0;  // the map's storage, texels
    // The reduced scene's target; its size follows the frame's.
    GLuint sceneFbo = 0, sceneColour = 0, sceneDepth = 0, emptyVao = 0;
    int sceneTargetWidth = 0, sceneTargetHeight = 0;
    // Whether the last frame's scene went through the target (at the target's size).
    bool lastReduced = false;
    GLuint batchVao = 0, batchVbo = 0, batchIbo = 0;
    // The batch revision the buffers hold; the batch is sent again only
    // when it changed.
    uint64_t batchUploaded = 0;
    GLuint uiVao = 0, uiVbo = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    // By UiTexture address: the GL texture and the revision of the pixels last sent to it.
    std::unordered_map<const void*, std::pair<GLuint, uint64_t>> textures;
    // Upload's interleaving buffer, a member so that its capacity is reused from mesh to mesh.
    std::vector<DrawVertex> scratch;
    // Queued by SubmitUi in drawing order and emptied by UiPass.
    std::vector<UiDrawBatch> uiBatches;
    // The UI of this frame, and what the UI buffer holds.
    std::vector<UiVertex> uiFrame, uiSent;
    FrameBuilder frontEnd;
    DrawList list;
    // The uploaded buffers of list.items, index for index (the map's
    // entries stay put while it grows).
    std::vector<const GpuMesh*> itemMeshes;
    // Meshes (re)uploaded so far: part of the shadow map's key, so a mesh
    // replaced at the same address never passes for the old one.
    uint64_t uploads = 0;
    // What the shadow map holds was drawn from this; 0: nothing yet.
    uint64_t shadowKey = 0;

    // Gives -1 for a name the program does not use, and glUniform calls ignore -1, so a uniform
    // the shader compiler dropped needs no special case.
    GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

    // False (and nothing kept) when the driver refuses the target.
    bool SceneTarget(int width, int height) {
        // A target of the right size is kept as it is. This path does not bind the framebuffer
        // while the one below does, so the caller binds it itself in either case.
        if (sceneFbo && sceneTargetWidth == width && sceneTargetHeight == height) return true;
        if (!sceneFbo) {
            glGenFramebuffers(1, &sceneFbo);
            glGenTextures(1, &sceneColour);
            glGenRenderbuffers(1, &sceneDepth);
        }
        glBindTexture(GL_TEXTURE_2D, sceneColour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has no mipmaps, and GL's default minifying filter needs them, so the filter
        // must be set for it to be sampled at all. Linear filtering also smooths the picture when
        // Upscale stretches it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // No shader samples the scene's depth, so a renderbuffer is enough; ReadDepth gets at it
        // through the framebuffer.
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("render", "the reduced scene's target is incomplete; the scene is drawn at full size");
            // Deleting the bound framebuffer puts the binding back to 0, not to the caller's
            // framebuffer, which BindSceneTarget therefore notes beforehand. With the names
            // zeroed, the next reduced frame tries again from the start.
            glDeleteFramebuffers(1, &sceneFbo);
            glDeleteTextures(1, &sceneColour);
            glDeleteRenderbuffers(1, &sceneDepth);
            sceneFbo = sceneColour = sceneDepth = 0;
            sceneTargetWidth = sceneTargetHeight = 0;
            return false;
        }
        sceneTargetWidth = width;
        sceneTargetHeight = height;
        return true;
    }

    // Returns the mesh's buffers, sending the data first if they are new or out of date. The
    // reference stays valid while other meshes are added, because an unordered_map does not move
    // its elements, but not once ForgetDeadMeshes erases the entry.
    GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh) {
        GpuMesh& gpu = meshes[mesh.get()];
        // The revision alone is not enough: a new mesh at a freed mesh's address could have the
        // same number, say 1 and 1. The old weak pointer has expired by then, which forces the
        // upload.
        if (gpu.vao && gpu.revision == mesh->Revision() && !gpu.source.expired()) return gpu;
        if (!gpu.vao) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ibo);
        }
        gpu.source = mesh;
        gpu.revision = mesh->Revision();
        ++uploads;
        scratch.clear();
        // Normals and colours count only when there is one per vertex. With 24 vertices and 23
        // normals, all 24 get the upward normal; colours fall back to white in the same way.
        const bool hasNormals = mesh->normals.size() == mesh->vertices.size();
        const bool hasColors = mesh->colors.size() == mesh->vertices.size();
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            scratch.push_back({mesh->vertices[i], hasNormals ? mesh->normals[i] : glm::vec3(0, 1, 0),
                               hasColors ? ToVec(mesh->colors[i]) : glm::vec4(1.0f)});
        }
        // The vertex array comes first because the index buffer binding is stored in whichever one
        // is bound; otherwise the index buffer would be attached to another mesh or to the batch.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(DrawVertex)), scratch.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        SetupVertexLayout();
        gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
        return gpu;
    }

    // Deletes the buffers of meshes that no longer exist. It must run before UploadFrame, since
    // itemMeshes holds pointers to these entries and erasing one would leave its pointer dangling.
    void ForgetDeadMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Leaves the texture bound on the active unit, which is what UiPass relies on; it ignores the
    // returned name.
    GLuint Texture(const UiTexture* tex) {
        auto& entry = textures[tex];
        if (!entry.first) {
            glGenTextures(1, &entry.first);
            glBindTexture(GL_TEXTURE_2D, entry.first);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glBindTexture(GL_TEXTURE_2D, entry.first);
        // glTexImage2D replaces the storage along with the pixels, so a texture whose size changed
        // with its revision needs nothing more. Rows of four-byte pixels meet GL's default unpack
        // alignment at any width.
        if (entry.second != tex->revision) {
            entry.second = tex->revision;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         tex->rgba.data());
        }
        return entry.first;
    }

    bool CreatePrograms();
    void CreateShadowMap();
    void ShadowStorage(int width, int height);
    void CreateBuffers();
    void UploadFrame();
    void UploadBatch();
    GLuint BindSceneTarget(int width, int height, bool fullScene, int limit, RenderStats& stats);
    void ShadowPass(RenderStats& stats);
    void CameraPass(const CameraDraw& pass, int width, int height, RenderStats& stats);
    void LitUniforms(const Camera& camera, int width, int height);
    void Submit(GLuint program, bool lit, std::span<const int> items, std::span<const BatchRange> batch,
                RenderStats& stats);
    void Upscale(GLuint target, int width, int height, RenderStats& stats);
    void UiPass(int width, int height, RenderStats& stats);
};

// Makes no GL calls, so a renderer can be constructed before there is a context.
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() = default;  // GL objects go with the context

// Looks for known software rasterisers in the driver's renderer name, so it needs a current
// context. The match is case-sensitive, and a missing name counts as hardware.
bool GlRenderer::SoftwareGl() {
#ifdef __EMSCRIPTEN__
    // WebGL calls itself "WebKit WebGL"; the unmasked name is the GPU's (or SwiftShader's).
    constexpr GLenum kUnmaskedRenderer = 0x9246;
    // The unmasked name can be queried only once this extension is enabled; where it is
    // unavailable, the plain renderer name below is used.
    emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "WEBGL_debug_renderer_info");
    const auto* name = reinterpret_cast<const char*>(glGetString(kUnmaskedRenderer));
    if (!name) name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
#else
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
#endif
    const std::string renderer = name ? name : "";
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("SwiftShader") != std::string::npos || renderer.find("Software") != std::string::npos;
}

// Both flags must be set before CreatePrograms, which picks the shader variants by them. False
// means a program did not compile or link; an incomplete shadow framebuffer gives just a warning.
bool GlRenderer::Initialize() {
    Impl& r = *impl_;
    r.software = SoftwareGl();
    r.desktop = epoxy_is_desktop_gl();
    if (r.software) {
        scenePixelLimit_ = kSoftwareScenePixels;
        Log::Info("render", "software GL: the 3-D scene is shaded at most at {} pixels and scaled up", scenePixelLimit_);
    }
    if (!r.CreatePrograms()) return false;
    r.CreateShadowMap();
    r.CreateBuffers();
    return true;
}

// Links all four before testing any, so one start logs the errors of each broken program.
bool GlRenderer::Impl::CreatePrograms() {
    const ShaderProfile profile = desktop ? ShaderProfile::Desktop : ShaderProfile::Es;
    lit = Link(ShaderProgram::Lit, profile, software);
    depth = Link(ShaderProgram::Depth, profile, software);
    ui = Link(ShaderProgram::Ui, profile, software);
    upscale = Link(ShaderProgram::Upscale, profile, software);
    return lit && depth && ui && upscale;
}

void GlRenderer::Impl::CreateShadowMap() {
    glGenTextures(1, &shadowTex);
    // Starts at the largest size; ShadowPass changes it to what the frame's lighting asks for. The
    // call also leaves the texture bound, and the parameters below go to that binding.
    ShadowStorage(FrameBuilder::kShadowMaxSize, FrameBuilder::kShadowMaxSize);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling now returns the outcome of a comparison instead of a depth: 1 where the reference
    // depth is at most the stored one, so lit, and 0 behind it. With linear filtering the outcomes
    // of neighbouring texels can be blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // There is no colour attachment, so drawing and reading of colour are both turned off; some
    // desktop drivers call the framebuffer incomplete otherwise.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Log::Warning("render", "shadow map framebuffer incomplete; shadows off");
}

// The map's texture at `width` x `height` texels (bound afterwards).
void GlRenderer::Impl::ShadowStorage(int width, int height) {
    // Bound even when the size already fits, since CreateShadowMap sets parameters on the bound
    // texture. New storage has undefined contents, so a resize must be followed by drawing the
    // map.
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    if (width == shadowWidth && height == shadowHeight) return;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    shadowWidth = width;
    shadowHeight = height;
}

void GlRenderer::Impl::CreateBuffers() {
    // Upscale draws without vertex attributes, but a core profile still demands a bound vertex
    // array.
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &batchVao);
    glGenBuffers(1, &batchVbo);
    glGenBuffers(1, &batchIbo);
    // The vertex array remembers the index buffer and the attribute layout. Later uploads refill
    // the same buffer names, so this setup is done once.
    glBindVertexArray(batchVao);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIbo);
    SetupVertexLayout();

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Four bytes read from r onwards, so the colour channels must lie together in UiVertex.
    // GL_TRUE maps 0-255 to 0-1: 255 becomes 1.0 and 51 becomes 0.2.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);
}

// Queues triangles for the next Render; a null texture or an empty list is dropped. The texture is
// kept by pointer and read in UiPass, so it must live until then.
void GlRenderer::SubmitUi(const UiTexture* texture, std::vector<UiVertex> vertices) {
    if (!texture || vertices.empty()) return;
    impl_->uiBatches.push_back({texture, std::move(vertices)});
}

// Shrinks both sides by the same factor until the area fits the limit. 800 x 600 with a limit of
// 120000 has four times too many pixels, so the factor is 0.5 and the result 400 x 300. A limit of
// 0 or less means no limit, and a frame that fits keeps its size.
void GlRenderer::SceneSize(int width, int height, int limit, int& sceneWidth, int& sceneHeight) {
    sceneWidth = width;
    sceneHeight = height;
    // Multiplied as doubles because the product of two large sides can overflow an int.
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    if (limit <= 0 || width <= 0 || height <= 0 || pixels <= limit) return;
    const double scale = std::sqrt(static_cast<double>(limit) / pixels);
    // Nudged so that an exact half (1080 x 1920 to 540 x 960) is not lost to rounding.
    sceneWidth = std::max(1, static_cast<int>(std::floor(width * scale + 1e-6)));
    sceneHeight = std::max(1, static_cast<int>(std::floor(height * scale + 1e-6)));
    // A side held at one pixel leaves the other the whole limit.
    if (sceneHeight == 1) sceneWidth = std::min(width, limit);
    // For a 4000 x 2 frame and a limit of 1000, the factor is about 0.354, giving 1414 x 0 before
    // the clamp to 1. That would be 1414 pixels, so the width is cut to 1000. If both sides reach
    // 1, the width is widened first, and the height follows only if the width is still 1.
    if (sceneWidth == 1) sceneHeight = std::min(height, limit);
}

// Tells of the last Render; false before the first.
bool GlRenderer::SceneReduced() const { return impl_->lastReduced; }

// The front end builds the frame's draw lists; the passes below only submit them.
void GlRenderer::Render(World& world, int width, int height, bool fullScene) {
    const auto start = std::chrono::steady_clock::now();
    Impl& r = *impl_;
    stats_ = {};
    // Has to come before the uploads, which hand out pointers into the same map.
    r.ForgetDeadMeshes();
    r.frontEnd.Build(world, width, height, r.list);
    stats_.batchedRenderers = r.list.batchedRenderers;
    r.UploadFrame();
    // Covers building the lists and sending separate meshes, but not the batch. submitMilliseconds
    // counts from the same start, so it includes this time; both are CPU time, as nothing waits
    // for the GPU.
    stats_.prepareMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    r.UploadBatch();

    // Set anew each frame because Upscale and UiPass turn depth testing and culling off and leave
    // them off.
    glEnable(GL_DEPTH_TEST);
    // Equal depths must pass: in software mode CameraPass lays down the depths first, and the lit
    // pass then draws the same surfaces at the same depths. GL_LESS would reject them all.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The world is left-handed (+x right, +y up, +z forward), so a front face
    // shows its corners clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    // The frame goes where the caller bound it (the window, or a screenshot's
    // target); a reduced scene first into its own target.
    GLint target = 0;
    // Read before any pass binds a framebuffer of its own.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    const GLuint sceneTarget = r.BindSceneTarget(width, height, fullScene, scenePixelLimit_, stats_);
    // Before the cameras, since their lit pass samples the map.
    r.ShadowPass(stats_);
    // Framebuffer and viewport are set again because a redrawn shadow map changes both.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
    glViewport(0, 0, stats_.sceneWidth, stats_.sceneHeight);
    // With no camera the loop below clears nothing, so the previous contents would show without
    // this.
    if (r.list.cameras.empty()) {
        glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Cameras get the frame's size, not the reduced one, so the projection does not depend on how
    // the reduced sides were rounded.
    for (const CameraDraw& pass : r.list.cameras) r.CameraPass(pass, width, height, stats_);
    if (r.lastReduced) r.Upscale(static_cast<GLuint>(target), width, height, stats_);
    // After the upscale, so the UI is drawn at full resolution over the scene. The caller's
    // framebuffer is bound by now, either by Upscale or because the scene went straight into it.
    r.UiPass(width, height, stats_);
    glBindVertexArray(0);
    stats_.submitMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Adds one entry per item, in order, so that one index serves both lists in Submit. Items sharing
// a mesh share its buffers, and the second finds them up to date.
void GlRenderer::Impl::UploadFrame() {
    itemMeshes.clear();
    for (const DrawItem& item : list.items) itemMeshes.push_back(&Upload(item.mesh));
}

void GlRenderer::Impl::UploadBatch() {
    // An empty batch leaves the buffers and the remembered revision alone; if the same revision
    // comes back, it need not be sent again.
    if (list.batchIndices.empty() || list.batchRevision == batchUploaded) return;
    batchUploaded = list.batchRevision;
    // The index upload below goes to the buffer held by the bound vertex array. The vertex buffer
    // binding is not part of that array, so it is bound separately.
    glBindVertexArray(batchVao);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.batch.size() * sizeof(DrawVertex)), list.batch.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.batchIndices.size() * sizeof(uint32_t)),
                 list.batchIndices.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
}

// Binds where the 3-D scene goes this frame and returns it: the reduced
// target, or the caller's framebuffer.
GLuint GlRenderer::Impl::BindSceneTarget(int width, int height, bool fullScene, int limit, RenderStats& stats) {
    // Asked first, because SceneTarget may bind its own framebuffer or, on failure, leave 0 bound.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    int sceneWidth = width, sceneHeight = height;
    // fullScene passes a limit of 0, which SceneSize takes as none.
    SceneSize(width, height, fullScene ? 0 : limit, sceneWidth, sceneHeight);
    // The target is set up only when the size really differs. If that fails, the scene falls back
    // to the full frame below.
    const bool reduced = (sceneWidth != width || sceneHeight != height) && SceneTarget(sceneWidth, sceneHeight);
    if (!reduced) {
        sceneWidth = width;
        sceneHeight = height;
    }
    const GLuint sceneTarget = reduced ? sceneFbo : static_cast<GLuint>(target);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
    stats.sceneWidth = sceneWidth;
    stats.sceneHeight = sceneHeight;
    // Render reads this to decide on the upscale, and ReadDepth to find the scene's depth.
    lastReduced = reduced;
    return sceneTarget;
}

// The shadow map is drawn again only when something in it may have changed:
// the light's view, a caster's place or mesh, the batch.
void GlRenderer::Impl::ShadowPass(RenderStats& stats) {
    // The upload count is the salt, so sending any mesh again changes the key.
    const uint64_t key = FrameBuilder::ShadowKey(list, uploads);
    // Key 0, no shadow, leaves shadowKey as it was: the map is untouched, so it still serves if
    // the same shadow returns.
    if (key == 0 || key == shadowKey) return;
    shadowKey = key;
    stats.shadowMapDrawn = true;
    // After the key check, since a resize discards the map and it has to be redrawn at once.
    ShadowStorage(list.lighting.shadowWidth, list.lighting.shadowHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowWidth, shadowHeight);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depth);
    glUniformMatrix4fv(Uniform(depth, "uViewProj"), 1, GL_FALSE, glm::value_ptr(list.lighting.lightViewProj));
    glCullFace(GL_FRONT);  // back faces into the map: less acne on lit faces
    Submit(depth, false, list.shadow.items, list.shadow.batch, stats);
    // The camera passes expect back faces to be culled.
    glCullFace(GL_BACK);
}

void GlRenderer::Impl::CameraPass(const CameraDraw& pass, int width, int height, RenderStats& stats) {
    const Camera& camera = *pass.camera;
    // Other clear modes keep the colour an earlier camera drew and clear just the depth, so this
    // camera draws on top. Alpha is set to 1 whatever the background's own alpha.
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (software) {
        // Depth first, so the lit pass shades each pixel once, not once for
        // every surface drawn over it (more than twice at the default view):
        // on the CPU the shading is the cost. The same depths and the same
        // order (a tie goes to the last drawn) keep the picture as it was.
        glUseProgram(depth);
        const glm::mat4 viewProj = ViewProjection(camera, width, height);
        glUniformMatrix4fv(Uniform(depth, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        // Colour writes are off for the depth pass and come back before the lit one. Both passes
        // go through Submit, so the statistics count them twice: 10 items and 3 batch ranges make
        // 26 draw calls.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        Submit(depth, false, pass.draws.items, pass.draws.batch, stats);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The depths are already final, so the lit pass just tests against them.
        glDepthMask(GL_FALSE);
    }
    glUseProgram(lit);
    LitUniforms(camera, width, height);
    Submit(lit, true, pass.draws.items, pass.draws.batch, stats);
    // glClear obeys the depth mask, so leaving it off would stop the next camera's or shadow map's
    // depth clear from working.
    glDepthMask(GL_TRUE);
}

// Fills in what all draws of one camera share. glUniform calls go to the program in use, so lit
// must be current. The projection comes from the same call and arguments as in the depth pass,
// which the equal-depth test depends on.
void GlRenderer::Impl::LitUniforms(const Camera& camera, int width, int height) {
    const FrameLighting& l = list.lighting;
    const glm::mat4 viewProj = ViewProjection(camera, width, height);
    glUniformMatrix4fv(Uniform(lit, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(Uniform(lit, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(l.lightViewProj));
    glUniform3fv(Uniform(lit, "uLightDir"), 1, glm::value_ptr(l.toLight));
    glUniform3fv(Uniform(lit, "uLightColor"), 1, glm::value_ptr(l.lightColor));
    glUniform3fv(Uniform(lit, "uAmbient"), 1, glm::value_ptr(l.ambient));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    glUniform1i(Uniform(lit, "uShadowMap"), 0);
    // The enum's numbers go to the shader as they are, so renumbering the enum means changing the
    // shader too.
    glUniform1i(Uniform(lit, "uShadowMode"), static_cast<int>(l.shadows));
    glUniform1f(Uniform(lit, "uShadowStrength"), l.shadowStrength);
    // One texel in texture coordinates, taken from the map's actual storage: 1024 texels give
    // 1/1024. It must follow the storage, as the map's size varies.
    glUniform2f(Uniform(lit, "uShadowTexel"), 1.0f / static_cast<float>(shadowWidth),
                1.0f / static_cast<float>(shadowHeight));
    const Color& bg = camera.backgroundColor;
    glUniform3f(Uniform(lit, "uFogColor"), bg.r, bg.g, bg.b);
    // With a far plane of 100, fog starts at 35 and ends at 100, in the camera's background
    // colour.
    glUniform1f(Uniform(lit, "uFogStart"), camera.farClipPlane * 0.35f);
    glUniform1f(Uniform(lit, "uFogEnd"), camera.farClipPlane);
    const glm::vec3 eye = camera.transform().Position();
    glUniform3fv(Uniform(lit, "uCameraPos"), 1, glm::value_ptr(eye));
    glUniform3fv(Uniform(lit, "uLampPos"), 1, glm::value_ptr(l.lampPosition));
    glUniform3fv(Uniform(lit, "uLampColor"), 1, glm::value_ptr(l.lampColor));
    glUniform1f(Uniform(lit, "uLampRange"), l.lampRange);
}

// The pass's separate items, each with its material, then its batch ranges.
void GlRenderer::Impl::Submit(GLuint program, bool lit, std::span<const int> items, std::span<const BatchRange> batch,
                              RenderStats& stats) {
    // The caller has already made program current and set its view projection. Here lit is the
    // parameter, which hides the member of that name; when it is false, the model matrix is the
    // one uniform set.
    const GLint uModel = Uniform(program, "uModel");
    const GLint uNormalMat = lit ? Uniform(program, "uNormalMat") : -1;
    const GLint uColor = lit ? Uniform(program, "uColor") : -1;
    const GLint uUpColor = lit ? Uniform(program, "uUpColor") : -1;
    const GLint uUseUp = lit ? Uniform(program, "uUseUp") : -1;
    const GLint uEmission = lit ? Uniform(program, "uEmission") : -1;
    const GLint uRim = lit ? Uniform(program, "uRim") : -1;
    for (int index : items) {
        const DrawItem& item = list.items[static_cast<size_t>(index)];
        const GpuMesh& gpu = *itemMeshes[static_cast<size_t>(index)];
        glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(item.model));
        if (lit) {
            // The inverse transpose keeps normals at right angles to the surface under uneven
            // scaling: a model stretched by 2 along x has its normals scaled by 0.5 along x.
            const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix3fv(uNormalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
            // Read from the renderer at draw time, so the world's renderers must stay in place
            // until Render returns.
            const Material& mat = item.renderer->material;
            glUniform4fv(uColor, 1, glm::value_ptr(ToVec(mat.color)));
            glUniform4fv(uUpColor, 1, glm::value_ptr(ToVec(mat.GetColor("_UpColor"))));
            glUniform1f(uUseUp, mat.HasColor("_UpColor") ? 1.0f : 0.0f);
            const Color e = mat.GetColor("_Emission");
            glUniform3f(uEmission, e.r, e.g, e.b);
            const Color rim = mat.GetColor("_RimColor");
            glUniform3f(uRim, rim.r, rim.g, rim.b);
        }
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += gpu.indexCount / 3;
    }
    if (batch.empty()) return;
    // The batch is in world space, with its colours and normals final.
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(identity));
    // Uniforms keep their values between draws, so without these resets the batch would take the
    // colour, emission and rim of the last separate item.
    if (lit) {
        const glm::mat3 id3(1.0f);
        glUniformMatrix3fv(uNormalMat, 1, GL_FALSE, glm::value_ptr(id3));
        glUniform4f(uColor, 1, 1, 1, 1);
        glUniform1f(uUseUp, 0.0f);
        glUniform3f(uEmission, 0, 0, 0);
        glUniform3f(uRim, 0, 0, 0);
    }
    glBindVertexArray(batchVao);
    for (const BatchRange& range : batch) {
        // The last argument is a byte offset into the index buffer: a range starting at index 300
        // begins at byte 1200.
        glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(range.first) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += range.count / 3;
    }
}

// Stretches the scene's colour over the caller's framebuffer and leaves that framebuffer and the
// full viewport set for UiPass.
void GlRenderer::Impl::Upscale(GLuint target, int width, int height, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    // Neither old depths in the caller's framebuffer nor the triangle's winding may hide the copy.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(upscale);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColour);
    glUniform1i(Uniform(upscale, "uScene"), 0);
    glBindVertexArray(emptyVao);
    // One triangle from three vertices without attributes; the vertex shader has just the vertex
    // number to place them by.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

void GlRenderer::Impl::UiPass(int width, int height, RenderStats& stats) {
    if (uiBatches.empty()) return;
    // Without a depth test, submission order decides: later batches blend over earlier ones.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    glUseProgram(ui);
    glUniform2f(Uniform(ui, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(Uniform(ui, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // The frame's UI in one buffer, sent again only when it differs from
    // what the buffer holds (most frames of an idle screen do not).
    uiFrame.clear();
    for (const UiDrawBatch& b : uiBatches) uiFrame.insert(uiFrame.end(), b.vertices.begin(), b.vertices.end());
    // The size is compared first so that memcmp does not read past the shorter buffer. A
    // difference in bytes that does not show on screen costs no more than another upload.
    if (uiFrame.size() != uiSent.size() ||
        std::memcmp(uiFrame.data(), uiSent.data(), uiFrame.size() * sizeof(UiVertex)) != 0) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiFrame.size() * sizeof(UiVertex)), uiFrame.data(),
                     GL_STREAM_DRAW);
        // uiSent now matches the GL buffer, and uiFrame takes over the old storage for the next
        // frame.
        uiSent.swap(uiFrame);
    }
    // Batches lie end to end in the buffer: with 6, 12 and 3 vertices they start at 0, 6 and 18.
    // The order must be the one used to fill uiFrame.
    GLint first = 0;
    for (const UiDrawBatch& b : uiBatches) {
        Texture(static_cast<const UiTexture*>(b.texture));
        glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(b.vertices.size()));
        first += static_cast<GLint>(b.vertices.size());
        ++stats.drawCalls;
    }
    uiBatches.clear();
    glDisable(GL_BLEND);
}

// Gives callers the same matrix the passes draw with.
glm::mat4 GlRenderer::ViewProjection(const Camera& camera, int width, int height) {
    return FrameBuilder::ViewProjection(camera, width, height);
}

// Returns depths from 0, near, to 1, far, with the top row first and one value per frame pixel,
// even when the scene was drawn smaller. On GL ES the result is empty.
std::vector<float> GlRenderer::ReadDepth(int width, int height) const {
    const Impl& r = *impl_;
    if (!r.desktop) {
        // GL ES reads back colour only; nothing the game draws needs depth.
        Log::Warning("render", "the depth buffer cannot be read back on GL ES");
        return {};
    }
    std::vector<float> depth(static_cast<size_t>(width) * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (r.lastReduced && r.sceneFbo) {
        // The frame's own depth buffer holds nothing of the scene.
        const int sw = r.sceneTargetWidth, sh = r.sceneTargetHeight;
        std::vector<float> scene(static_cast<size_t>(sw) * static_cast<size_t>(sh));
        GLint read = 0;
        // The caller's read framebuffer is put back afterwards, so a following ReadPixels still
        // reads the frame.
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.sceneFbo);
        glReadPixels(0, 0, sw, sh, GL_DEPTH_COMPONENT, GL_FLOAT, scene.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
        for (int y = 0; y < height; ++y) {
            // Picks the scene row under the pixel's centre. From 960 rows to 1920, row 3 gives 3.5
            // / 2 = 1.75, so row 1. The min guards the last row against rounding up; columns work
            // the same way.
            const size_t sy = static_cast<size_t>(std::min(sh - 1, static_cast<int>((y + 0.5) * sh / height)));
            for (int x = 0; x < width; ++x) {
                const size_t sx = static_cast<size_t>(std::min(sw - 1, static_cast<int>((x + 0.5) * sw / width)));
                depth[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    scene[sy * static_cast<size_t>(sw) + sx];
            }
        }
    } else {
        // Reads whichever framebuffer the caller has bound for reading. The UI leaves no trace
        // there, as GL writes no depth while the depth test is off.
        glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    }
    // Turns GL's bottom-first rows over by swapping from both ends inwards. With 5 rows, 0 swaps
    // with 4 and 1 with 3, and the middle one stays.
    const size_t row = static_cast<size_t>(width);
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(depth.begin() + static_cast<std::ptrdiff_t>(y * row),
                         depth.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         depth.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return depth;
}

// Returns four bytes per pixel, RGBA, top row first, from the framebuffer bound for reading, so
// the caller must have the rendered one bound.
std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return pixels;
}

}  // namespace engine
