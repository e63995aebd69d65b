// A loaded scene: a name and the objects created in it. Objects marked
// DontDestroyOnLoad move to the World's persistent scene.
#pragma once

#include <string>

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    // While building, new components wait to be awakened together, in
    // execution order, when the scene is complete.
    bool IsBuilding() const { return building_; }

private:
    friend class World;
    std::string name_;
    bool building_ = false;
};

}  // namespace engine
