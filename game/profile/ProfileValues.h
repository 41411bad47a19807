#pragma once
// Safe arithmetic on the profile's numbers and the meaningful range of every key.
//
// Counters and amounts (coins, distances, points, day counts) are 32-bit ints in the store:
// Add() saturates at the int limits instead of overflowing, so a reward on a balance near the
// limit stays at the limit. Repair() runs once a profile is opened: a value outside its key's
// meaningful range (an upgrade level of 99, a negative balance, a NaN best time, a flag of 7) is
// clamped or reset, each with a log line, and a key whose stored row could not be read gets its
// first-start value back. Every other value is left exactly as it was.
#include <cstdint>
#include <string_view>

namespace haulage {

class ProfileValues {
public:
    // a + b, held inside the 32-bit int range.
    static std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b);
    // Adds `amount` to the int under `key` (absent reads 0), saturating.
    static void Add(std::string_view key, std::int64_t amount);
    // Whole units of a distance or amount held as a float: truncated, NaN as 0, held inside the
    // 32-bit int range (a float cast to int outside it is undefined).
    static std::int32_t WholeUnits(double value);

    // Checks every stored key the game knows against its meaningful range and repairs what lies
    // outside it (see above). Returns how many keys it changed.
    static int Repair();
};

}  // namespace haulage
