#pragma once
#include <cstdint>

namespace haulage {

// The one source of randomness of the game; tests fix the seed.
class Random {
public:
    static void InitState(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);    // min when max <= min
    static float Range(float minInclusive, float maxInclusive);
    static float value();                                    // 0..1
    static std::uint32_t Next();
};

}  // namespace haulage
