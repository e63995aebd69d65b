// The mesh slot of an object: which mesh its MeshRenderer draws.
#pragma once

#include <memory>
#include <utility>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter : public Component {
public:
    // Shared: the slot keeps the mesh alive, and whoever built it may keep a
    // handle too. Empty until a mesh is put in.
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
