/*
 * Turns tween progress into a position on a polyline. Startup builds the points and their running
 * lengths from where the object stands; Apply scales progress to a distance, lets PointAt find the
 * segment, moves the object, reports waypoints reached and then turns it. Apply does nothing until
 * Startup has produced at least two points.
 */
#include "engine/tween/PathTween.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

PathTween::PathTween(Transform& transform, std::vector<glm::vec3> waypoints, float duration)
    : Tween(duration), object_(&transform.gameObject()), waypoints_(std::move(waypoints)) {
    SetTarget(&transform.gameObject());
    ease_ = Ease::Linear;
}

void PathTween::Startup() {
    points_.clear();
    cumulative_.clear();
    if (!object_) return;
    points_.push_back(object_->transform().Position());
    points_.insert(points_.end(), waypoints_.begin(), waypoints_.end());
    float total = 0.0f;
    cumulative_.push_back(0.0f);
    for (size_t i = 1; i < points_.size(); ++i) {
        total += glm::distance(points_[i - 1], points_[i]);
        cumulative_.push_back(total);
    }
}

glm::vec3 PathTween::PointAt(float distance, int* segment) const {
    const size_t last = points_.size() - 1;
    for (size_t i = 1; i <= last; ++i) {
        // With lengths 0, 4, 10, distance 7 falls in segment 1 at t = 0.5. The last segment also
        // takes distances beyond the total, clamped to its end.
        if (distance <= cumulative_[i] || i == last) {
            const float length = cumulative_[i] - cumulative_[i - 1];
            // A zero-length segment, from repeated points, yields its end point instead of
            // dividing by zero.
            const float t = length > 0.0f ? std::clamp((distance - cumulative_[i - 1]) / length, 0.0f, 1.0f) : 1.0f;
            if (segment) *segment = static_cast<int>(i - 1);
            return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
        }
    }
    if (segment) *segment = 0;
    return points_.back();
}

void PathTween::Apply(float progress) {
    if (!object_ || points_.size() < 2) return;
    Transform& t = object_->transform();
    const float total = cumulative_.back();
    const float distance = total * progress;
    int segment = 0;
    t.SetPosition(PointAt(distance, &segment));

    // Segment i heads for waypoint i; arriving at the end reports the count.
    const int waypoint = progress >= 1.0f ? static_cast<int>(waypoints_.size()) : segment;
    // Steps one at a time, so a frame that jumps from segment 0 to 2 still reports both 1 and 2.
    while (currentWaypoint_ < waypoint) {
        ++currentWaypoint_;
        if (onWaypointChange_) onWaypointChange_(currentWaypoint_);
        // The callback may have ended the tween or destroyed the object, which would leave `t`
        // dangling.
        if (!IsActive() || !object_) return;
    }

    if (lookAhead_ >= 0.0f && total > 0.0f) {
        glm::vec3 here = t.Position();
        glm::vec3 ahead = PointAt(std::min(total, distance + total * lookAhead_), nullptr);
        glm::vec3 dir = ahead - here;
        // At the path's end the point ahead is the current one, so the segment's own direction is
        // used.
        if (dir.x * dir.x + dir.z * dir.z < 1e-10f && segment >= 0) dir = points_[static_cast<size_t>(segment) + 1] - points_[static_cast<size_t>(segment)];
        if (dir.x * dir.x + dir.z * dir.z > 1e-10f) {
            // Yaw 0 faces +Z; a direction along +X gives a quarter turn.
            const float yaw = std::atan2(dir.x, dir.z);
            t.SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
        }
    }
}

}  // namespace engine
