// Scene building: a registered builder splits its work into steps, which an
// asynchronous load runs one per frame while reporting progress. A step's
// weight is its share of the progress; a wait step is asked each frame until
// work done elsewhere (a worker thread) is ready, so the bar moves while it runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class SceneSteps {
public:
    void Add(std::function<void()> step, float weight = 1.0f) {
        steps_.push_back({std::move(step), {}, {}, weight});
    }
    // `ready` is asked once a frame until it answers true; `progress` (0..1,
    // optional) is the share done meanwhile. A synchronous load blocks on it.
    void AddWait(std::function<bool()> ready, float weight = 1.0f, std::function<float()> progress = {}) {
        steps_.push_back({{}, std::move(ready), std::move(progress), weight});
    }
    size_t Count() const { return steps_.size(); }

private:
    friend class World;
    struct Step {
        std::function<void()> run;
        std::function<bool()> ready;
        std::function<float()> progress;
        float weight = 1.0f;
    };
    std::vector<Step> steps_;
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
