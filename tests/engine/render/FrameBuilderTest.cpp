// The renderer's front end without GL: a small scene goes in, and the draw
// lists say what each pass draws, what is batched, what the culling layers
// leave out, and when the shadow map must be drawn again.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A unit quad facing -z (two triangles over four vertices), optionally with
// vertex colours.
std::shared_ptr<Mesh> Quad(std::optional<Color> color = std::nullopt) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    mesh->indices = {1, 3, 0, 0, 3, 2};
    // Normals come from the triangles, so vertices and indices must both be in place first. For 1,
    // 3, 0 the edges (1, 0, 0) and (0, -1, 0) cross to (0, 0, -1).
    mesh->RecalculateNormals();
    if (color) mesh->colors.assign(4, *color);
    return mesh;
}

const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// One world, one builder and one list serve a whole test, so a second Build meets what the first
// left behind; the tests of shadow keys and refreshed models depend on that. GameObject::Create is
// given no world, and the tests rely on its objects being found in this one.
struct FrameBuilderTest : ::testing::Test {
    World world;
    FrameBuilder builder;
    DrawList list;

    // Puts the mesh in a MeshFilter beside the renderer and returns the renderer, through which a
    // test reaches the material, the transform and the object. A mesh without colours ends up in
    // list.items, a small coloured one in the batch.
    MeshRenderer& Model(std::shared_ptr<Mesh> mesh, glm::vec3 at = {0, 0, 0}, int layer = 0) {
        GameObject& o = GameObject::Create("Model");
        o.SetLayer(layer);
        o.AddComponent<MeshFilter>().SetMesh(std::move(mesh));
        o.transform().SetPosition(at);
        return o.AddComponent<MeshRenderer>();
    }
    // Bit n of the mask stands for layer n, so 1u << 5 sees layer 5 alone. Cameras of lower depth
    // come first in the list.
    Camera& Eye(uint32_t mask, float depth = 0.0f) {
        Camera& c = GameObject::Create("Camera").AddComponent<Camera>();
        c.cullingMask = mask;
        c.depth = depth;
        return c;
    }
    // Changes to the scene show in the list only after another call, which overwrites the previous
    // result.
    void Build() { builder.Build(world, 540, 960, list); }
};

TEST_F(FrameBuilderTest, SmallColouredModelsAreBatchedAndTheRestDrawOnTheirOwn) {
    struct Case {
        const char* what;
        bool colours;
        const char* property;  // a material colour set, or null
        size_t extraTriangles;
        bool batched;
    };
    // The quad has 6 indices and each extra triangle adds 3. Were the limit 300, 98 extra
    // triangles would give exactly 300 and still be batched, while 99 would give 303 and draw on
    // their own.
    const Case cases[] = {
        {"vertex colours", true, nullptr, 0, true},
        {"no vertex colours", false, nullptr, 0, false},
        {"an up colour", true, "_UpColor", 0, false},
        {"a glow", true, "_Emission", 0, false},
        {"a rim light only", true, "_RimColor", 0, true},
        {"exactly the most indices", true, nullptr, (FrameBuilder::kBatchMaxIndices - 6) / 3, true},
        {"one triangle more", true, nullptr, (FrameBuilder::kBatchMaxIndices - 6) / 3 + 1, false},
    };
    for (const Case& c : cases) {
        auto mesh = Quad(c.colours ? std::optional<Color>(kRed) : std::nullopt);
        // Repeating a triangle over existing vertices raises the index count alone; the mesh keeps
        // its four vertices, so nothing but the index limit can decide the case.
        for (size_t t = 0; t < c.extraTriangles; ++t) mesh->indices.insert(mesh->indices.end(), {0, 1, 2});
        MeshRenderer& r = Model(mesh);
        if (c.property) r.material.SetColor(c.property, kRed);
        Build();
        // A model goes one way or the other: batched, it leaves items empty and adds its vertices
        // and indices to the batch; otherwise it is the single item and the batch stays empty.
        EXPECT_EQ(list.batchedRenderers, c.batched ? 1 : 0) << c.what;
        EXPECT_EQ(list.items.size(), c.batched ? 0u : 1u) << c.what;
        EXPECT_EQ(list.batchIndices.size(), c.batched ? mesh->indices.size() : 0u) << c.what;
        EXPECT_EQ(list.batch.size(), c.batched ? mesh->vertices.size() : 0u) << c.what;
        // The next case counts from an empty scene, so this model must go at once. The reference r
        // is dead from here on.
        DestroyImmediate(r.gameObject());
    }
}

