// Layer meshes: which faces a layer's skin has, their corner and index order,
// the normals, and rebuilding into the layer's mesh slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/Grid3.h"
#include "level/LayerData.h"
#include "level/LayerMesher.h"

namespace stratum {
namespace {

// A level of intact blocks of health 3; cells are then damaged or dug.
struct Grids {
    // Both grids start at 3, and a block counts as intact while its two values are equal.
    Grids(int sizeX, int rows, int sizeZ) : cells(sizeX, rows, sizeZ, 3), maxHealthCells(sizeX, rows, sizeZ, 3) {}
    // 1 lies between dug (0) and full (3): the block is no longer drawn and its side neighbours
    // show through, yet it still covers the top of the block below. On a cell that went through
    // Empty the maximum is 1 too, so there Damage yields an intact block.
    Grids& Damage(int x, int y, int z) {
        cells.Set(x, y, z, 1);
        return *this;
    }
    Grids& Dig(int x, int y, int z) {
        cells.Set(x, y, z, 0);
        return *this;
    }
    // A cell that never held a block (a treasure fills it): 0 against 1.
    Grids& Empty(int x, int y, int z) {
        // 0 against 1 keeps the cell below its maximum, so it reads as see-through and not as an
        // intact block whose full health happens to be 0.
        cells.Set(x, y, z, 0);
        maxHealthCells.Set(x, y, z, 1);
        return *this;
    }
    Grid3<int> cells;
    Grid3<int> maxHealthCells;
};

// Every quad of the mesh as "x,y,z dir", in mesh order: the cell it bounds
// and the way its normal looks. The cell is the one the face belongs to,
// found by stepping half a unit back from the quad's centre against its
// normal.
std::vector<std::string> FacesInOrder(const engine::Mesh& mesh) {
    std::vector<std::string> faces;
    // A face owns four consecutive vertices that no other face shares, so stepping by four visits
    // one quad at a time, and the normal of its first corner stands for all four.
    for (size_t v = 0; v + 3 < mesh.vertices.size(); v += 4) {
        const glm::vec3 n = mesh.normals[v];
        const glm::vec3 centre = (mesh.vertices[v] + mesh.vertices[v + 1] + mesh.vertices[v + 2] + mesh.vertices[v + 3]) * 0.25f;
        // For the +x face of the block at 0,0,0 the centre is (1, 0.5, 0.5). Half a unit back
        // gives (0.5, 0.5, 0.5), the middle of the block, which the casts below truncate to 0,0,0.
        const glm::vec3 cell = centre - n * 0.5f;
        std::string dir = n.x > 0.5f ? "+x" : n.x < -0.5f ? "-x" : n.y > 0.5f ? "+y" : n.y < -0.5f ? "-y"
                        : n.z > 0.5f ? "+z" : n.z < -0.5f ? "-z" : "?";
        faces.push_back(fmt::format("{},{},{} {}", static_cast<int>(cell.x), static_cast<int>(cell.y),
                                    static_cast<int>(cell.z), dir));
    }
    return faces;
}

// Sorting makes a comparison independent of emission order. '+' comes before '-' in ASCII, so
// expected lists must name a cell's +x, +y and +z before its -x and -z.
std::vector<std::string> Faces(const engine::Mesh& mesh) {
    std::vector<std::string> faces = FacesInOrder(mesh);
    std::sort(faces.begin(), faces.end());
    return faces;
}

// Builds into a fresh mesh, so the result owes nothing to earlier contents; the tests of in-place
// updates use it as their reference. Rows run from `first` up to but not including `last`.
engine::Mesh Build(const Grids& g, int first, int last, bool hideBackSides) {
    engine::Mesh mesh;
    LayerMesher::Build(g.cells, g.maxHealthCells, first, last, hideBackSides, mesh);
    return mesh;
}

TEST(LayerMesherTest, VisibleFaces) {
    struct Case {
        const char* name;
        Grids grids;
        int first, last;
        bool hideBackSides;
        std::vector<std::string> faces;  // sorted
    };
    // The last case shows how the counts arise: with back sides hidden, a 2x2x2 layer has four +x,
    // four +z and four top faces, 12 in all, hence 48 vertices and 72 indices. The dug row above
    // is what uncovers the tops, and being outside rows 0..1 it emits nothing itself.
    const std::vector<Case> cases = {
        {"lone block, back sides hidden", Grids(1, 1, 1), 0, 1, true, {"0,0,0 +x", "0,0,0 +y", "0,0,0 +z"}},
        {"lone block, back sides shown", Grids(1, 1, 1), 0, 1, false,
         {"0,0,0 +x", "0,0,0 +y", "0,0,0 +z", "0,0,0 -x", "0,0,0 -z"}},
        {"rows outside the grid are skipped", Grids(1, 1, 1), -3, 7, true, {"0,0,0 +x", "0,0,0 +y", "0,0,0 +z"}},
        {"two blocks along x share no face", Grids(2, 1, 1), 0, 1, false,
         {"0,0,0 +y", "0,0,0 +z", "0,0,0 -x", "0,0,0 -z", "1,0,0 +x", "1,0,0 +y", "1,0,0 +z", "1,0,0 -z"}},
        {"a damaged neighbour shows through and is not drawn", Grids(2, 1, 1).Damage(1, 0, 0), 0, 1, false,
         {"0,0,0 +x", "0,0,0 +y", "0,0,0 +z", "0,0,0 -x", "0,0,0 -z"}},
        {"a damaged neighbour toward -x, back sides hidden", Grids(2, 1, 1).Damage(0, 0, 0), 0, 1, true,
         {"1,0,0 +x", "1,0,0 +y", "1,0,0 +z"}},
        {"a damaged neighbour toward -x, back sides shown", Grids(3, 1, 1).Damage(1, 0, 0), 0, 1, false,
         {"0,0,0 +x", "0,0,0 +y", "0,0,0 +z", "0,0,0 -x", "0,0,0 -z", "2,0,0 +x", "2,0,0 +y", "2,0,0 +z", "2,0,0 -x",
          "2,0,0 -z"}},
        {"a dug neighbour along z shows through", Grids(1, 1, 2).Dig(0, 0, 1), 0, 1, true,
         {"0,0,0 +x", "0,0,0 +y", "0,0,0 +z"}},
        {"a cell without a block shows through", Grids(1, 1, 2).Empty(0, 0, 0), 0, 1, false,
         {"0,0,1 +x", "0,0,1 +y", "0,0,1 +z", "0,0,1 -x", "0,0,1 -z"}},
        {"an intact block above covers the top", Grids(1, 2, 1), 0, 1, true, {"0,0,0 +x", "0,0,0 +z"}},
        {"a damaged block above still covers the top", Grids(1, 2, 1).Damage(0, 1, 0), 0, 1, true,
         {"0,0,0 +x", "0,0,0 +z"}},
        {"a dug block above uncovers the top", Grids(1, 2, 1).Dig(0, 1, 0), 0, 1, true,
         {"0,0,0 +x", "0,0,0 +y", "0,0,0 +z"}},
        {"only the layer's rows emit, never a bottom face", Grids(1, 2, 1).Dig(0, 0, 0), 1, 2, false,
         {"0,1,0 +x", "0,1,0 +y", "0,1,0 +z", "0,1,0 -x", "0,1,0 -z"}},
        {"a damaged block emits nothing", Grids(1, 1, 1).Damage(0, 0, 0), 0, 1, false, {}},
        {"a whole 2x2x2 layer over a dug layer: the outer skin", Grids(2, 3, 2).Dig(0, 2, 0).Dig(0, 2, 1).Dig(1, 2, 0).Dig(1, 2, 1),
         0, 2, true,
         {"0,0,1 +z", "0,1,0 +y", "0,1,1 +y", "0,1,1 +z", "1,0,0 +x", "1,0,1 +x", "1,0,1 +z", "1,1,0 +x", "1,1,0 +y",
          "1,1,1 +x", "1,1,1 +y", "1,1,1 +z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Mesh mesh = Build(c.grids, c.first, c.last, c.hideBackSides);
        EXPECT_EQ(Faces(mesh), c.faces);
        EXPECT_EQ(mesh.vertices.size(), 4 * c.faces.size());
        EXPECT_EQ(mesh.indices.size(), 6 * c.faces.size());
        EXPECT_EQ(mesh.name, "Grid");
        // The normals are those the triangles give.
        engine::Mesh recomputed = mesh;
        // Recomputed on a copy and compared exactly: this ties the winding of the triangles to the
        // stored normals, so a quad with flipped indices fails even when its corners are right.
        recomputed.RecalculateNormals();
        EXPECT_EQ(mesh.normals, recomputed.normals);
    }
}

TEST(LayerMesherTest, LoneBlockCounts) {
    // Three visible faces give 3 * 4 = 12 vertices and 3 * 6 = 18 indices. Showing the back sides
    // adds -x and -z, so 20 and 30; the bottom is not among them.
    EXPECT_EQ(Build(Grids(1, 1, 1), 0, 1, true).vertices.size(), 12u);
    EXPECT_EQ(Build(Grids(1, 1, 1), 0, 1, true).indices.size(), 18u);
    EXPECT_EQ(Build(Grids(1, 1, 1), 0, 1, false).vertices.size(), 20u);
    EXPECT_EQ(Build(Grids(1, 1, 1), 0, 1, false).indices.size(), 30u);
}

// The face rules read cell by cell, straight off the grids, in emission
// order: rows, then x, then z; per cell -x, +x, -z, +z, top.
std::vector<std::string> ReferenceFaces(const Grids& g, int first, int last, bool hideBackSides) {
    const Grid3<int>& cells = g.cells;
    const Grid3<int>& full = g.maxHealthCells;
    const int sx = cells.GetLength(0), rows = cells.GetLength(1), sz = cells.GetLength(2);
    // True for damaged, dug and empty cells alike, since a side face needs only a neighbour below
    // its full health. With 1 of 3 at x = 1, the block at x = 0 gets its +x face.
    const auto shows = [&](int x, int y, int z) { return cells.Get(x, y, z) < full.Get(x, y, z); };
    std::vector<std::string> faces;
    // The row range is clamped to the grid, so a layer reaching past either end is cut short and
    // one wholly outside gives no faces.
    for (int y = std::max(first, 0); y < std::min(last, rows); ++y)
        for (int x = 0; x < sx; ++x)
            for (int z = 0; z < sz; ++z) {
                if (cells.Get(x, y, z) != full.Get(x, y, z)) continue;
                const auto add = [&](const char* dir) { faces.push_back(fmt::format("{},{},{} {}", x, y, z, dir)); };
                // The border test comes first and short-circuits, which keeps `shows` from reading
                // outside the grid. The other directions rely on the same order.
                if (!hideBackSides && (x == 0 || shows(x - 1, y, z))) add("-x");
                if (x == sx - 1 || shows(x + 1, y, z)) add("+x");
                if (!hideBackSides && (z == 0 || shows(x, y, z - 1))) add("-z");
                if (z == sz - 1 || shows(x, y, z + 1)) add("+z");
                // The top follows a stricter rule than the sides: the cell above must be at 0. A
                // damaged block above, at 1 of 3, still covers it.
                if (y == rows - 1 || cells.Get(x, y + 1, z) == 0) add("+y");
            }
    return faces;
}

TEST(LayerMesherTest, MatchesTheFaceRulesOnMixedGrids) {
    uint32_t seed = 7u;
    const auto roll = [&](uint32_t n) {
        // Unsigned arithmetic wraps, which is well defined, so the sequence follows from the seed
        // alone. The upper bits are used because the low bits of such a generator repeat after
        // short periods.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 16) % n;
    };
    for (int round = 0; round < 200; ++round) {
        Grids grids(1 + static_cast<int>(roll(5)), 1 + static_cast<int>(roll(4)), 1 + static_cast<int>(roll(5)));
        for (int x = 0; x < grids.cells.GetLength(0); ++x)
            for (int y = 0; y < grids.cells.GetLength(1); ++y)
                for (int z = 0; z < grids.cells.GetLength(2); ++z) {
                    // Three of the six values leave the cell intact, so about half the blocks are
                    // drawn and the rest is split between damaged, dug and empty.
                    const uint32_t r = roll(6);
                    if (r == 0) grids.Damage(x, y, z);
                    else if (r == 1) grids.Dig(x, y, z);
                    else if (r == 2) grids.Empty(x, y, z);
                }
        const int first = static_cast<int>(roll(3));
        // Rows 0..2 start the layer and it spans one to three rows, while the grid has one to
        // four, so some rounds reach past the top or lie entirely above it.
        const int last = first + 1 + static_cast<int>(roll(3));
        const bool hide = roll(2) == 0;
        SCOPED_TRACE(fmt::format("round {}", round));
        // Compared unsorted, so the order of the faces is checked along with which ones exist.
        EXPECT_EQ(FacesInOrder(Build(grids, first, last, hide)), ReferenceFaces(grids, first, last, hide));
    }
}

// The renderer and the back-face culling depend on the exact corner order,
// and the index order B, D, A, A, D, C of each quad.
TEST(LayerMesherTest, CornerAndIndexOrder) {
    Grids grids(3, 3, 3);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 3; ++z)
                if (x != 1 || y != 1 || z != 1) grids.Dig(x, y, z);
    // One intact block is left in the middle with every neighbour dug, and building row 1 alone
    // with back sides shown gives its five faces once each.
    const engine::Mesh mesh = Build(grids, 1, 2, false);

    using V = glm::vec3;
    const std::vector<V> expected = {
        V{1, 1, 1}, V{1, 1, 2}, V{1, 2, 1}, V{1, 2, 2},  // -x
        V{2, 1, 1}, V{2, 2, 1}, V{2, 1, 2}, V{2, 2, 2},  // +x
        V{1, 1, 1}, V{1, 2, 1}, V{2, 1, 1}, V{2, 2, 1},  // -z
        V{1, 1, 2}, V{2, 1, 2}, V{1, 2, 2}, V{2, 2, 2},  // +z
        V{1, 2, 1}, V{1, 2, 2}, V{2, 2, 1}, V{2, 2, 2},  // top
    };
    EXPECT_EQ(mesh.vertices, expected);
    const std::vector<V> normals = {V{-1, 0, 0}, V{1, 0, 0}, V{0, 0, -1}, V{0, 0, 1}, V{0, 1, 0}};
    ASSERT_EQ(mesh.indices.size(), 30u);
    for (uint32_t face = 0; face < 5; ++face) {
        const uint32_t a = 4 * face, b = a + 1, c = a + 2, d = a + 3;
        const std::vector<uint32_t> quad(mesh.indices.begin() + 6 * face, mesh.indices.begin() + 6 * face + 6);
        // For the second face a is 4, so the indices are 5, 7, 4, 4, 7, 6. Its first triangle B,
        // D, A runs (2,2,1), (2,2,2), (2,1,1), and the cross product of D - B and A - B is (1, 0,
        // 0), pointing out of the block.
        EXPECT_EQ(quad, (std::vector<uint32_t>{b, d, a, a, d, c})) << "face " << face;
        for (uint32_t v = a; v <= d; ++v) EXPECT_EQ(mesh.normals[v], normals[face]) << "vertex " << v;
    }
}

// A rebuild that needs no more room reuses the lists it already has.
TEST(LayerMesherTest, RebuildReusesTheMeshStorage) {
    Grids grids(4, 2, 4);
    engine::Mesh mesh;
    LayerMesher::Build(grids.cells, grids.maxHealthCells, 0, 2, true, mesh);
    // 16 tops, 8 faces toward +x and 8 toward +z make 32. Damaging the z = 0 edge of the upper row
    // leaves 27: the row below stays covered, and the -z faces this would expose are hidden.
    const size_t faces = mesh.indices.size() / 6;
    const glm::vec3* vertexStorage = mesh.vertices.data();
    const uint32_t* indexStorage = mesh.indices.data();
    const uint64_t revision = mesh.Revision();

    grids.Damage(0, 1, 0).Damage(1, 1, 0).Damage(2, 1, 0).Damage(3, 1, 0);
    LayerMesher::Build(grids.cells, grids.maxHealthCells, 0, 2, true, mesh);
    EXPECT_EQ(mesh.indices.size() / 6, faces - 5);  // four tops and one side went
    EXPECT_EQ(mesh.vertices.data(), vertexStorage);
    EXPECT_EQ(mesh.indices.data(), indexStorage);
    // The storage addresses stay the same across the rebuild, so they cannot reveal that the
    // contents changed; the revision has to.
    EXPECT_GT(mesh.Revision(), revision);
}

class LayerMesherSlotTest : public ::testing::Test {
protected:
    LayerData MakeLayer(int first, int last) {
        auto& object = engine::GameObject::Create("Layer");
        return LayerData{&object.AddComponent<engine::MeshFilter>(), first, last};
    }
    // GameObject::Create is given no world, so this one has to be in place before MakeLayer is
    // called.
    engine::World world;
    Grids grids{2, 2, 2};
};

TEST_F(LayerMesherSlotTest, UpdateMeshFillsTheSlotAndRebuildsItInPlace) {
    const LayerData layer = MakeLayer(0, 1);
    engine::MeshFilter& filter = *layer.meshFilter;
    LayerMesher::UpdateMesh(grids.cells, grids.maxHealthCells, layer, true);
    ASSERT_TRUE(filter.GetMesh());
    EXPECT_EQ(filter.GetMesh()->name, "Grid");
    // The layer is row 0 alone and the intact row 1 covers it, so no top faces appear. Digging
    // 1,1,1 below uncovers just the top of 1,0,1, although the dug cell lies outside the layer.
    EXPECT_EQ(Faces(*filter.GetMesh()), (std::vector<std::string>{"0,0,1 +z", "1,0,0 +x", "1,0,1 +x", "1,0,1 +z"}));
    // A raw pointer on purpose: a copy of the shared_ptr would be a second owner, and a mesh with
    // another owner is replaced instead of rebuilt in place.
    const engine::Mesh* first = filter.GetMesh().get();

    grids.Dig(1, 1, 1);
    LayerMesher::UpdateMesh(grids.cells, grids.maxHealthCells, layer, true);
    EXPECT_EQ(filter.GetMesh().get(), first);
    EXPECT_EQ(Faces(*filter.GetMesh()),
              (std::vector<std::string>{"0,0,1 +z", "1,0,0 +x", "1,0,1 +x", "1,0,1 +y", "1,0,1 +z"}));
}

TEST_F(LayerMesherSlotTest, AMeshHeldElsewhereIsReplacedNotChanged) {
    const LayerData layer = MakeLayer(0, 1);
    LayerMesher::UpdateMesh(grids.cells, grids.maxHealthCells, layer, true);
    // This copy makes the test a second owner, so the update has to put a new mesh in the slot and
    // leave this one with its old faces.
    const std::shared_ptr<engine::Mesh> held = layer.meshFilter->GetMesh();
    const std::vector<std::string> before = Faces(*held);

    grids.Dig(1, 1, 1);
    LayerMesher::UpdateMesh(grids.cells, grids.maxHealthCells, layer, true);
    EXPECT_NE(layer.meshFilter->GetMesh(), held);
    EXPECT_EQ(Faces(*held), before);
    EXPECT_EQ(Faces(*layer.meshFilter->GetMesh()).size(), before.size() + 1);
}

TEST_F(LayerMesherSlotTest, ADestroyedLayerObjectIsLeftAlone) {
    const LayerData layer = MakeLayer(0, 2);
    // Destroying the object clears the reference inside the layer, as the next assertion confirms,
    // so UpdateMesh receives a layer whose slot is gone.
    world.DestroyImmediate(layer.meshFilter->gameObject());
    ASSERT_FALSE(layer.meshFilter);
    LayerMesher::UpdateMesh(grids.cells, grids.maxHealthCells, layer, true);  // must not touch the dead slot
}

// One cell changed, then UpdateCell on every layer slot: the meshes must be
// what full builds give, list for list, whatever the change (damage, dig,
// restore, a cell that never held a block), the grid's shape, the layer
// split and the back-side setting.
TEST_F(LayerMesherSlotTest, UpdateCellGivesExactlyTheFullBuild) {
    uint32_t seed = 20240611u;
    const auto roll = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
    };
    for (int round = 0; round < 40; ++round) {
        const int sizeX = 1 + roll(6), rows = 1 + roll(6), sizeZ = 1 + roll(6);
        const bool hideBackSides = roll(2) == 0;
        Grids g(sizeX, rows, sizeZ);
        // Some rows above the layers stay out of every mesh.
        const int split = roll(rows + 1), top = split + roll(rows - split + 1);
        // The layers cover rows [0, split) and [split, top), and either may be empty. They meet at
        // `split`, so a change in that row can alter the tops of the first layer as well as the
        // second layer's own faces.
        const LayerData layers[] = {MakeLayer(0, split), MakeLayer(split, top)};
        // The slots start out matching the grids, so a later mismatch comes from UpdateCell.
        for (const LayerData& layer : layers) LayerMesher::UpdateMesh(g.cells, g.maxHealthCells, layer, hideBackSides);

        for (int step = 0; step < 60; ++step) {
            const glm::ivec3 c{roll(sizeX), roll(rows), roll(sizeZ)};
            switch (roll(4)) {
                case 0: g.Damage(c.x, c.y, c.z); break;
                case 1: g.Dig(c.x, c.y, c.z); break;
                // Restoring goes to the cell's own maximum, which Empty lowers to 1 for the rest
                // of the round; such a cell then becomes an intact block of health 1.
                case 2: g.cells.Set(c.x, c.y, c.z, g.maxHealthCells.Get(c.x, c.y, c.z)); break;
                default: g.Empty(c.x, c.y, c.z); break;
            }
            for (const LayerData& layer : layers) {
                // Called for both layers even when the cell lies in neither or its value did not
                // change. The meshes carry over from step to step, so a wrong patch is caught at
                // once instead of being hidden by a rebuild.
                LayerMesher::UpdateCell(g.cells, g.maxHealthCells, layer, hideBackSides, c);
                const engine::Mesh& mesh = *layer.meshFilter->GetMesh();
                const engine::Mesh full = Build(g, layer.firstIndexY, layer.lastIndexY, hideBackSides);
                const std::string where = fmt::format("round {} step {} cell {},{},{} layer {}-{} of {}x{}x{}", round,
                                                      step, c.x, c.y, c.z, layer.firstIndexY, layer.lastIndexY,
                                                      sizeX, rows, sizeZ);
                // Exact list equality also fixes the order of the quads: a patched mesh must keep
                // its faces where a full build would emit them, not append them at the end.
                ASSERT_EQ(mesh.vertices, full.vertices) << where;
                ASSERT_EQ(mesh.normals, full.normals) << where;
                ASSERT_EQ(mesh.indices, full.indices) << where;
            }
        }
    }
}

TEST_F(LayerMesherSlotTest, UpdateCellRewritesOnlyAroundTheCellAndRebuildsAMeshItDidNotMake) {
    Grids g(3, 2, 3);
    const LayerData layer = MakeLayer(0, 2);
    LayerMesher::UpdateMesh(g.cells, g.maxHealthCells, layer, false);
    const engine::Mesh* first = layer.meshFilter->GetMesh().get();

    // A change nobody reported, far from the one that is: left as it was.
    g.Dig(0, 1, 0).Dig(2, 1, 2);
    // Only 2,1,2 is reported. The other dug block, 0,1,0, is two cells away along x and z, so its
    // outdated top must survive; its presence shows that the mesh was patched and not built anew.
    LayerMesher::UpdateCell(g.cells, g.maxHealthCells, layer, false, {2, 1, 2});
    EXPECT_EQ(layer.meshFilter->GetMesh().get(), first);
    const std::vector<std::string> faces = Faces(*first);
    EXPECT_NE(std::find(faces.begin(), faces.end(), "0,1,0 +y"), faces.end()) << "the unreported cell redrawn";
    EXPECT_EQ(std::find(faces.begin(), faces.end(), "2,1,2 +y"), faces.end());

    // Someone else changed the mesh: a full build puts it right.
    layer.meshFilter->GetMesh()->MarkModified();
    // The same cell is reported again with no new change to it, so the match with a full build,
    // which lacks the faces of 0,1,0, can come only from rebuilding the whole mesh.
    LayerMesher::UpdateCell(g.cells, g.maxHealthCells, layer, false, {2, 1, 2});
    EXPECT_EQ(layer.meshFilter->GetMesh()->vertices, Build(g, 0, 2, false).vertices);

    // Held elsewhere: a new mesh, the old one untouched.
    const std::shared_ptr<engine::Mesh> held = layer.meshFilter->GetMesh();
    // The vertices are copied by value because `held` itself would reflect any in-place change,
    // leaving nothing to compare against.
    const std::vector<glm::vec3> before = held->vertices;
    g.Dig(1, 1, 1);
    LayerMesher::UpdateCell(g.cells, g.maxHealthCells, layer, false, {1, 1, 1});
    EXPECT_NE(layer.meshFilter->GetMesh(), held);
    EXPECT_EQ(held->vertices, before);
    EXPECT_EQ(layer.meshFilter->GetMesh()->indices, Build(g, 0, 2, false).indices);
}

}  // namespace
}  // namespace stratum
