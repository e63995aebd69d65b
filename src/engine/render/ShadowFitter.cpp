// The visible part of the scene (each camera's frustum cut by the scene's
// bounds) measured across the light.
#include "engine/render/ShadowFitter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
namespace {

// The twelve edges of a box's corners numbered by bits (x 1, y 2, z 4).
constexpr std::array<std::array<int, 2>, 12> kEdges{{{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                                    {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};

// The part of segment a-b inside the box, as parameters t0 <= t1; false when none.
bool ClipToBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& lo, const glm::vec3& hi, float& t0, float& t1) {
    t0 = 0.0f;
    t1 = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = b[axis] - a[axis];
        if (std::abs(d) < 1e-12f) {
            if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
            continue;
        }
        float near = (lo[axis] - a[axis]) / d, far = (hi[axis] - a[axis]) / d;
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1) return false;
    }
    return true;
}

// The part of clip-space segment a-b inside the view volume (-w..w on each
// axis); clip space is linear along a world segment, so the parameters
// hold for the world points too.
bool ClipToView(const glm::vec4& a, const glm::vec4& b, float& t0, float& t1) {
    t0 = 0.0f;
    t1 = 1.0f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            // Inside where w - sign * coordinate >= 0.
            const float da = a.w - sign * a[axis], db = b.w - sign * b[axis];
            if (da < 0.0f && db < 0.0f) return false;
            if (da < 0.0f) t0 = std::max(t0, da / (da - db));
            if (db < 0.0f) t1 = std::min(t1, da / (da - db));
            if (t0 > t1) return false;
        }
    return true;
}

// The corners of the view volume's intersection with the box lie among:
// the frustum's corners in the box, the box's corners in the frustum, and
// where each one's edges cross the other's faces.
void VisiblePoints(const glm::mat4& viewProj, const glm::vec3& lo, const glm::vec3& hi, std::vector<glm::vec3>& out) {
    const glm::mat4 inverse = glm::inverse(viewProj);
    std::array<glm::vec3, 8> frustum, box;
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 p = inverse * glm::vec4((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1, 1);
        frustum[static_cast<size_t>(i)] = glm::vec3(p) / p.w;
        box[static_cast<size_t>(i)] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    }
    float t0 = 0, t1 = 0;
    for (const auto& e : kEdges) {
        const glm::vec3 &a = frustum[static_cast<size_t>(e[0])], &b = frustum[static_cast<size_t>(e[1])];
        if (ClipToBox(a, b, lo, hi, t0, t1)) {
            out.push_back(a + (b - a) * t0);
            out.push_back(a + (b - a) * t1);
        }
        const glm::vec3 &c = box[static_cast<size_t>(e[0])], &d = box[static_cast<size_t>(e[1])];
        if (ClipToView(viewProj * glm::vec4(c, 1.0f), viewProj * glm::vec4(d, 1.0f), t0, t1)) {
            out.push_back(c + (d - c) * t0);
            out.push_back(c + (d - c) * t1);
        }
    }
}

}  // namespace

ShadowFit ShadowFitter::Fit(const glm::vec3& boundsMin, const glm::vec3& boundsMax, const glm::vec3& toLight,
                            std::span<const glm::mat4> cameras, int maxSize) {
    const glm::vec3 center = (boundsMin + boundsMax) * 0.5f;
    const float radius = std::max(0.5f * glm::length(boundsMax - boundsMin), 1.0f);
    const glm::vec3 up = std::abs(toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view = glm::lookAtLH(center + toLight * radius * 2.0f, center, up);
    // Across the light, the whole scene is within the radius of its centre.
    glm::vec2 lo(-radius), hi(radius);
    const float texel = 2.0f * radius / static_cast<float>(maxSize);
    if (!cameras.empty()) {
        std::vector<glm::vec3> points;
        for (const glm::mat4& camera : cameras) VisiblePoints(camera, boundsMin, boundsMax, points);
        glm::vec2 seenLo(std::numeric_limits<float>::max()), seenHi(std::numeric_limits<float>::lowest());
        for (const glm::vec3& p : points) {
            const glm::vec2 q(view * glm::vec4(p, 1.0f));
            seenLo = glm::min(seenLo, q);
            seenHi = glm::max(seenHi, q);
        }
        // On the texel grid of the whole scene's map, so that a texel covers
        // the same ground as it would there and stays put while the view
        // moves (no crawling shadow edges).
        const glm::vec2 whole(-radius);
        lo = glm::max(lo, whole + glm::floor((seenLo - whole) / texel) * texel);
        hi = glm::min(hi, whole + glm::ceil((seenHi - whole) / texel) * texel);
        // Nothing of the scene in view: one texel is map enough.
        hi = glm::max(hi, lo + texel);
    }
    ShadowFit fit;
    fit.width = std::clamp(static_cast<int>(std::lround((hi.x - lo.x) / texel)), 1, maxSize);
    fit.height = std::clamp(static_cast<int>(std::lround((hi.y - lo.y) / texel)), 1, maxSize);
    const glm::mat4 proj = glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, radius * 0.5f, radius * 3.5f);
    fit.viewProj = proj * view;
    return fit;
}

}  // namespace engine