TEST_F(FrameBuilderTest, TheBatchIsInWorldSpaceWithTheMaterialsTint) {
    MeshRenderer& r = Model(Quad(Color{0.5f, 1.0f, 1.0f, 1.0f}), {10, 0, 0});
    r.material.color = {1.0f, 0.5f, 0.25f, 1.0f};
    // A quarter turn about y: the quad's -z normal turns to -x.
    r.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Build();
    ASSERT_EQ(list.batch.size(), 4u) << "one vertex per mesh vertex";
    const glm::mat4 model = r.transform().LocalToWorld();
    const Mesh& mesh = *r.gameObject().GetComponent<MeshFilter>()->GetMesh();
    // This model is alone in the batch, so its vertices start at 0 and its indices need no offset.
    EXPECT_EQ(list.batchIndices, mesh.indices) << "drawn indexed";
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const DrawVertex& v = list.batch[i];
        const glm::vec3 expected = glm::vec3(model * glm::vec4(mesh.vertices[i], 1.0f));
        EXPECT_NEAR(glm::distance(v.position, expected), 0.0f, 1e-5f) << i;
        EXPECT_NEAR(v.normal.x, -1.0f, 1e-5f) << i;
        EXPECT_NEAR(v.normal.z, 0.0f, 1e-5f) << i;
        // Vertex colour times material colour, channel by channel: 0.5 x 1, 1 x 0.5, 1 x 0.25 and
        // 1 x 1.
        EXPECT_EQ(v.color, glm::vec4(0.5f, 0.5f, 0.25f, 1.0f)) << i;
    }
    // The turn lays the quad's width along -z, so all four corners have x = 10, while its height
    // still reaches y = 1.
    EXPECT_NEAR(list.boundsMin.x, 10.0f, 1e-5f);
    EXPECT_NEAR(list.boundsMax.y, 1.0f, 1e-5f);
}

// The quads have no colours, so whatever is gathered must appear in items and the batch count must
// stay 0.
TEST_F(FrameBuilderTest, OnlyEnabledRenderersWithAMeshAreGathered) {
    Model(Quad());                                          // drawn
    Model(Quad()).SetEnabled(false);                        // switched off
    Model(std::make_shared<Mesh>());                        // nothing in its mesh
    GameObject::Create("Bare").AddComponent<MeshRenderer>();  // no mesh slot
    Build();
    EXPECT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.batchedRenderers, 0);
}

TEST_F(FrameBuilderTest, CamerasDrawTheirLayersInDepthOrder) {
    // Made in the opposite order to their depths, 1 before -1, so creation order alone would fail
    // the checks below.
    Camera& overlay = Eye(1u << 5, 1.0f);
    Camera& main = Eye(1u << 0, -1.0f);
    Eye(1u << 9, 0.0f).SetEnabled(false);
    Model(Quad(), {0, 0, 0}, 0);
    Model(Quad(), {0, 0, 0}, 5);
    Model(Quad(), {50, 0, 0}, 9);  // only a disabled camera sees it
    Build();
    ASSERT_EQ(list.cameras.size(), 2u) << "the disabled camera draws nothing";
    EXPECT_EQ(list.cameras[0].camera, &main);
    EXPECT_EQ(list.cameras[1].camera, &overlay);
    ASSERT_EQ(list.items.size(), 2u) << "what no enabled camera draws is left out";
    // The draws hold indices into list.items: 0 is the model on layer 0, 1 the one on layer 5.
    EXPECT_EQ(list.cameras[0].draws.items, std::vector<int>{0});
    EXPECT_EQ(list.cameras[1].draws.items, std::vector<int>{1});
    // The shadow pass is not split by camera: it takes casters from both visible layers.
    EXPECT_EQ(list.shadow.items, (std::vector<int>{0, 1}));
    // The model on layer 9 would stretch the bounds to x = 51; the two that are drawn end at 1.
    EXPECT_LT(list.boundsMax.x, 2.0f) << "nor does it widen the shadow map";
}

