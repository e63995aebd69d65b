// Scene building: a registered builder splits its work into steps, which an
// asynchronous load runs one per frame while reporting progress.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class SceneSteps {
public:
    void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }
    size_t Count() const { return steps_.size(); }

private:
    friend class World;
    std::vector<std::function<void()>> steps_;
};

using SceneBuilder = std::function<void(SceneSteps&)>;

// What LoadSceneAsync returns: progress 0..1, and done once the new scene has
// replaced the old one.
struct SceneLoadOperation {
    std::string sceneName;
    float progress = 0.0f;
    bool isDone = false;
    Event<> completed;
};

}  // namespace engine
