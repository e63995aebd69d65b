// Signed distance fields of plain shapes, for painting sprites in code: each
// returns how far `p` lies outside the shape (negative inside), in the
// units of a sprite cell's own space (x right, y up, -1..1 across).
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace engine::shapes {

float Circle(glm::vec2 p, glm::vec2 centre, float radius);
// A rectangle of half extents `half` with corners rounded by `radius`.
float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius);
// A stroke from a to b, `halfWidth` either side, with round ends.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth);
// Any simple polygon, its corners in order.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& corners);
// The corners of a star of `points` points, the first at `rotation` radians
// clockwise from straight up.
std::vector<glm::vec2> Star(glm::vec2 centre, float outer, float inner, int points, float rotation = 0.0f);

// An opaque 0xRRGGBB colour (or one of opacity `a`).
Color Hex(uint32_t rgb, float a = 1.0f);

}  // namespace engine::shapes
