#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Checksum.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PointLight.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Desktop GL 3.3 core; the bodies also compile as GLSL ES 3.00 with the
// other header, so a phone build only swaps this line.
constexpr const char* kHeader = "#version 330 core\n";

// The lamp, the rim and the fog at a world point with normal `n`, for both
// stages of the lit shader: worked out per vertex on a software renderer,
// per fragment elsewhere.
constexpr const char* kLitShading = R"(
uniform vec3 uCameraPos;
uniform vec3 uLampPos;
uniform vec3 uLampColor;
uniform float uLampRange;
uniform float uFogStart;
uniform float uFogEnd;
vec3 Lamp(vec3 n, vec3 world) {
    vec3 toLamp = uLampPos - world;
    float lampFade = clamp(1.0 - length(toLamp) / max(uLampRange, 0.001), 0.0, 1.0);
    return uLampColor * lampFade * lampFade * (0.35 + 0.65 * max(dot(n, normalize(toLamp)), 0.0));
}
float Rim(vec3 n, vec3 world) { return pow(1.0 - max(dot(n, normalize(uCameraPos - world)), 0.0), 3.0); }
float Fog(vec3 world) {
    return clamp((length(world - uCameraPos) - uFogStart) / max(uFogEnd - uFogStart, 0.001), 0.0, 0.85);
}
)";

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLightPos;
out vec3 vWorld;
#if PER_VERTEX
// The lamp, the rim and the fog change slowly across the blocky models'
// faces: on a software renderer they are worked out per vertex.
out vec3 vLamp;
out float vRim;
out float vFog;
#endif
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    vLightPos = uLightViewProj * world;
    gl_Position = uViewProj * world;
#if PER_VERTEX
    vec3 n = normalize(vNormal);
    vLamp = Lamp(n, vWorld);
    vRim = Rim(n, vWorld);
    vFog = Fog(vWorld);
#endif
}
)";

constexpr const char* kLitFragment = R"(
precision highp float;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLightPos;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec4 uUpColor;
uniform float uUseUp;
uniform vec3 uEmission;
uniform vec3 uRim;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform int uShadowMode;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uFogColor;
#if PER_VERTEX
in vec3 vLamp;
in float vRim;
in float vFog;
#endif
out vec4 fragColor;

float Shadow(vec3 n) {
    if (uShadowMode == 0) return 1.0;
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = max(0.004 * (1.0 - dot(n, uLightDir)), 0.0008);
    if (uShadowMode == 1 || SHADOW_TAPS < 4) return texture(uShadowMap, vec3(p.xy, p.z - bias));
    // Four filtered taps (each already a 2 x 2 comparison) for soft edges.
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 offset = vec2(i % 2 == 0 ? -0.75 : 0.75, i < 2 ? -0.75 : 0.75) * uShadowTexel;
        sum += texture(uShadowMap, vec3(p.xy + offset, p.z - bias));
    }
    return sum * 0.25;
}

void main() {
    vec3 n = normalize(vNormal);
    vec4 base = vColor * uColor;
    // Only the untouched surface (world height 0) takes the up colour; a
    // dug floor is the top of its own layer, a shade lighter than its sides,
    // so the strata read on the floors as on the walls.
    if (uUseUp > 0.5 && n.y > 0.5) {
        base.rgb = vWorld.y > -0.02 ? uUpColor.rgb * vColor.rgb : min(base.rgb * 1.18, vec3(1.0));
    }
    float ndl = max(dot(n, uLightDir), 0.0);
    float lit = mix(1.0, Shadow(n), uShadowStrength);
    // Sky from above, warm ground bounce from below.
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
#if PER_VERTEX
    vec3 color = base.rgb * (ambient + uLightColor * ndl * lit + vLamp) + uEmission + uRim * vRim;
    fragColor = vec4(mix(color, uFogColor, vFog), base.a);
#else
    vec3 color = base.rgb * (ambient + uLightColor * ndl * lit + Lamp(n, vWorld)) + uEmission;
    // A rim light along the silhouette, for the models that ask for one.
    color += uRim * Rim(n, vWorld);
    fragColor = vec4(mix(color, uFogColor, Fog(vWorld)), base.a);
#endif
}
)";

constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

constexpr const char* kDepthFragment = R"(
precision highp float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// A reduced scene scaled up over the whole frame: one triangle past the
// corners, no buffers.
constexpr const char* kUpscaleVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 2.0 : 0.0, gl_VertexID == 2 ? 2.0 : 0.0);
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kUpscaleFragment = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

constexpr int kShadowSize = 1024;
constexpr size_t kBatchMaxIndices = 3000;

GLuint Compile(GLenum type, const char* body, const char* defines) {
    GLuint shader = glCreateShader(type);
    const char* sources[3] = {kHeader, defines, body};
    glShaderSource(shader, 3, sources, nullptr);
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

GLuint Link(const char* vertex, const char* fragment, const char* defines = "") {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines), fs = Compile(GL_FRAGMENT_SHADER, fragment, defines);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("render", "shader does not link: {}", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
};

struct GpuMesh {
    std::weak_ptr<Mesh> source;
    uint64_t revision = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    glm::vec3 boundsMin{0}, boundsMax{0};
};

// Vertices [first, first + count) of the batch, all of one object layer.
struct BatchRun {
    int layer;
    GLint first;
    GLsizei count;
};

struct DrawItem {
    MeshRenderer* renderer;
    Mesh* mesh;
    glm::mat4 model;
    bool batched;
};

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

void SetupVertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
}

}  // namespace

struct GlRenderer::Impl {
    GLuint lit = 0, depth = 0, ui = 0, upscale = 0;
    // A software renderer shades every pixel on the CPU: there a soft
    // shadow is one filtered tap (a 2 x 2 comparison) instead of four, a
    // quarter of the frame's cost with twenty diggers at 540 x 960, and the
    // lamp, rim and fog are worked out per vertex (a sixth of what was left).
    // Chosen when the shader is built: a branch on a uniform still costs both sides.
    bool software = false;
    GLuint shadowFbo = 0, shadowTex = 0;
    // The reduced scene's target; its size follows the frame's.
    GLuint sceneFbo = 0, sceneColour = 0, sceneDepth = 0, emptyVao = 0;
    int sceneTargetWidth = 0, sceneTargetHeight = 0;
    // Whether the last frame's scene went through the target (at the target's size).
    bool lastReduced = false;
    GLuint batchVao = 0, batchVbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const void*, std::pair<GLuint, uint64_t>> textures;
    std::vector<Vertex> batch;
    std::vector<BatchRun> batchRuns;
    std::vector<Vertex> scratch;
    std::vector<UiDrawBatch> uiBatches;
    std::vector<DrawItem> items;
    // Meshes (re)uploaded so far: part of the shadow map's key, so a mesh
    // replaced at the same address never passes for the old one.
    uint64_t uploads = 0;
    // What the shadow map holds was drawn from this; 0: nothing yet.
    uint64_t shadowKey = 0;

    GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

