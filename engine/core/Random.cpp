/*
 * Draws whole numbers and reals from one seeded generator, with scripted values replacing
 * whole-number draws while any remain. The noise function is separate: it hashes grid corners and
 * uses neither seed nor script.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace Engine {

int Random::Range(int min, int maxExclusive) {
    // An empty range returns before touching the script or the generator, so it uses up no draw.
    if (maxExclusive <= min) return min;
    if (!scripted_.empty()) {
        int v = scripted_.front();
        scripted_.pop_front();
        // With a range of 0 to 5, a scripted 9 becomes 4.
        return std::clamp(v, min, maxExclusive - 1);
    }
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(gen_);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Both ends included: draw on a fine integer grid over [0, 1].
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    // A float holds every whole number up to 2^24 exactly, so t can be exactly 0 or 1.
    float t = static_cast<float>(d(gen_)) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

namespace {
// Runs from 0 to 1 with flat ends, so neighbouring cells join without a visible crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Grad(int hash, float x, float y) {
    switch (hash & 3) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        default: return -x - y;
    }
}
int Hash(int x, int y) {
    // Unsigned arithmetic makes overflow wrap in a defined way, for negative coordinates too.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>(h ^ (h >> 16));
}
}  // namespace

float Random::PerlinNoise(float x, float y) {
    // Floor, not truncation, keeps offsets in range below zero: -0.25 falls in cell -1 at offset
    // 0.75.
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float xf = x - static_cast<float>(xi), yf = y - static_cast<float>(yi);
    float u = Fade(xf), v = Fade(yf);
    float n00 = Grad(Hash(xi, yi), xf, yf);
    float n10 = Grad(Hash(xi + 1, yi), xf - 1, yf);
    float n01 = Grad(Hash(xi, yi + 1), xf, yf - 1);
    float n11 = Grad(Hash(xi + 1, yi + 1), xf - 1, yf - 1);
    float a = n00 + u * (n10 - n00);
    float b = n01 + u * (n11 - n01);
    float n = a + v * (b - a);
    // Shifts noise centred on 0 to centre on 0.5, the value at whole-number coordinates.
    return std::clamp((n + 1) / 2, 0.0f, 1.0f);
}

}  // namespace Engine
