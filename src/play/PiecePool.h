// Internal to src/play: the steps shared by the effect pools (PlayFeedback,
// TapBurst), whose pieces are built once and reused. A piece is any struct
// with `object` (its GameObject) and `age` (real seconds, < 0: free).
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace stratum::detail {

inline engine::RectTransform& RectOf(engine::GameObject& o) { return *o.GetComponent<engine::RectTransform>(); }

// Ages a live piece by `dt` real seconds and frees it past `lifetime`,
// showing or hiding its object to match. The fraction of its life gone,
// or nothing when it is free.
template <class Piece>
std::optional<float> Age(Piece& piece, engine::GameObject& o, float lifetime, float dt) {
    if (piece.age >= 0.0f) piece.age += dt;
    if (piece.age > lifetime) piece.age = -1.0f;
    o.SetActive(piece.age >= 0.0f);
    if (piece.age < 0.0f) return std::nullopt;
    return piece.age / lifetime;
}

template <class Piece>
int CountLive(const std::vector<Piece>& pool) {
    return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](const Piece& p) { return p.age >= 0.0f; }));
}

}  // namespace stratum::detail
