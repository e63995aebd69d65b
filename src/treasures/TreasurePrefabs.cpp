/*
 * Turns the part meshes into scene objects for two uses: buried in a level, where a part is
 * centred and scaled to a common size, and in the showroom, where it keeps its place in the
 * exhibit. Part makes the object in both cases. LevelTreasures matches the children it gets from
 * LevelPrefabs with the level's list by position. BuildShowroom sets up room, exhibits, light and
 * camera, switches them off and returns plain pointers through which the caller shows them; these
 * don't keep the objects alive.
 */
#include "treasures/TreasurePrefabs.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/log/Log.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "level/LevelPrefabs.h"
#include "treasures/InputPanel.h"
#include "treasures/RotateObject.h"
#include "treasures/TreasureData.h"
#include "treasures/TreasureModels.h"
#include "treasures/TreasureView.h"

namespace stratum {

namespace {

constexpr engine::Color kNoGlow{0.0f, 0.0f, 0.0f, 1.0f};
// The museum case's rim light on the exhibits.
constexpr engine::Color kRim{0.42f, 0.40f, 0.36f, 1.0f};
// A missing part's silhouette: multiplies the part's own colours nearly to black.
constexpr engine::Color kOutline{0.07f, 0.065f, 0.09f, 1.0f};

engine::GameObject& Drawn(std::string name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh) {
    engine::GameObject& object = engine::GameObject::Create(std::move(name), parent);
    object.AddComponent<engine::MeshFilter>().SetMesh(std::move(mesh));
    // A part glows through "_Emission", a per-renderer value, so it is never
    // merged into the shared batch.
    object.AddComponent<engine::MeshRenderer>().material.SetColor("_Emission", kNoGlow);
    return object;
}

void SetLayerDeep(engine::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (engine::Transform* child : object.transform().Children()) SetLayerDeep(child->gameObject(), layer);
}

std::shared_ptr<engine::Mesh> Box(const glm::vec3& center, const glm::vec3& size, const engine::Color& color) {
    engine::MeshBuilder b("Showroom box");
    b.AddBox(center, size, color);
    return b.Build();
}

float Extent(int category, int part) {
    const auto mesh = TreasureModels::PartMesh(category, part);
    if (!mesh || mesh->vertices.empty()) return 1.0f;
    glm::vec3 lo = mesh->vertices.front(), hi = lo;
    for (const glm::vec3& v : mesh->vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    const glm::vec3 size = hi - lo;
    // The floor of 0.01 keeps the division by this value in LevelTreasures finite, even for a mesh
    // whose points all coincide.
    return std::max({size.x, size.y, size.z, 0.01f});
}

}  // namespace

engine::GameObject& TreasurePrefabs::Part(int category, int part, engine::Transform* parent) {
    return Drawn(TreasureModels::ModelId(category, part), parent, TreasureModels::PartMesh(category, part));
}

engine::GameObject& TreasurePrefabs::LevelTreasures(const LevelData& level, int layer) {
    engine::GameObject& parent = LevelPrefabs::Treasures(level, layer);
    // The loop adds models under these children, not beside them, so the list it walks doesn't
    // change.
    const auto& children = parent.transform().Children();
    for (size_t i = 0; i < children.size() && i < level.treasuresParts.size(); ++i) {
        const BuriedTreasure& buried = level.treasuresParts[i];
        engine::GameObject& object = children[i]->gameObject();
        auto& data = object.AddComponent<TreasureData>();
        // The data keeps the file's own indexes even when the model id names another part: indexes
        // 0 and 2 with "fossil.skull" look like the skull but still carry 0 and 2.
        data.indexCategory = buried.indexCategory;
        data.indexPart = buried.indexPart;
        data.finalDistance = buried.finalDistance;
        // The model the file names; its own indexes when the id is unknown.
        int category = buried.indexCategory, part = buried.indexPart;
        if (const auto named = TreasureModels::FromId(buried.model)) {
            category = named->first;
            part = named->second;
        } else {
            engine::Log::Warning("treasures", "unknown treasure model '{}' in level {}", buried.model, level.name);
        }
        // Without a mesh the treasure keeps its TreasureData and simply gets no model.
        if (!TreasureModels::PartMesh(category, part)) continue;
        engine::GameObject& model = Part(category, part, &object.transform());
        const float scale = BuriedSize / Extent(category, part);
        model.transform().SetLocalScale(glm::vec3(scale));
        // The offset is multiplied by the scale because the position applies after scaling. The
        // idol's base is 0.86 wide, so its scale is 0.9 / 0.86, about 1.047, and its centre at
        // height 0.15 is moved down by about 0.157.
        model.transform().SetLocalPosition(-TreasureModels::PartCenter(category, part) * scale);
        model.SetLayer(layer);
    }
    return parent;
}

TreasurePrefabs::Showroom TreasurePrefabs::BuildShowroom(InputPanel* panel, float speedRotate) {
    Showroom room;
    engine::GameObject& root = engine::GameObject::Create("Showroom");
    root.transform().SetPosition(ShowroomOrigin);
    room.root = &root;
    engine::Transform* r = &root.transform();

    // The room: a dark floor, a deep-coloured back wall, a marble plinth.
    Drawn("Floor", r, Box({0.0f, -0.1f, 0.0f}, {7.0f, 0.2f, 6.0f}, {0.30f, 0.21f, 0.15f, 1.0f}));
    // White, tinted per category through its material colour.
    room.wall = Drawn("Wall", r, Box({0.0f, 2.6f, 2.6f}, {7.0f, 5.4f, 0.2f}, {1.0f, 1.0f, 1.0f, 1.0f}))
                    .GetComponent<engine::MeshRenderer>();
    room.wall->material.color = {0.24f, 0.20f, 0.30f, 1.0f};
    Drawn("Plinth", r, Box({0.0f, 0.5f, 0.0f}, {1.1f, 0.92f, 1.1f}, {0.90f, 0.88f, 0.84f, 1.0f}));
    Drawn("Plinth top", r, Box({0.0f, 0.98f, 0.0f}, {1.30f, 0.08f, 1.30f}, {0.74f, 0.70f, 0.66f, 1.0f}));
    Drawn("Plinth foot", r, Box({0.0f, 0.05f, 0.0f}, {1.30f, 0.10f, 1.30f}, {0.74f, 0.70f, 0.66f, 1.0f}));

    for (int c = 0; c < TreasureModels::CategoryCount; ++c) {
        engine::GameObject& exhibit = engine::GameObject::Create(TreasureModels::CategoryName(c), r);
        // The upper face of the plinth top, 0.98 + 0.08 / 2 = 1.02, so that height 0 of an exhibit
        // rests on it.
        exhibit.transform().SetLocalPosition({0.0f, 1.02f, 0.0f});
        // The skeleton is long: a three-quarter view shows all of it.
        if (c == 1)
            exhibit.transform().SetLocalRotation(glm::angleAxis(glm::radians(-28.0f), glm::vec3(0, 1, 0)));
        auto& view = exhibit.AddComponent<TreasureView>();
        auto& turner = exhibit.AddComponent<RotateObject>();
        turner.inputPanel = panel;
        turner.speedRotate = speedRotate;
        if (c == 3) {
            // The regalia rest on a velvet cushion that is always there.
            engine::MeshBuilder b("Cushion");
            // Its upper face is at 0.05 + 0.10 / 2 = 0.10, equal to kCushion in the regalia
            // meshes; a change to one needs the other.
            b.AddBox({0.0f, 0.05f, 0.0f}, {1.16f, 0.10f, 0.86f}, {0.62f, 0.08f, 0.14f, 1.0f});
            for (float x : {-0.58f, 0.58f})
                for (float z : {-0.43f, 0.43f}) b.AddBall({x, 0.06f, z}, 0.04f, {0.98f, 0.76f, 0.24f, 1.0f});
            Drawn("Cushion", &exhibit.transform(), b.Build());
        }
        for (int p = 0; p < TreasureModels::PartsPerCategory; ++p) {
            engine::GameObject& part = Part(c, p, &exhibit.transform());
            part.GetComponent<engine::MeshRenderer>()->material.SetColor("_RimColor", kRim);
            part.SetActive(false);
            // Parts and outlines are added in the same order, so one part number finds both
            // objects of a piece in the view.
            view.parts.emplace_back(&part);
            // Where the part will go: the same shape, dark, until it is found.
            engine::GameObject& outline = Part(c, p, &exhibit.transform());
            outline.GetComponent<engine::MeshRenderer>()->material.color = kOutline;
            view.outlines.emplace_back(&outline);
        }
        // The four exhibits stand on the same spot, so they start hidden and should be shown one
        // at a time.
        exhibit.SetActive(false);
        room.views.push_back(&view);
        room.turners.push_back(&turner);
    }

    // Key light from high front left, throwing a soft shadow back and right.
    engine::GameObject& key = engine::GameObject::Create("Showroom light", r);
    auto& light = key.AddComponent<engine::Light>();
    light.color = {1.0f, 0.94f, 0.84f, 1.0f};
    light.intensity = 1.05f;
    light.ambient = {0.30f, 0.30f, 0.36f, 1.0f};
    light.shadows = engine::LightShadows::Soft;
    light.shadowStrength = 0.7f;
    key.transform().SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.5f, -1.0f, 0.7f)), glm::vec3(0, 1, 0)));

    engine::GameObject& eye = engine::GameObject::Create("Gallery Camera", r);
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.fieldOfView = 38.0f;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 40.0f;
    camera.backgroundColor = {0.10f, 0.09f, 0.12f, 1.0f};
    // Draws the objects of this one layer alone, which is why the whole showroom is moved onto it
    // below.
    camera.cullingMask = 1u << GalleryLayer;
    camera.depth = 2.0f;
    const glm::vec3 at = ShowroomOrigin + glm::vec3(0.0f, 2.1f, -6.0f);
    eye.transform().SetPosition(at);
    // Looks from height 2.1 at a point 1.45 above the floor, 6 units away, which tilts the view
    // down by about 6 degrees. The direction is normalized because quatLookAtLH expects unit
    // length.
    eye.transform().SetRotation(
        glm::quatLookAtLH(glm::normalize(ShowroomOrigin + glm::vec3(0.0f, 1.45f, 0.0f) - at), glm::vec3(0, 1, 0)));
    camera.SetEnabled(false);
    room.camera = &camera;

    // Has to follow the creation of the last object: the walk reaches only what already hangs
    // under the root, and a later child would be left off the gallery camera's layer.
    SetLayerDeep(root, GalleryLayer);
    root.SetActive(false);
    return room;
}

}  // namespace stratum
