// One seedable random source per runtime, with an optional scripted sequence for tests.
#pragma once
#include <cstdint>
#include <deque>
#include <random>

namespace Engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 12345) : gen_(seed) {}
    void Seed(std::uint32_t seed) { gen_.seed(seed); }
    // Whole number in [min, maxExclusive); maxExclusive <= min gives min.
    int Range(int min, int maxExclusive);
    // Whole number in [min, max].
    int RangeInclusive(int min, int max) { return Range(min, max + 1); }
    // Real in [min, max], both ends included.
    float Range(float min, float max);
    float Value() { return Range(0.0f, 1.0f); }
    // The next whole-number draws come from this list first (each clamped into its range).
    void Script(std::deque<int> values) { scripted_ = std::move(values); }
    // 2D Perlin-style noise in [0, 1], smooth and deterministic.
    static float PerlinNoise(float x, float y);

private:
    std::mt19937 gen_;
    std::deque<int> scripted_;
};

}  // namespace Engine
