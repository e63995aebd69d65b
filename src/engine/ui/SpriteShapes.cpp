/*
 * Computes signed distances from a point to simple shapes, plus the corners of stars and colours
 * from packed hex.
 */
#include "engine/ui/SpriteShapes.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine::shapes {

using glm::vec2;

float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

float Box(vec2 p, vec2 c, vec2 half, float radius) {
    // q is measured from the centre of the corner's rounding: its positive part gives the distance
    // outside, and its larger component, when negative, the depth inside.
    const vec2 q = glm::abs(p - c) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(vec2 p, vec2 a, vec2 b, float halfWidth) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

float Polygon(vec2 p, const std::vector<vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // An edge that crosses the height of p on one side of it flips the sign, so an odd number
        // of crossings means p is inside.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<vec2> Star(vec2 c, float outer, float inner, int points, float rotation) {
    std::vector<vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = rotation + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
        // Even corners are tips and odd ones notches, so 5 points give 10 corners 36 degrees
        // apart.
        const float r = (i % 2 == 0) ? outer : inner;
        v.push_back(c + vec2(std::sin(a), std::cos(a)) * r);
    }
    return v;
}

Color Hex(uint32_t rgb, float a) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

}  // namespace engine::shapes
