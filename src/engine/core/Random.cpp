#include "engine/core/Random.h"

namespace engine {
namespace {
constexpr uint64_t kDefaultSeed = 0x5EEDu;
// Any fixed odd constant keeps the cosmetic stream apart from the gameplay one.
constexpr uint64_t CosmeticSeed(uint64_t seed) { return seed ^ 0x9E3779B97F4A7C15ull; }
}  // namespace

RandomStream& Random::Gameplay() {
    static RandomStream stream(kDefaultSeed);
    return stream;
}

RandomStream& Random::Cosmetic() {
    static RandomStream stream(CosmeticSeed(kDefaultSeed));
    return stream;
}

void Random::Seed(uint64_t seed) {
    Gameplay().Seed(seed);
    Cosmetic().Seed(CosmeticSeed(seed));
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps the range uniform.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw;
    do {
        draw = generator_();
    } while (draw >= limit);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

float RandomStream::Value() {
    // 24 random bits over 2^24 steps, so both 0 and 1 are reachable.
    const uint64_t bits = generator_() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