TEST_F(FrameBuilderTest, WithoutACameraEveryLayerIsGathered) {
    Model(Quad(), {0, 0, 0}, 0);
    // Layer 31 is the top bit of a 32-bit mask, the far end of the range.
    Model(Quad(), {0, 0, 0}, 31);
    Build();
    EXPECT_TRUE(list.cameras.empty());
    EXPECT_EQ(list.items.size(), 2u);
}

// A run is a stretch of batch indices from consecutive models on one layer. A camera takes the
// runs its mask allows and joins those that touch, so each gap costs one more range.
TEST_F(FrameBuilderTest, NeighbouringBatchRunsOfACamerasLayersAreOneRange) {
    Camera& both = Eye((1u << 1) | (1u << 2));
    Camera& one = Eye(1u << 1);
    for (int layer : {1, 1, 2, 1}) Model(Quad(kRed), {0, 0, 0}, layer);
    Build();
    // Runs: layer 1 (two models, 12 indices), layer 2 (6), layer 1 (6).
    ASSERT_EQ(list.batchRuns.size(), 3u);
    EXPECT_EQ(list.batchRuns[0].count, 12);
    // Turns the ranges into pairs, which compare with == and can be written out as literals.
    const auto ranges = [](const PassDraws& d) {
        std::vector<std::pair<int, int>> out;
        for (const BatchRange& r : d.batch) out.push_back({r.first, r.count});
        return out;
    };
    ASSERT_EQ(list.cameras.size(), 2u);
    EXPECT_EQ(list.cameras[0].camera, &both);
    // This mask takes all three runs, 0-12, 12-18 and 18-24, which touch and become one range.
    EXPECT_EQ(ranges(list.cameras[0].draws), (std::vector<std::pair<int, int>>{{0, 24}}));
    EXPECT_EQ(list.cameras[1].camera, &one);
    // Without layer 2 the indices 12 to 17 are skipped, so the two runs of layer 1 stay apart.
    EXPECT_EQ(ranges(list.cameras[1].draws), (std::vector<std::pair<int, int>>{{0, 12}, {18, 6}}));
    EXPECT_EQ(ranges(list.shadow), (std::vector<std::pair<int, int>>{{0, 24}}));
}

TEST_F(FrameBuilderTest, TheShadowPassTakesOnlyCasters) {
    Model(Quad(), {0, 0, 0});
    Model(Quad(), {2, 0, 0}).castShadows = false;
    Build();
    EXPECT_EQ(list.shadow.items, std::vector<int>{0});
}

TEST_F(FrameBuilderTest, TheLightsViewHoldsEverythingDrawn) {
    GameObject& sun = GameObject::Create("Sun");
    sun.AddComponent<Light>();
    // Turns the light's +z along the slanting direction. The up vector is z because the light
    // points mostly down y, and an up vector parallel to the view direction would give no usable
    // rotation.
    sun.transform().SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.4f, -1, 0.3f)), glm::vec3(0, 0, 1)));
    Model(Quad(), {-6, 0, 3});
    // Coloured, so it is batched while the other model is an item: the bounds have to take in both
    // kinds.
    Model(Quad(kRed), {4, 2, -5});
    Build();
    // The three bits of i choose the maximum or minimum of x, y and z; i = 5 is the corner with
    // max x, min y and max z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? list.boundsMax.x : list.boundsMin.x, (i & 2) ? list.boundsMax.y : list.boundsMin.y,
                               (i & 4) ? list.boundsMax.z : list.boundsMin.z);
        const glm::vec4 clip = list.lighting.lightViewProj * glm::vec4(corner, 1.0f);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(clip[axis] / clip.w, -1.0f) << i;
            EXPECT_LE(clip[axis] / clip.w, 1.0f) << i;
        }
    }
    EXPECT_NEAR(list.boundsMin.x, -6.0f, 1e-5f);
    // The batched quad starts at x = 4 and is 1 wide.
    EXPECT_NEAR(list.boundsMax.x, 5.0f, 1e-5f);
}

