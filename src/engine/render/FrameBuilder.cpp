// Gathering, batching and pass lists of a frame.
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Checksum.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PointLight.h"
#include "engine/render/ShadowFitter.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The first condition is also a precondition of ToWorld, which reads a colour for every vertex
// without checking the index. A mesh that fails any of these tests goes to list.items instead.
bool Batched(const MeshRenderer& renderer, const Mesh& mesh) {
    // Small coloured models (diggers, effects) are batched; big static ones
    // (scenery) keep their uploaded buffers and draw on their own. A glow
    // ("_Emission") is a value of its own renderer, so glowing models draw
    // on their own too.
    return mesh.colors.size() == mesh.vertices.size() && !renderer.material.HasColor("_UpColor") &&
           !renderer.material.HasColor("_Emission") && mesh.indices.size() <= FrameBuilder::kBatchMaxIndices;
}

}  // namespace

// Refills the caller's list in place. The order matters: cameras decide which layers Gather takes,
// Gather fills the items, batch and bounds, Lighting fits the shadow map to those bounds, and
// Passes cuts the finished lists per camera. The list holds plain pointers to cameras and
// renderers, so it is good only while those objects live.
void FrameBuilder::Build(World& world, int width, int height, DrawList& list) {
    ++frame_;
    list.items.clear();
    list.batch.clear();
    list.batchIndices.clear();
    list.batchRuns.clear();
    list.batchedRenderers = 0;
    list.batchedRefreshed = 0;
    // The list still holds the inputs of its own last build here; the swap saves them for the
    // comparison after Gather. Pass the same list each frame, or the comparison and the revision
    // lose their meaning.
    previousInputs_.swap(list.batchInputs);
    list.batchInputs.clear();
    list.cameras.clear();
    // The bounds start inverted, so the first point merged sets both ends. If nothing is gathered
    // they stay that way, which is how an empty scene is told.
    list.boundsMin = glm::vec3(std::numeric_limits<float>::max());
    list.boundsMax = glm::vec3(std::numeric_limits<float>::lowest());

    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->Enabled()) list.cameras.push_back({c, {}});
    // Stable, so cameras of equal depth keep the order in which the world returned them.
    std::stable_sort(list.cameras.begin(), list.cameras.end(),
                     [](const CameraDraw& a, const CameraDraw& b) { return a.camera->depth < b.camera->depth; });
    // What no enabled camera draws is left out altogether, so a room that
    // only a disabled camera sees neither costs a draw nor widens the
    // shadow map.
    uint32_t drawnLayers = 0;
    for (const CameraDraw& c : list.cameras) drawnLayers |= c.camera->cullingMask;
    // Without an enabled camera every layer is gathered, so the items, the batch and the shadow
    // pass are still filled.
    if (list.cameras.empty()) drawnLayers = 0xFFFFFFFFu;

    // Entries are keyed by a mesh's address but hold it weakly, so the cache does not keep meshes
    // alive. Dead ones are dropped here.
    for (auto it = bounds_.begin(); it != bounds_.end();) it = it->second.source.expired() ? bounds_.erase(it) : ++it;
    Gather(world, drawnLayers, list);
    // Flatten stamps each entry it uses with this frame's number. Any other entry belongs to a
    // renderer that is gone, disabled or otherwise not batched now, so this has to run after
    // Gather. A renderer that comes back later is worked out anew.
    for (auto it = flattened_.begin(); it != flattened_.end();) it = it->second.frame != frame_ ? flattened_.erase(it) : ++it;
    // Both tests are needed. The inputs differ when a model leaves or the order changes, though
    // nothing was refreshed; a refresh catches a swap to another mesh with the same revision
    // number, which the inputs do not show.
    if (list.batchedRefreshed > 0 || list.batchInputs != previousInputs_) ++list.batchRevision;
    Lighting(world, width, height, list);
    Passes(list);
}

void FrameBuilder::Gather(World& world, uint32_t drawnLayers, DrawList& list) {
    for (MeshRenderer* mr : world.FindObjectsOfType<MeshRenderer>()) {
        if (!mr->Enabled()) continue;
        const int layer = mr->gameObject().Layer();
        // The range test comes first because shifting a 32-bit value by a negative amount or by 32
        // or more is undefined.
        if (layer < 0 || layer > 31 || (drawnLayers & (1u << layer)) == 0) continue;
        MeshFilter* filter = mr->gameObject().GetComponent<MeshFilter>();
        if (!filter || !filter->GetMesh() || filter->GetMesh()->indices.empty()) continue;
        const std::shared_ptr<Mesh>& mesh = filter->GetMesh();
        const glm::mat4 model = mr->transform().LocalToWorld();
        if (Batched(*mr, *mesh)) {
            Flatten(*mr, mesh, model, list);
        } else {
            Widen(mesh, model, list);
            list.items.push_back({mr, mesh, model, layer});
        }
    }
}

