// Scene building: a registered builder splits its work into steps, which an
// asynchronous load runs one per frame while reporting progress. A step's
// weight is its share of the progress (a negative or NaN weight counts as 0;
// with every weight 0 the steps share it equally); a wait step is asked each
// frame until work done elsewhere (a worker thread) is ready, so the bar
// moves while it runs. A step that throws is logged and the load goes on.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class SceneSteps {
public:
    void Add(std::function<void()> step, float weight = 1.0f) {
        steps_.push_back({std::move(step), {}, {}, Weight(weight)});
    }
    // `ready` is asked once a frame until it answers true; `progress` (0..1,
    // optional) is the share done meanwhile. A synchronous load blocks on it.
    void AddWait(std::function<bool()> ready, float weight = 1.0f, std::function<float()> progress = {}) {
        steps_.push_back({{}, std::move(ready), std::move(progress), Weight(weight)});
    }
    size_t Count() const { return steps_.size(); }

private:
    friend class World;
    static float Weight(float w) { return w > 0.0f && w <= std::numeric_limits<float>::max() ? w : 0.0f; }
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