TEST_F(FrameBuilderTest, AMeshChangedInPlaceWidensTheBoundsOnceMarked) {
    auto mesh = Quad();
    Model(mesh);
    Build();
    EXPECT_NEAR(list.boundsMax.x, 1.0f, 1e-6f);
    mesh->vertices[3].x = 8.0f;
    // The vertex was written straight into the public list, so the mesh is told of the change
    // before the next build.
    mesh->MarkModified();
    Build();
    EXPECT_NEAR(list.boundsMax.x, 8.0f, 1e-6f);
}

TEST_F(FrameBuilderTest, TheShadowKeyFollowsWhatTheMapHolds) {
    Light& light = GameObject::Create("Sun").AddComponent<Light>();
    MeshRenderer& caster = Model(Quad(), {0, 0, 0});
    MeshRenderer& ghost = Model(Quad(), {0, 0, 0});
    ghost.castShadows = false;
    MeshRenderer& digger = Model(Quad(kRed), {1, 0, 0});
    // Rebuilds before taking the key, so each call reflects the scene as it is now; the salt stays
    // at 7 so that only the scene can change the result.
    const auto key = [&] {
        Build();
        return FrameBuilder::ShadowKey(list, 7);
    };
    const uint64_t first = key();
    // 0 is kept for "no shadow to draw", as the last check shows, so a real key must differ from
    // it.
    EXPECT_NE(first, 0u);
    EXPECT_EQ(key(), first) << "nothing moved";
    EXPECT_NE(FrameBuilder::ShadowKey(list, 8), first) << "the salt (the renderer's upload count) is mixed in";
    // Inside the bounds, so the light's view stays put.
    ghost.transform().SetPosition({0.5f, 0, 0});
    EXPECT_EQ(key(), first) << "a model that casts no shadow moved";
    caster.transform().SetPosition({0.5f, 0, 0});
    // The digger's move is compared with this key and not with the first, which already differs
    // because of the caster.
    const uint64_t moved = key();
    EXPECT_NE(moved, first) << "a caster moved";
    digger.transform().SetPosition({0.8f, 0, 0});
    EXPECT_NE(key(), moved) << "a batched model moved";
    light.shadows = LightShadows::None;
    EXPECT_EQ(key(), 0u) << "no shadows: nothing to draw";
}

