// Seedable random streams: a seeded run repeats exactly. Gameplay draws from
// the `Random` statics; looks and sounds (flying coins, sound variation,
// hats, poses) draw from Random::Cosmetic(), so whether cosmetic work runs at
// all never changes what the game does.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed) : generator_(seed) {}
    void Seed(uint64_t seed) { generator_.seed(seed); }
    // Uniform in [minInclusive, maxExclusive); equal or reversed bounds give minInclusive.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive], both ends reachable.
    float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1].
    float Value();

private:
    // mt19937_64 is specified bit for bit by the standard, so seeded runs
    // repeat across compilers; the distributions are our own for the same reason.
    std::mt19937_64 generator_;
};

class Random {
public:
    // Seeds both streams (the cosmetic one from a value derived from `seed`).
    static void Seed(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive) { return Gameplay().Range(minInclusive, maxExclusive); }
    static float Range(float minInclusive, float maxInclusive) { return Gameplay().Range(minInclusive, maxInclusive); }
    static float Value() { return Gameplay().Value(); }

    static RandomStream& Gameplay();
    static RandomStream& Cosmetic();
};

}  // namespace engine