// Appends one model to the batch, reusing its world-space vertices from an earlier frame while
// mesh, revision, matrix and tint all match exactly.
void FrameBuilder::Flatten(const MeshRenderer& renderer, const std::shared_ptr<Mesh>& mesh, const glm::mat4& model,
                           DrawList& list) {
    ++list.batchedRenderers;
    const glm::vec4 tint = ToVec(renderer.material.color);
    Flattened& f = flattened_[&renderer];
    f.frame = frame_;
    if (f.revision != mesh->Revision() || f.model != model || f.tint != tint || f.source.lock() != mesh) {
        f.source = mesh;
        f.revision = mesh->Revision();
        f.model = model;
        f.tint = tint;
        ToWorld(*mesh, f);
        ++list.batchedRefreshed;
    }
    list.batchInputs.push_back({&renderer, f.revision, f.model, f.tint});
    // Consecutive models of one layer share a run; a camera draws the runs
    // of its layers.
    const int layer = renderer.gameObject().Layer();
    // A run starts where the indices now end. Models of 36 and 36 indices on layer 0, then 12 on
    // layer 5, give the runs {0, 0, 72} and {5, 72, 12}.
    if (list.batchRuns.empty() || list.batchRuns.back().layer != layer)
        list.batchRuns.push_back({layer, static_cast<int>(list.batchIndices.size()), 0});
    const auto base = static_cast<uint32_t>(list.batch.size());
    list.batch.insert(list.batch.end(), f.vertices.begin(), f.vertices.end());
    // Cached indices count from the model's own first vertex. With 24 vertices already in the
    // batch, index 2 becomes 26.
    for (uint32_t index : f.indices) list.batchIndices.push_back(base + index);
    list.batchRuns.back().count += static_cast<int>(f.indices.size());
    if (!f.indices.empty()) {
        list.boundsMin = glm::min(list.boundsMin, f.min);
        list.boundsMax = glm::max(list.boundsMax, f.max);
    }
}

// The mesh's vertices in world space, kept until the model moves, is tinted
// anew or its mesh changes; the triangles whose corners all exist.
void FrameBuilder::ToWorld(const Mesh& m, Flattened& f) {
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling,
    // where the model matrix itself would tilt them.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(f.model)));
    f.vertices.clear();
    f.indices.clear();
    // Every vertex is kept, even one that no triangle uses, so the mesh's indices stay right
    // without renumbering. A missing normal counts as straight up in object space.
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const glm::vec3 world = glm::vec3(f.model * glm::vec4(m.vertices[i], 1.0f));
        f.vertices.push_back({world, glm::normalize(normalMat * (i < m.normals.size() ? m.normals[i] : glm::vec3(0, 1, 0))),
                              ToVec(m.colors[i]) * f.tint});
    }
    f.min = glm::vec3(std::numeric_limits<float>::max());
    f.max = glm::vec3(std::numeric_limits<float>::lowest());
    // Written as t + 2 < size, so an index count below three cannot wrap round and a leftover tail
    // is ignored: 7 indices give two triangles. The bounds grow only by corners of triangles that
    // are kept.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        if (a >= m.vertices.size() || b >= m.vertices.size() || c >= m.vertices.size()) continue;
        for (uint32_t index : {a, b, c}) {
            f.indices.push_back(index);
            f.min = glm::min(f.min, f.vertices[index].position);
            f.max = glm::max(f.max, f.vertices[index].position);
        }
    }
}

// Caches the mesh's box in object space and moves only its eight corners each frame. The box round
// the turned corners may be larger than the mesh needs, but it does contain it.
void FrameBuilder::Widen(const std::shared_ptr<Mesh>& mesh, const glm::mat4& model, DrawList& list) {
    Bounds& b = bounds_[mesh.get()];
    // The weak pointer is compared as well as the revision, since a new mesh may be allocated at
    // the address of an old one.
    if (b.revision != mesh->Revision() || b.source.lock() != mesh) {
        b.source = mesh;
        b.revision = mesh->Revision();
        b.min = glm::vec3(std::numeric_limits<float>::max());
        b.max = glm::vec3(std::numeric_limits<float>::lowest());
        for (const glm::vec3& p : mesh->vertices) {
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
    }
    // The bits of i choose the far side on x, y and z: i = 5 takes max x, min y, max z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
        const glm::vec3 w = glm::vec3(model * glm::vec4(corner, 1.0f));
        list.boundsMin = glm::min(list.boundsMin, w);
        list.boundsMax = glm::max(list.boundsMax, w);
    }
}