    // False (and nothing kept) when the driver refuses the target.
    bool SceneTarget(int width, int height) {
        if (sceneFbo && sceneTargetWidth == width && sceneTargetHeight == height) return true;
        if (!sceneFbo) {
            glGenFramebuffers(1, &sceneFbo);
            glGenTextures(1, &sceneColour);
            glGenRenderbuffers(1, &sceneDepth);
        }
        glBindTexture(GL_TEXTURE_2D, sceneColour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("render", "the reduced scene's target is incomplete; the scene is drawn at full size");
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

    GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh) {
        GpuMesh& gpu = meshes[mesh.get()];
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
        const bool hasNormals = mesh->normals.size() == mesh->vertices.size();
        const bool hasColors = mesh->colors.size() == mesh->vertices.size();
        gpu.boundsMin = glm::vec3(std::numeric_limits<float>::max());
        gpu.boundsMax = glm::vec3(std::numeric_limits<float>::lowest());
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            const glm::vec3& p = mesh->vertices[i];
            gpu.boundsMin = glm::min(gpu.boundsMin, p);
            gpu.boundsMax = glm::max(gpu.boundsMax, p);
            scratch.push_back({p, hasNormals ? mesh->normals[i] : glm::vec3(0, 1, 0),
                               hasColors ? ToVec(mesh->colors[i]) : glm::vec4(1.0f)});
        }
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(Vertex)), scratch.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        SetupVertexLayout();
        gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
        return gpu;
    }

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
        if (entry.second != tex->revision) {
            entry.second = tex->revision;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         tex->rgba.data());
        }
        return entry.first;
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() = default;  // GL objects go with the context

bool GlRenderer::SoftwareGl() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("SwiftShader") != std::string::npos || renderer.find("Software") != std::string::npos;
}

bool GlRenderer::Initialize() {
    Impl& r = *impl_;
    r.software = SoftwareGl();
    if (r.software) {
        scenePixelLimit_ = kSoftwareScenePixels;
        Log::Info("render", "software GL: the 3-D scene is shaded at most at {} pixels and scaled up", scenePixelLimit_);
    }
    const std::string litPrelude = std::string(r.software ? "#define SHADOW_TAPS 1\n#define PER_VERTEX 1\n"
                                                          : "#define SHADOW_TAPS 4\n#define PER_VERTEX 0\n") +
                                   kLitShading;
    r.lit = Link(kLitVertex, kLitFragment, litPrelude.c_str());
    r.depth = Link(kDepthVertex, kDepthFragment);
    r.ui = Link(kUiVertex, kUiFragment);
    r.upscale = Link(kUpscaleVertex, kUpscaleFragment);
    if (!r.lit || !r.depth || !r.ui || !r.upscale) return false;
    glGenVertexArrays(1, &r.emptyVao);

    glGenTextures(1, &r.shadowTex);
    glBindTexture(GL_TEXTURE_2D, r.shadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &r.shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, r.shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, r.shadowTex, 0);
    glDrawBuffers(0, nullptr);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Log::Warning("render", "shadow map framebuffer incomplete; shadows off");

    glGenVertexArrays(1, &r.batchVao);
    glGenBuffers(1, &r.batchVbo);
    glBindVertexArray(r.batchVao);
    glBindBuffer(GL_ARRAY_BUFFER, r.batchVbo);
    SetupVertexLayout();

    glGenVertexArrays(1, &r.uiVao);
    glGenBuffers(1, &r.uiVbo);
    glBindVertexArray(r.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, r.uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);
    return true;
}

void GlRenderer::SubmitUi(const UiTexture* texture, std::vector<UiVertex> vertices) {
    if (!texture || vertices.empty()) return;
    impl_->uiBatches.push_back({texture, std::move(vertices)});
}

void GlRenderer::SceneSize(int width, int height, int limit, int& sceneWidth, int& sceneHeight) {
    sceneWidth = width;
    sceneHeight = height;
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    if (limit <= 0 || width <= 0 || height <= 0 || pixels <= limit) return;
    const double scale = std::sqrt(static_cast<double>(limit) / pixels);
    // Nudged so that an exact half (1080 x 1920 to 540 x 960) is not lost to rounding.
    sceneWidth = std::max(1, static_cast<int>(std::floor(width * scale + 1e-6)));
    sceneHeight = std::max(1, static_cast<int>(std::floor(height * scale + 1e-6)));
    // A side held at one pixel leaves the other the whole limit.
    if (sceneHeight == 1) sceneWidth = std::min(width, limit);
    if (sceneWidth == 1) sceneHeight = std::min(height, limit);
}

bool GlRenderer::SceneReduced() const { return impl_->lastReduced; }