TEST_F(FrameBuilderTest, ABatchedModelIsWorkedOutAgainOnlyWhenItChanges) {
    MeshRenderer& still = Model(Quad(kRed), {0, 0, 0});
    MeshRenderer& moving = Model(Quad(kRed), {3, 0, 0});
    Build();
    EXPECT_EQ(list.batchedRefreshed, 2);
    const uint64_t first = list.batchRevision;
    // A copy, since the next Build writes into the same list.
    const std::vector<DrawVertex> before = list.batch;
    Build();
    EXPECT_EQ(list.batchedRefreshed, 0) << "nothing moved";
    EXPECT_EQ(list.batchRevision, first) << "the uploaded batch stays";
    ASSERT_EQ(list.batch.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(list.batch[i].position, before[i].position) << i;

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Held here so the third change can mark it. That change must come before the fourth, after
    // which the model uses another mesh and marking this one would no longer touch it.
    std::shared_ptr<Mesh> mesh = moving.gameObject().GetComponent<MeshFilter>()->GetMesh();
    const Change changes[] = {
        {"moved", [&] { moving.transform().SetPosition({4, 0, 0}); }},
        {"tinted", [&] { moving.material.color = {0.5f, 0.5f, 0.5f, 1.0f}; }},
        {"its mesh changed in place", [&] { mesh->MarkModified(); }},
        {"another mesh put in", [&] { moving.gameObject().GetComponent<MeshFilter>()->SetMesh(Quad(kRed)); }},
    };
    for (const Change& c : changes) {
        // Taken afresh for each change, so every step has to move the revision by itself; the
        // other model stays as it was, hence exactly one refresh.
        const uint64_t revision = list.batchRevision;
        c.apply();
        Build();
        EXPECT_EQ(list.batchedRefreshed, 1) << c.what;
        EXPECT_NE(list.batchRevision, revision) << c.what;
    }
    const uint64_t revision = list.batchRevision;
    moving.SetEnabled(false);
    Build();
    EXPECT_EQ(list.batchedRefreshed, 0);
    EXPECT_NE(list.batchRevision, revision) << "a model left the batch";
    // Nothing was worked out again, yet the batch shrank to the four vertices of the remaining
    // quad, so the revision still has to change.
    EXPECT_EQ(list.batch.size(), 4u);
    (void)still;
}

TEST_F(FrameBuilderTest, TrianglesWithACornerPastTheVerticesAreLeftOut) {
    auto mesh = Quad(kRed);
    // The quad's vertices are 0 to 3, so corner 9 does not exist. The whole triangle goes, though
    // its other two corners are valid, and the six good indices stay in order.
    mesh->indices.insert(mesh->indices.end(), {0, 1, 9});
    Model(mesh);
    Build();
    EXPECT_EQ(list.batchIndices, (std::vector<uint32_t>{1, 3, 0, 0, 3, 2}));
}

TEST_F(FrameBuilderTest, TheShadowMapSpansWhatTheCameraSees) {
    GameObject& sun = GameObject::Create("Sun");
    sun.AddComponent<Light>();
    sun.transform().SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.4f, -1, 0.3f)), glm::vec3(0, 0, 1)));
    // A wide floor of separate tiles; the camera looks at one corner of it.
    for (int x = 0; x < 8; ++x)
        for (int z = 0; z < 8; ++z) Model(Quad(), {x * 4.0f, 0, z * 4.0f});
    Build();
    EXPECT_EQ(list.lighting.shadowWidth, FrameBuilder::kShadowMaxSize) << "no camera: the whole scene";
    // A copy, because the build with the camera overwrites list.lighting; part below is a
    // reference to that newer result.
    const FrameLighting whole = list.lighting;

    Camera& eye = Eye(0xFFFFFFFFu);
    // Looking down at 45 degrees from a height of 6, the view's centre meets y = 0 six units
    // ahead, at (2, 0, 2).
    eye.transform().SetPosition({2, 6, -4});
    eye.transform().SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0, -1, 1)), glm::vec3(0, 1, 0)));
    Build();
    const FrameLighting& part = list.lighting;
    // Compares texel counts: the narrowed map must have less than a quarter of the whole one's.
    EXPECT_LT(part.shadowWidth * part.shadowHeight, whole.shadowWidth * whole.shadowHeight / 4);
    // Every point the camera sees of the floor is in the map, on the whole
    // map's texel grid (the same world spot on the same texel).
    const glm::mat4 view = FrameBuilder::ViewProjection(eye, 540, 960);
    int seen = 0;
    for (float x = 0; x <= 29; x += 0.5f)
        for (float z = 0; z <= 29; z += 0.5f) {
            const glm::vec4 onScreen = view * glm::vec4(x, 0, z, 1);
            // Skips points outside the camera's view: on screen, x and y lie between -w and w, and
            // w is positive in front of the camera.
            if (std::abs(onScreen.x) > onScreen.w || std::abs(onScreen.y) > onScreen.w || onScreen.w <= 0) continue;
            ++seen;
            const glm::vec4 p = part.lightViewProj * glm::vec4(x, 0, z, 1);
            const glm::vec4 w = whole.lightViewProj * glm::vec4(x, 0, z, 1);
            EXPECT_LE(std::abs(p.x), 1.0f + 1e-4f);
            EXPECT_LE(std::abs(p.y), 1.0f + 1e-4f);
            // Maps -1..1 to 0..width, so x = 0.5 on a map 1000 wide is texel 750. The light's
            // projection is read without dividing by w.
            const float texelsWhole = (w.x * 0.5f + 0.5f) * static_cast<float>(whole.shadowWidth);
            const float texelsPart = (p.x * 0.5f + 0.5f) * static_cast<float>(part.shadowWidth);
            // Both maps share a grid when the same point lies a whole number of texels apart in
            // them; a fractional shift would resample the shadow edges.
            const float shift = texelsWhole - texelsPart;
            EXPECT_NEAR(shift, std::round(shift), 1e-2f) << "off the whole map's grid at " << x << ", " << z;
            EXPECT_NEAR(p.z, w.z, 1e-5f) << "depth along the light is kept";
        }
    // Guards the loop: if the camera saw next to nothing, the checks inside would pass without
    // testing much.
    EXPECT_GT(seen, 20);
}

}  // namespace
}  // namespace engine