void FrameBuilder::Lighting(World& world, int width, int height, DrawList& list) {
    FrameLighting& l = list.lighting;
    const Light* light = world.FindObjectOfType<Light>();
    const PointLight* lamp = world.FindObjectOfType<PointLight>();
    // The light shines along its forward axis, so the direction towards it is the negative.
    // Without a light a fixed slanting direction from above stands in, with white colour, grey
    // ambient and no shadows.
    l.toLight = light ? -glm::normalize(light->transform().Forward()) : glm::normalize(glm::vec3(0.4f, 1, 0.3f));
    l.shadows = light ? light->shadows : LightShadows::None;
    l.shadowStrength = light ? light->shadowStrength : 0.0f;
    const Color lc = light ? light->color : Color{1, 1, 1, 1};
    const float li = light ? light->intensity : 1.0f;
    l.lightColor = {lc.r * li, lc.g * li, lc.b * li};
    const Color amb = light ? light->ambient : Color{0.5f, 0.5f, 0.5f, 1};
    l.ambient = {amb.r, amb.g, amb.b};
    l.lampPosition = lamp ? lamp->transform().Position() : glm::vec3(0.0f);
    const float lampPower = lamp ? lamp->intensity : 0.0f;
    l.lampColor = lamp ? glm::vec3(lamp->color.r * lampPower, lamp->color.g * lampPower, lamp->color.b * lampPower)
                       : glm::vec3(0.0f);
    l.lampRange = lamp ? lamp->range : 0.0f;

    // Reset before the early return, so an empty frame does not keep the last frame's matrix and
    // map size.
    l.lightViewProj = glm::mat4(1.0f);
    l.shadowWidth = l.shadowHeight = 1;
    if (list.Empty()) return;
    std::vector<glm::mat4> views;
    for (const CameraDraw& c : list.cameras) views.push_back(ViewProjection(*c.camera, width, height));
    const ShadowFit fit = ShadowFitter::Fit(list.boundsMin, list.boundsMax, l.toLight, views, kShadowMaxSize);
    l.lightViewProj = fit.viewProj;
    l.shadowWidth = fit.width;
    l.shadowHeight = fit.height;
}

void FrameBuilder::Passes(DrawList& list) {
    list.shadow = Draws(list, nullptr);
    for (CameraDraw& c : list.cameras) c.draws = Draws(list, c.camera);
}

// A null camera means the shadow pass: items are then chosen by castShadows, and every batch run
// is taken whatever its layer.
PassDraws FrameBuilder::Draws(const DrawList& list, const Camera* camera) {
    PassDraws draws;
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        // The shadow pass (no camera) takes every caster.
        if (!camera && !item.renderer->castShadows) continue;
        if (camera && !camera->DrawsLayer(item.layer)) continue;
        draws.items.push_back(static_cast<int>(i));
    }
    if (list.batchIndices.empty()) return draws;
    // Runs next to each other that the camera draws go in one call.
    BatchRange range;
    // The runs follow each other without gaps, so adding counts extends a range correctly; a count
    // of 0 means no range is open. For runs of 72, 12 and 36 indices on layers 0, 5 and 0, a
    // camera that skips layer 5 gets {0, 72} and {84, 36}, while one that draws both gets {0,
    // 120}.
    for (const BatchRun& run : list.batchRuns) {
        if (camera && !camera->DrawsLayer(run.layer)) {
            if (range.count > 0) draws.batch.push_back(range);
            range.count = 0;
            continue;
        }
        if (range.count == 0) range.first = run.first;
        range.count += run.count;
    }
    if (range.count > 0) draws.batch.push_back(range);
    return draws;
}

// Left-handed view with clip depth from -1 to 1, OpenGL's convention. A height of zero falls back
// to a square aspect instead of dividing by zero.
glm::mat4 FrameBuilder::ViewProjection(const Camera& camera, int width, int height) {
    const Transform& ct = camera.transform();
    const glm::vec3 eye = ct.Position();
    const glm::mat4 view = glm::lookAtLH(eye, eye + ct.Forward(), ct.Rotation() * glm::vec3(0, 1, 0));
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const glm::mat4 proj =
        glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClipPlane, camera.farClipPlane);
    return proj * view;
}

// Condenses what the shadow map depends on into one number, so equal keys stand for the same map.
// 0 is kept for "no shadows to draw", which is why a checksum that comes out as 0 is returned as
// 1.
uint64_t FrameBuilder::ShadowKey(const DrawList& list, uint64_t salt) {
    if (list.lighting.shadows == LightShadows::None || list.Empty()) return 0;
    uint64_t key = 0;
    // Each call feeds the previous result back in, so the order of the calls is part of the key.
    const auto mix = [&key](const void* data, size_t size) { key = Checksum(key, data, size); };
    mix(&list.lighting.lightViewProj, sizeof list.lighting.lightViewProj);
    mix(&list.lighting.shadows, sizeof list.lighting.shadows);
    mix(&list.lighting.shadowWidth, sizeof list.lighting.shadowWidth);
    mix(&list.lighting.shadowHeight, sizeof list.lighting.shadowHeight);
    mix(&salt, sizeof salt);
    for (int index : list.shadow.items) {
        const DrawItem& item = list.items[static_cast<size_t>(index)];
        const Mesh* mesh = item.mesh.get();
        const uint64_t revision = mesh->Revision();
        // Hashes the mesh's address, not its contents; the revision stands for those, as
        // batchRevision does for the whole batch.
        mix(&mesh, sizeof mesh);
        mix(&revision, sizeof revision);
        mix(&item.model, sizeof item.model);
    }
    mix(&list.batchRevision, sizeof list.batchRevision);
    return key == 0 ? 1 : key;
}

}  // namespace engine
