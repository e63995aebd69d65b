// Moves a transform through waypoints along straight segments, at constant
// speed over the whole path unless another ease is set. The path starts at the
// transform's position when the tween starts, so segment i runs towards
// waypoint i; OnWaypointChange reports i when the transform starts segment i
// (0 at once) and the waypoint count on arrival.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class Transform;

class PathTween : public Tween {
public:
    PathTween(Transform& transform, std::vector<glm::vec3> waypoints, float duration);

    PathTween& OnWaypointChange(std::function<void(int)> callback) {
        onWaypointChange_ = std::move(callback);
        return *this;
    }
    // Faces the point `fraction` of the path ahead (0.1 = a tenth), turning
    // about the vertical axis only.
    PathTween& SetLookAhead(float fraction) {
        lookAhead_ = fraction;
        return *this;
    }
    const std::vector<glm::vec3>& Points() const { return points_; }

protected:
    void Startup() override;
    void Apply(float progress) override;
    void Restarted() override { currentWaypoint_ = -1; }

private:
    glm::vec3 PointAt(float distance, int* segment) const;

    Ref<GameObject> object_;
    std::vector<glm::vec3> waypoints_;
    std::vector<glm::vec3> points_;      // start + waypoints
    std::vector<float> cumulative_;      // path length up to each point
    float lookAhead_ = -1.0f;
    int currentWaypoint_ = -1;
    std::function<void(int)> onWaypointChange_;
};

using PathTweenPtr = std::shared_ptr<PathTween>;

}  // namespace engine
