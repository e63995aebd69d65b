// Culled-face meshing of one layer of the level grid.
#include "level/LayerMesher.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <utility>

#include <glm/vec3.hpp>

namespace stratum {

namespace {

// Appends one quad: corners A, B, C, D, then the triangles B, D, A and A, D,
// C. With the corners in the order the callers give, cross(D - B, A - B)
// points out of the block: that is `normal`, the axis the face looks along.
// Writing it here gives exactly what normals computed from the two
// triangles give (the face shares no vertex), without a square root per
// vertex on every rebuild.
void EmitFace(engine::Mesh& mesh, glm::vec3 normal, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const auto n = static_cast<uint32_t>(mesh.vertices.size()) + 4;
    mesh.vertices.push_back(a);
    mesh.vertices.push_back(b);
    mesh.vertices.push_back(c);
    mesh.vertices.push_back(d);
    for (int i = 0; i < 4; ++i) mesh.normals.push_back(normal);
    const uint32_t ia = n - 4, ib = n - 3, ic = n - 2, id = n - 1;
    mesh.indices.push_back(ib);
    mesh.indices.push_back(id);
    mesh.indices.push_back(ia);
    mesh.indices.push_back(ia);
    mesh.indices.push_back(id);
    mesh.indices.push_back(ic);
}

}  // namespace

void LayerMesher::Build(const Grid3<int>& cells, const Grid3<int>& maxHealthCells, int firstIndexY, int lastIndexY,
                        bool hideBackSides, engine::Mesh& mesh, LayerSkin* skin) {
    assert(cells.GetLength(0) == maxHealthCells.GetLength(0) && cells.GetLength(1) == maxHealthCells.GetLength(1) &&
           cells.GetLength(2) == maxHealthCells.GetLength(2));
    mesh.Clear();
    mesh.name = MeshName;

    const int sizeX = cells.GetLength(0);
    const int totalHeight = cells.GetLength(1);
    const int sizeZ = cells.GetLength(2);
    const int yBegin = std::max(firstIndexY, 0);
    const int yEnd = std::min(lastIndexY, totalHeight);
    if (skin) {
        skin->yBegin = yBegin;
        skin->sizeX = sizeX;
        skin->rows = std::max(yEnd - yBegin, 0);
        skin->sizeZ = sizeZ;
        skin->hideBackSides = hideBackSides;
        skin->cellFaces.assign(static_cast<size_t>(skin->rows) * sizeX * sizeZ, 0);
        skin->lineFaces.assign(static_cast<size_t>(skin->rows) * sizeX, 0);
    }
    if (yBegin >= yEnd || sizeX == 0 || sizeZ == 0) {
        mesh.MarkModified();
        if (skin) {
            skin->revision = mesh.Revision();
            skin->mesh = &mesh;
        }
        return;
    }

    // The cell tests of one line (fixed x and y, every z), read once and
    // kept for the neighbouring lines instead of asking the grids again for
    // every face. A side neighbour shows through when its health is below
    // full: no block, or a damaged one drawn by its own block object. An
    // intact block has its full health. The flags are bool, not bytes: a
    // byte store may alias the grids, which would make every read reload
    // them.
    const auto szZ = static_cast<size_t>(sizeZ);
    const auto scratch = std::make_unique<bool[]>(6 * szZ);
    bool* intact = scratch.get();       // line x
    bool* nextIntact = intact + szZ;    // line x + 1
    bool* previousShows = nextIntact + szZ;  // line x - 1; read only when x > 0
    bool* shows = previousShows + szZ;       // line x
    bool* nextShows = shows + szZ;           // line x + 1
    bool* emptyAbove = nextShows + szZ;      // line x, row y + 1

    const auto readLine = [&](int x, int y, bool* intactOut, bool* showsOut) {
        for (int z = 0; z < sizeZ; ++z) {
            const int health = cells.Get(x, y, z);
            const int full = maxHealthCells.Get(x, y, z);
            intactOut[z] = health > 0 && health == full;
            showsOut[z] = health < full;
        }
    };

    for (int y = yBegin; y < yEnd; ++y) {
        const auto fy = static_cast<float>(y);
        const float y1 = fy + 1.0f;
        const bool topRow = y == totalHeight - 1;
        readLine(0, y, intact, shows);
        for (int x = 0; x < sizeX; ++x) {
            const auto fx = static_cast<float>(x);
            const float x1 = fx + 1.0f;
            const bool lastX = x == sizeX - 1;
            if (!lastX) readLine(x + 1, y, nextIntact, nextShows);
            // Only an empty cell uncovers the top: a damaged block above
            // still hides it.
            for (int z = 0; z < sizeZ; ++z) emptyAbove[z] = topRow || cells.Get(x, y + 1, z) == 0;

            const size_t lineFacesBefore = mesh.vertices.size() / 4;
            for (int z = 0; z < sizeZ; ++z) {
                if (!intact[z]) continue;
                const size_t facesBefore = skin ? mesh.vertices.size() : 0;
                const auto fz = static_cast<float>(z);
                const float z1 = fz + 1.0f;

                if (!hideBackSides && (x == 0 || previousShows[z])) {
                    EmitFace(mesh, {-1, 0, 0}, {fx, fy, fz}, {fx, fy, z1}, {fx, y1, fz}, {fx, y1, z1});
                }
                if (lastX || nextShows[z]) {
                    EmitFace(mesh, {1, 0, 0}, {x1, fy, fz}, {x1, y1, fz}, {x1, fy, z1}, {x1, y1, z1});
                }
                if (!hideBackSides && (z == 0 || shows[z - 1])) {
                    EmitFace(mesh, {0, 0, -1}, {fx, fy, fz}, {fx, y1, fz}, {x1, fy, fz}, {x1, y1, fz});
                }
                if (z == sizeZ - 1 || shows[z + 1]) {
                    EmitFace(mesh, {0, 0, 1}, {fx, fy, z1}, {x1, fy, z1}, {fx, y1, z1}, {x1, y1, z1});
                }
                if (emptyAbove[z]) {
                    EmitFace(mesh, {0, 1, 0}, {fx, y1, fz}, {fx, y1, z1}, {x1, y1, fz}, {x1, y1, z1});
                }
                if (skin) {
                    const size_t line = static_cast<size_t>(y - yBegin) * sizeX + x;
                    skin->cellFaces[line * szZ + z] = static_cast<uint8_t>((mesh.vertices.size() - facesBefore) / 4);
                }
            }
            if (skin)
                skin->lineFaces[static_cast<size_t>(y - yBegin) * sizeX + x] =
                    static_cast<uint32_t>(mesh.vertices.size() / 4 - lineFacesBefore);

            // Slide one line along x.
            std::swap(previousShows, shows);
            std::swap(shows, nextShows);
            std::swap(intact, nextIntact);
        }
    }

    mesh.MarkModified();
    if (skin) {
        skin->revision = mesh.Revision();
        skin->mesh = &mesh;
    }
}

void LayerMesher::UpdateMesh(const Grid3<int>& cells, const Grid3<int>& maxHealthCells, const LayerData& layerData,
                             bool hideBackSides) {
    engine::MeshFilter* filter = layerData.meshFilter.Get();
    if (!filter) return;
    const std::shared_ptr<engine::Mesh>& current = filter->GetMesh();
    LayerSkin* skin = layerData.skin.get();
    if (current && current.use_count() == 1) {
        Build(cells, maxHealthCells, layerData.firstIndexY, layerData.lastIndexY, hideBackSides, *current, skin);
        return;
    }
    auto fresh = std::make_shared<engine::Mesh>();
    if (current) {
        // One hit changes the skin by a few faces: start at the old size.
        fresh->vertices.reserve(current->vertices.size());
        fresh->normals.reserve(current->normals.size());
        fresh->indices.reserve(current->indices.size());
    }
    Build(cells, maxHealthCells, layerData.firstIndexY, layerData.lastIndexY, hideBackSides, *fresh, skin);
    filter->SetMesh(std::move(fresh));
}

namespace {

// The faces of one cell, in the order Build writes them, by the same rules.
struct CellFaces {
    int count = 0;
    glm::vec3 vertices[20];
    glm::vec3 normals[5];
};

void Emit(CellFaces& out, glm::vec3 normal, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    glm::vec3* v = out.vertices + 4 * out.count;
    v[0] = a;
    v[1] = b;
    v[2] = c;
    v[3] = d;
    out.normals[out.count++] = normal;
}

CellFaces FacesOf(const Grid3<int>& cells, const Grid3<int>& maxHealthCells, int x, int y, int z, bool hideBackSides) {
    CellFaces out;
    const int health = cells.Get(x, y, z);
    if (health <= 0 || health != maxHealthCells.Get(x, y, z)) return out;
    const int sizeX = cells.GetLength(0), sizeZ = cells.GetLength(2);
    const auto shows = [&](int cx, int cz) { return cells.Get(cx, y, cz) < maxHealthCells.Get(cx, y, cz); };
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    const float x1 = fx + 1.0f, y1 = fy + 1.0f, z1 = fz + 1.0f;
    if (!hideBackSides && (x == 0 || shows(x - 1, z)))
        Emit(out, {-1, 0, 0}, {fx, fy, fz}, {fx, fy, z1}, {fx, y1, fz}, {fx, y1, z1});
    if (x == sizeX - 1 || shows(x + 1, z)) Emit(out, {1, 0, 0}, {x1, fy, fz}, {x1, y1, fz}, {x1, fy, z1}, {x1, y1, z1});
    if (!hideBackSides && (z == 0 || shows(x, z - 1)))
        Emit(out, {0, 0, -1}, {fx, fy, fz}, {fx, y1, fz}, {x1, fy, fz}, {x1, y1, fz});
    if (z == sizeZ - 1 || shows(x, z + 1)) Emit(out, {0, 0, 1}, {fx, fy, z1}, {x1, fy, z1}, {fx, y1, z1}, {x1, y1, z1});
    if (y == cells.GetLength(1) - 1 || cells.Get(x, y + 1, z) == 0)
        Emit(out, {0, 1, 0}, {fx, y1, fz}, {fx, y1, z1}, {x1, y1, fz}, {x1, y1, z1});
    return out;
}

}  // namespace

void LayerMesher::UpdateCell(const Grid3<int>& cells, const Grid3<int>& maxHealthCells, const LayerData& layerData,
                             bool hideBackSides, const glm::ivec3& cell) {
    engine::MeshFilter* filter = layerData.meshFilter.Get();
    if (!filter) return;
    const std::shared_ptr<engine::Mesh>& current = filter->GetMesh();
    LayerSkin* skin = layerData.skin.get();
    const int yBegin = std::max(layerData.firstIndexY, 0);
    const int yEnd = std::min(layerData.lastIndexY, cells.GetLength(1));
    const bool described = current && current.use_count() == 1 && skin && skin->mesh == current.get() &&
                           skin->revision == current->Revision() && skin->hideBackSides == hideBackSides &&
                           skin->yBegin == yBegin && skin->rows == std::max(yEnd - yBegin, 0) &&
                           skin->sizeX == cells.GetLength(0) && skin->sizeZ == cells.GetLength(2) &&
                           current->vertices.size() == current->normals.size() && current->colors.empty();
    if (!described) {
        UpdateMesh(cells, maxHealthCells, layerData, hideBackSides);
        return;
    }
    engine::Mesh& mesh = *current;

    // The cells whose faces look at `cell`, in build order: the one below,
    // the ones beside it along x and z, itself.
    const glm::ivec3 around[] = {cell + glm::ivec3(0, -1, 0), cell + glm::ivec3(-1, 0, 0), cell + glm::ivec3(0, 0, -1),
                                 cell, cell + glm::ivec3(0, 0, 1), cell + glm::ivec3(1, 0, 0)};
    const size_t sizeX = static_cast<size_t>(skin->sizeX), sizeZ = static_cast<size_t>(skin->sizeZ);
    struct Splice {
        size_t index, line;
        size_t first;  // its first face in the old list
        size_t had;
        CellFaces faces;
    };
    Splice splices[6];
    size_t count = 0;
    size_t line = 0, lineStart = 0, scanned = 0;  // faces before `line`, summed as far as `scanned` lines
    for (const glm::ivec3& c : around) {
        if (!cells.Contains(c) || c.y < yBegin || c.y >= yEnd) continue;
        Splice& s = splices[count++];
        s.line = static_cast<size_t>(c.y - yBegin) * sizeX + static_cast<size_t>(c.x);
        s.index = s.line * sizeZ + static_cast<size_t>(c.z);
        for (; scanned < s.line; ++scanned) lineStart += skin->lineFaces[scanned];
        line = s.line;
        s.first = lineStart;
        for (size_t i = line * sizeZ; i < s.index; ++i) s.first += skin->cellFaces[i];
        s.had = skin->cellFaces[s.index];
        s.faces = FacesOf(cells, maxHealthCells, c.x, c.y, c.z, hideBackSides);
    }

    // One move per stretch of faces between the splices: those going left
    // first, left to right, then those going right, right to left; the
    // stretches' new places never overlap, so nothing is read after it has
    // been written over.
    const size_t oldFaces = mesh.vertices.size() / 4;
    std::ptrdiff_t shift[6];
    std::ptrdiff_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        total += static_cast<std::ptrdiff_t>(splices[i].faces.count) - static_cast<std::ptrdiff_t>(splices[i].had);
        shift[i] = total;
    }
    const size_t newFaces = static_cast<size_t>(static_cast<std::ptrdiff_t>(oldFaces) + total);
    const auto stretch = [&](size_t i) {  // the old faces after splice i, up to the next one
        const size_t from = splices[i].first + splices[i].had;
        return std::pair<size_t, size_t>{from, (i + 1 < count ? splices[i + 1].first : oldFaces) - from};
    };
    const auto move = [&](std::vector<glm::vec3>& list) {
        if (total > 0) list.resize(4 * newFaces);
        const auto shiftStretch = [&](size_t i) {
            const auto [from, length] = stretch(i);
            if (length == 0 || shift[i] == 0) return;
            const auto to = static_cast<size_t>(static_cast<std::ptrdiff_t>(from) + shift[i]);
            std::memmove(list.data() + 4 * to, list.data() + 4 * from, 4 * length * sizeof(glm::vec3));
        };
        for (size_t i = 0; i < count; ++i)
            if (shift[i] < 0) shiftStretch(i);
        for (size_t i = count; i-- > 0;)
            if (shift[i] > 0) shiftStretch(i);
    };
    move(mesh.vertices);
    move(mesh.normals);
    for (size_t i = 0; i < count; ++i) {
        const Splice& s = splices[i];
        const size_t at = 4 * static_cast<size_t>(static_cast<std::ptrdiff_t>(s.first) + (i ? shift[i - 1] : 0));
        const auto has = static_cast<size_t>(s.faces.count);
        std::copy(s.faces.vertices, s.faces.vertices + 4 * has, mesh.vertices.begin() + static_cast<std::ptrdiff_t>(at));
        for (size_t f = 0; f < has; ++f)
            std::fill_n(mesh.normals.begin() + static_cast<std::ptrdiff_t>(at + 4 * f), 4, s.faces.normals[f]);
        skin->cellFaces[s.index] = static_cast<uint8_t>(has);
        skin->lineFaces[s.line] = static_cast<uint32_t>(skin->lineFaces[s.line] + has - s.had);
    }
    if (total < 0) {
        mesh.vertices.resize(4 * newFaces);
        mesh.normals.resize(4 * newFaces);
    }

    // A face's indices depend only on its place in the list, so the list
    // only grows or shrinks at its end.
    const size_t faceCount = mesh.vertices.size() / 4;
    const size_t hadFaces = mesh.indices.size() / 6;
    mesh.indices.resize(6 * faceCount);
    for (size_t f = hadFaces; f < faceCount; ++f) {
        const auto n = static_cast<uint32_t>(4 * f);
        uint32_t* i = mesh.indices.data() + 6 * f;
        i[0] = n + 1;
        i[1] = n + 3;
        i[2] = n;
        i[3] = n;
        i[4] = n + 3;
        i[5] = n + 2;
    }
    mesh.MarkModified();
    skin->revision = mesh.Revision();
}

}  // namespace stratum