void GlRenderer::Render(World& world, int width, int height, bool fullScene) {
    const auto start = std::chrono::steady_clock::now();
    Impl& r = *impl_;
    stats_ = {};
    r.ForgetDeadMeshes();

    std::vector<Camera*> cameras;
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->Enabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // What no enabled camera draws is left out altogether, so a room that
    // only a disabled camera sees neither costs a draw nor widens the
    // shadow map.
    uint32_t drawnLayers = 0;
    for (const Camera* c : cameras) drawnLayers |= c->cullingMask;
    if (cameras.empty()) drawnLayers = 0xFFFFFFFFu;

    // Everything drawable this frame, with world matrices.
    r.items.clear();
    r.batchRuns.clear();
    glm::vec3 sceneMin(std::numeric_limits<float>::max()), sceneMax(std::numeric_limits<float>::lowest());
    for (MeshRenderer* mr : world.FindObjectsOfType<MeshRenderer>()) {
        if (!mr->Enabled()) continue;
        const int layer = mr->gameObject().Layer();
        if (layer < 0 || layer > 31 || (drawnLayers & (1u << layer)) == 0) continue;
        MeshFilter* filter = mr->gameObject().GetComponent<MeshFilter>();
        if (!filter || !filter->GetMesh() || filter->GetMesh()->indices.empty()) continue;
        const std::shared_ptr<Mesh>& mesh = filter->GetMesh();
        const glm::mat4 model = mr->transform().LocalToWorld();
        // Small coloured models (diggers, effects) are batched; big static
        // ones (scenery) keep their uploaded buffers and draw on their own.
        // A glow ("_Emission") is a value of its own renderer, so glowing
        // models draw on their own too.
        const bool batched = mesh->colors.size() == mesh->vertices.size() && !mr->material.HasColor("_UpColor") &&
                             !mr->material.HasColor("_Emission") && mesh->indices.size() <= kBatchMaxIndices;
        if (!batched) {
            // Batched models widen the bounds as they are flattened below.
            GpuMesh& gpu = r.Upload(mesh);
            for (int i = 0; i < 8; ++i) {
                const glm::vec3 corner((i & 1) ? gpu.boundsMax.x : gpu.boundsMin.x,
                                       (i & 2) ? gpu.boundsMax.y : gpu.boundsMin.y,
                                       (i & 4) ? gpu.boundsMax.z : gpu.boundsMin.z);
                const glm::vec3 w = glm::vec3(model * glm::vec4(corner, 1.0f));
                sceneMin = glm::min(sceneMin, w);
                sceneMax = glm::max(sceneMax, w);
            }
        }
        r.items.push_back({mr, mesh.get(), model, batched});
    }

    // The procedural models, flattened into one world-space batch.
    r.batch.clear();
    for (const DrawItem& item : r.items) {
        if (!item.batched) continue;
        ++stats_.batchedRenderers;
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
        const glm::vec4 tint = ToVec(item.renderer->material.color);
        const Mesh& m = *item.mesh;
        // Consecutive models of one layer share a run; a camera draws the
        // runs of its layers.
        const int layer = item.renderer->gameObject().Layer();
        if (r.batchRuns.empty() || r.batchRuns.back().layer != layer)
            r.batchRuns.push_back({layer, static_cast<GLint>(r.batch.size()), 0});
        const size_t before = r.batch.size();
        for (uint32_t index : m.indices) {
            if (index >= m.vertices.size()) continue;
            const glm::vec3 world = glm::vec3(item.model * glm::vec4(m.vertices[index], 1.0f));
            sceneMin = glm::min(sceneMin, world);
            sceneMax = glm::max(sceneMax, world);
            r.batch.push_back({world,
                               glm::normalize(normalMat * (index < m.normals.size() ? m.normals[index] : glm::vec3(0, 1, 0))),
                               ToVec(m.colors[index]) * tint});
        }
        r.batchRuns.back().count += static_cast<GLsizei>(r.batch.size() - before);
    }
    stats_.prepareMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!r.batch.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, r.batchVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.batch.size() * sizeof(Vertex)), r.batch.data(),
                     GL_STREAM_DRAW);
    }

    Light* light = world.FindObjectOfType<Light>();
    PointLight* lamp = world.FindObjectOfType<PointLight>();
    const glm::vec3 toLight = light ? -glm::normalize(light->transform().Forward()) : glm::normalize(glm::vec3(0.4f, 1, 0.3f));
    const LightShadows shadowMode = light ? light->shadows : LightShadows::None;

    // The shadow map covers the bounds of everything drawn.
    glm::mat4 lightViewProj(1.0f);
    if (!r.items.empty()) {
        const glm::vec3 center = (sceneMin + sceneMax) * 0.5f;
        const float radius = std::max(0.5f * glm::length(sceneMax - sceneMin), 1.0f);
        const glm::vec3 up = std::abs(toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::mat4 view = glm::lookAtLH(center + toLight * radius * 2.0f, center, up);
        const glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f);
        lightViewProj = proj * view;
    }

    // `camera` limits the separate draws to its culling layers; the shadow
    // pass (no camera) takes every caster.
    auto drawItems = [&](GLuint program, bool lit, const Camera* camera) {
        const GLint uModel = r.Uniform(program, "uModel");
        const GLint uNormalMat = lit ? r.Uniform(program, "uNormalMat") : -1;
        const GLint uColor = lit ? r.Uniform(program, "uColor") : -1;
        const GLint uUpColor = lit ? r.Uniform(program, "uUpColor") : -1;
        const GLint uUseUp = lit ? r.Uniform(program, "uUseUp") : -1;
        const GLint uEmission = lit ? r.Uniform(program, "uEmission") : -1;
        const GLint uRim = lit ? r.Uniform(program, "uRim") : -1;
        for (const DrawItem& item : r.items) {
            if (item.batched) continue;
            if (!lit && !item.renderer->castShadows) continue;
            if (camera && !camera->DrawsLayer(item.renderer->gameObject().Layer())) continue;
            GpuMesh& gpu = r.meshes[item.mesh];
            glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(item.model));
            if (lit) {
                const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
                glUniformMatrix3fv(uNormalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
                const Material& mat = item.renderer->material;
                glUniform4fv(uColor, 1, glm::value_ptr(ToVec(mat.color)));
                const bool up = mat.HasColor("_UpColor");
                glUniform4fv(uUpColor, 1, glm::value_ptr(ToVec(mat.GetColor("_UpColor"))));
                glUniform1f(uUseUp, up ? 1.0f : 0.0f);
                const Color e = mat.GetColor("_Emission");
                glUniform3f(uEmission, e.r, e.g, e.b);
                const Color rim = mat.GetColor("_RimColor");
                glUniform3f(uRim, rim.r, rim.g, rim.b);
            }
            glBindVertexArray(gpu.vao);
            glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats_.drawCalls;
            stats_.triangles += gpu.indexCount / 3;
        }
        if (!r.batch.empty()) {
            const glm::mat4 identity(1.0f);
            glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(identity));
            if (lit) {
                const glm::mat3 id3(1.0f);
                glUniformMatrix3fv(uNormalMat, 1, GL_FALSE, glm::value_ptr(id3));
                glUniform4f(uColor, 1, 1, 1, 1);
                glUniform1f(uUseUp, 0.0f);
                glUniform3f(uEmission, 0, 0, 0);
                glUniform3f(uRim, 0, 0, 0);
            }
            glBindVertexArray(r.batchVao);
            // Runs next to each other that the camera draws go in one call.
            GLint first = 0;
            GLsizei count = 0;
            auto flush = [&] {
                if (count == 0) return;
                glDrawArrays(GL_TRIANGLES, first, count);
                ++stats_.drawCalls;
                stats_.triangles += static_cast<int>(count / 3);
                count = 0;
            };
            for (const BatchRun& run : r.batchRuns) {
                if (camera && !camera->DrawsLayer(run.layer)) {
                    flush();
                    continue;
                }
                if (count == 0) first = run.first;
                count += run.count;
            }
            flush();
        }
    };

    glEnable(GL_DEPTH_TEST);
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
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    int sceneWidth = width, sceneHeight = height;
    SceneSize(width, height, fullScene ? 0 : scenePixelLimit_, sceneWidth, sceneHeight);
    const bool reduced = (sceneWidth != width || sceneHeight != height) && r.SceneTarget(sceneWidth, sceneHeight);
    if (!reduced) {
        sceneWidth = width;
        sceneHeight = height;
    }
    const GLuint sceneTarget = reduced ? r.sceneFbo : static_cast<GLuint>(target);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
    stats_.sceneWidth = sceneWidth;
    stats_.sceneHeight = sceneHeight;
    r.lastReduced = reduced;
    // The shadow map is drawn again only when something in it may have
    // changed: the light's view, a caster's place or mesh, the batch.
    uint64_t shadowKey = 0;
    if (shadowMode != LightShadows::None && !r.items.empty()) {
        uint64_t key = 0;
        const auto mix = [&key](const void* data, size_t size) { key = Checksum(key, data, size); };
        mix(&lightViewProj, sizeof lightViewProj);
        mix(&shadowMode, sizeof shadowMode);
        mix(&r.uploads, sizeof r.uploads);
        for (const DrawItem& item : r.items) {
            if (item.batched || !item.renderer->castShadows) continue;
            const uint64_t revision = r.meshes[item.mesh].revision;
            mix(&item.mesh, sizeof item.mesh);
            mix(&revision, sizeof revision);
            mix(&item.model, sizeof item.model);
        }
        if (!r.batch.empty()) mix(r.batch.data(), r.batch.size() * sizeof(Vertex));
        shadowKey = key == 0 ? 1 : key;
    }
    if (shadowKey != 0 && shadowKey != r.shadowKey) {
        r.shadowKey = shadowKey;
        stats_.shadowMapDrawn = true;
        glBindFramebuffer(GL_FRAMEBUFFER, r.shadowFbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(r.depth);
        glUniformMatrix4fv(r.Uniform(r.depth, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glCullFace(GL_FRONT);  // back faces into the map: less acne on lit faces
        drawItems(r.depth, false, nullptr);
        glCullFace(GL_BACK);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
    }

    glViewport(0, 0, sceneWidth, sceneHeight);
    if (cameras.empty()) {
        glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* camera : cameras) {
        if (camera->clearFlags == CameraClearFlags::SolidColor) {
            const Color& bg = camera->backgroundColor;
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        const glm::vec3 eye = camera->transform().Position();
        const glm::mat4 viewProj = ViewProjection(*camera, width, height);

        glUseProgram(r.lit);
        glUniformMatrix4fv(r.Uniform(r.lit, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(r.Uniform(r.lit, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glUniform3fv(r.Uniform(r.lit, "uLightDir"), 1, glm::value_ptr(toLight));
        const Color lc = light ? light->color : Color{1, 1, 1, 1};
        const float li = light ? light->intensity : 1.0f;
        glUniform3f(r.Uniform(r.lit, "uLightColor"), lc.r * li, lc.g * li, lc.b * li);
        const Color amb = light ? light->ambient : Color{0.5f, 0.5f, 0.5f, 1};
        glUniform3f(r.Uniform(r.lit, "uAmbient"), amb.r, amb.g, amb.b);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, r.shadowTex);
        glUniform1i(r.Uniform(r.lit, "uShadowMap"), 0);
        glUniform1i(r.Uniform(r.lit, "uShadowMode"), static_cast<int>(shadowMode));
        glUniform1f(r.Uniform(r.lit, "uShadowStrength"), light ? light->shadowStrength : 0.0f);
        glUniform1f(r.Uniform(r.lit, "uShadowTexel"), 1.0f / kShadowSize);
        const Color& bg = camera->backgroundColor;
        glUniform3f(r.Uniform(r.lit, "uFogColor"), bg.r, bg.g, bg.b);
        glUniform1f(r.Uniform(r.lit, "uFogStart"), camera->farClipPlane * 0.35f);
        glUniform1f(r.Uniform(r.lit, "uFogEnd"), camera->farClipPlane);
        glUniform3fv(r.Uniform(r.lit, "uCameraPos"), 1, glm::value_ptr(eye));
        const glm::vec3 lampPos = lamp ? lamp->transform().Position() : glm::vec3(0.0f);
        const float lampPower = lamp ? lamp->intensity : 0.0f;
        glUniform3fv(r.Uniform(r.lit, "uLampPos"), 1, glm::value_ptr(lampPos));
        glUniform3f(r.Uniform(r.lit, "uLampColor"), lamp ? lamp->color.r * lampPower : 0.0f,
                    lamp ? lamp->color.g * lampPower : 0.0f, lamp ? lamp->color.b * lampPower : 0.0f);
        glUniform1f(r.Uniform(r.lit, "uLampRange"), lamp ? lamp->range : 0.0f);
        drawItems(r.lit, true, camera);
    }

    if (reduced) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(r.upscale);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, r.sceneColour);
        glUniform1i(r.Uniform(r.upscale, "uScene"), 0);
        glBindVertexArray(r.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
    }

    if (!r.uiBatches.empty()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, width, height);
        glUseProgram(r.ui);
        glUniform2f(r.Uniform(r.ui, "uScreen"), static_cast<float>(width), static_cast<float>(height));
        glUniform1i(r.Uniform(r.ui, "uTexture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(r.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, r.uiVbo);
        for (const UiDrawBatch& b : r.uiBatches) {
            r.Texture(static_cast<const UiTexture*>(b.texture));
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(UiVertex)),
                         b.vertices.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.vertices.size()));
            ++stats_.drawCalls;
        }
        r.uiBatches.clear();
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    stats_.submitMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

glm::mat4 GlRenderer::ViewProjection(const Camera& camera, int width, int height) {
    const Transform& ct = camera.transform();
    const glm::vec3 eye = ct.Position();
    const glm::mat4 view = glm::lookAtLH(eye, eye + ct.Forward(), ct.Rotation() * glm::vec3(0, 1, 0));
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const glm::mat4 proj =
        glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClipPlane, camera.farClipPlane);
    return proj * view;
}

std::vector<float> GlRenderer::ReadDepth(int width, int height) const {
    std::vector<float> depth(static_cast<size_t>(width) * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const Impl& r = *impl_;
    if (r.lastReduced && r.sceneFbo) {
        // The frame's own depth buffer holds nothing of the scene.
        const int sw = r.sceneTargetWidth, sh = r.sceneTargetHeight;
        std::vector<float> scene(static_cast<size_t>(sw) * static_cast<size_t>(sh));
        GLint read = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.sceneFbo);
        glReadPixels(0, 0, sw, sh, GL_DEPTH_COMPONENT, GL_FLOAT, scene.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
        for (int y = 0; y < height; ++y) {
            const size_t sy = static_cast<size_t>(std::min(sh - 1, static_cast<int>((y + 0.5) * sh / height)));
            for (int x = 0; x < width; ++x) {
                const size_t sx = static_cast<size_t>(std::min(sw - 1, static_cast<int>((x + 0.5) * sw / width)));
                depth[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                    scene[sy * static_cast<size_t>(sw) + sx];
            }
        }
    } else {
        glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    }
    const size_t row = static_cast<size_t>(width);
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(depth.begin() + static_cast<std::ptrdiff_t>(y * row),
                         depth.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         depth.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    return depth;
}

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
