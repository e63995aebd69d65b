// What the level generator needs of the crushing scene: take a treasure
// object whose last covering block has just been destroyed.
#pragma once

namespace engine {
class GameObject;
}

namespace stratum {

class ICrushingManager {
public:
    virtual ~ICrushingManager() = default;
    // `treasure` is still a child of the level's treasure parent; the crushing
    // scene takes it where it lies.
    virtual void SetObject(engine::GameObject& treasure) = 0;
};

}  // namespace stratum
