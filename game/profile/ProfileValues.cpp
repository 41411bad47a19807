/*
 * Does bounded arithmetic on stored ints and repairs a profile against one set of rules. Repair()
 * first restores the keys whose rows could not be read, then walks the stored entries: RuleOf()
 * turns a key's name into a Rule, TypeOf() gives the store type that rule expects, and
 * RepairedInt(), RepairedFloat() or CleanName() works out the value to keep. The two number
 * helpers return nullopt for a value that may stay, so it is not written again. A key without a
 * rule is passed by.
 */
#include "game/profile/ProfileValues.h"

#include "engine/core/Log.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Utf8.h"
#include "game/profile/FirstStartProfile.h"
#include "game/profile/ProfileKeys.h"
#include "packages/dailyreward/DailyReward.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace haulage {

namespace {

using K = ProfileKeys;
// Both limits are held in 64 bits so that doubling them or comparing a wide sum with them does not
// overflow.
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

// The kind decides two things: the store type a key must have (TypeOf) and what replaces a bad
// value (RepairedInt, RepairedFloat, CleanName). A new kind that is not an int needs its own case
// in TypeOf(), whose default is Int.
enum class Kind {
    Flag,        // 0 or 1; anything else counts as 0 and becomes 0
    Owned,       // non-zero counts as set; becomes 1
    Clamp,       // lo..hi, held at the nearer end
    Choice,      // lo..hi, anything else becomes lo
    Amount,      // 0 or more
    Seconds,     // a float time: finite and 0 or more, else 0 (none)
    Factor,      // a float setting: finite and within -lo..hi, else 0
    Name,        // a string of printable characters, at most hi of them
    AnyInt,      // presence only
};

// Clamp, Choice and Factor read lo and hi as inclusive bounds, and Name reads hi as its length
// limit. The other kinds ignore both.
struct Rule {
    Kind kind;
    std::int32_t lo = 0, hi = 0;
};

// Digits of an indexed key after its prefix ("EngineLvl3" with "EngineLvl": 3); -1 when not one.
int IndexAfter(std::string_view key, std::string_view prefix) {
    // A key equal to the prefix has no digits and is no indexed key.
    if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) return -1;
    std::string_view digits = key.substr(prefix.size());
    // Indexed() writes no leading zeros, so "EngineLvl03" is refused while "EngineLvl0" passes.
    if (digits.size() > 1 && digits[0] == '0') return -1;
    int n = -1;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole rest must be a number that fits an int: "3x" stops before the end and 99999999999
    // is out of range, so both give -1. A minus sign is parsed too, which is why callers test the
    // lower bound as well.
    return ec == std::errc() && end == digits.data() + digits.size() ? n : -1;
}

// Plain keys are matched by their full name and indexed ones by prefix and index range. Nullopt
// means the key is unknown here, and Repair() then leaves its value alone.
std::optional<Rule> RuleOf(std::string_view key) {
    if (key == K::IsGameStartedFirstTime) return Rule{Kind::AnyInt};
    for (std::string_view k : {K::Coins, K::TotalKM, K::TotalTrafficPoints, K::GameScore, K::CurrentLevelUnlocked,
                               K::DriverAvatar, K::CompanyLogo, std::string_view(DailyReward::kDaysAdvancedKey)})
        if (key == k) return Rule{Kind::Amount};
    for (std::string_view k : {K::CityMode, K::JungleMode, K::DriftMode, K::SnowMode, K::DessertMode, K::ParkingMode,
                               K::OffroadMode, K::Music, K::Sound})
        if (key == k) return Rule{Kind::Flag};
    for (std::string_view k : {K::AudioActive, K::MusicActive})
        if (key == k) return Rule{Kind::Owned};
    for (std::string_view k : {K::CityLevels, K::JungleLevels, K::SnowLevels, K::DessertLevels, K::DriftLevels,
                               K::OffroadLevels})
        if (key == k) return Rule{Kind::Clamp, 0, 9};
    // Parking's newest open level may reach index 10, one more than in the other modes.
    if (key == K::ParkingLevels) return Rule{Kind::Clamp, 0, 10};
    if (key == K::Controls) return Rule{Kind::Choice, 0, 2};
    // Must stay in the order of K::lookCategories, because the loop below pairs the two by
    // position; a swap would check one category's selection against another's item count.
    const std::string_view selected[] = {K::SelectedTexture, K::SelectedRim, K::SelectedFront, K::SelectedProp,
                                         K::SelectedTop};
    for (std::size_t c = 0; c < K::lookCategories.size(); ++c) {
        if (key == selected[c]) return Rule{Kind::Choice, 0, K::lookCategories[c].itemCount - 1};
        const int i = IndexAfter(key, K::lookCategories[c].lockPrefix);
        // With 10 rims, "RimLock9" is an ownership key and "RimLock10" gets no rule; likewise
        // SelectedRim may hold 0 to 9.
        if (i >= 0 && i < K::lookCategories[c].itemCount) return Rule{Kind::Owned};
    }
    if (key == K::Sensitivity) return Rule{Kind::Factor, -100, 100};
    if (key == K::PlayerName || key == K::CompanyName) return Rule{Kind::Name, 0, 256};
    if (int t = IndexAfter(key, K::UnlockTruck); t >= 0 && t < K::truckCount) return Rule{Kind::Flag};
    for (std::string_view prefix : {K::EngineLvl, K::SuspensionLvl, K::BrakeLvl, K::HandlingLvl})
        if (int t = IndexAfter(key, prefix); t >= 0 && t < K::truckCount) return Rule{Kind::Clamp, 0, 5};
    for (int n = 1; n <= K::achievementCount; ++n)
        if (key == K::AchievementCompleted(n)) return Rule{Kind::Flag};
    // Times and stars are numbered by scene, so no upper limit is set on the index here.
    if (IndexAfter(key, K::BestTime) >= 0) return Rule{Kind::Seconds};
    if (IndexAfter(key, K::LevelStar) >= 0) return Rule{Kind::Clamp, 0, 3};
    return std::nullopt;
}

ProfileDatabase::Type TypeOf(Kind k) {
    switch (k) {
        case Kind::Seconds:
        case Kind::Factor: return ProfileDatabase::Type::Float;
        case Kind::Name: return ProfileDatabase::Type::String;
        default: return ProfileDatabase::Type::Int;
    }
}

// Nullopt means the value is fine. Clamp and Choice differ outside their range: an engine level of
// 99 is held at 5, but a selected rim of 12 goes back to 0 rather than to the last rim.
std::optional<std::int32_t> RepairedInt(const Rule& r, std::int32_t v) {
    switch (r.kind) {
        case Kind::Flag: return v == 0 || v == 1 ? std::nullopt : std::optional<std::int32_t>(0);
        case Kind::Owned: return v == 0 || v == 1 ? std::nullopt : std::optional<std::int32_t>(1);
        case Kind::Clamp:
            if (v < r.lo) return r.lo;
            if (v > r.hi) return r.hi;
            return std::nullopt;
        case Kind::Choice: return v >= r.lo && v <= r.hi ? std::nullopt : std::optional<std::int32_t>(r.lo);
        case Kind::Amount: return v >= 0 ? std::nullopt : std::optional<std::int32_t>(0);
        default: return std::nullopt;
    }
}

std::optional<float> RepairedFloat(const Rule& r, float v) {
    // Tested first because each comparison with NaN is false, so the range checks below would let
    // it through.
    if (!std::isfinite(v)) return 0.0f;
    if (r.kind == Kind::Seconds && v < 0.0f) return 0.0f;
    if (r.kind == Kind::Factor && (v < static_cast<float>(r.lo) || v > static_cast<float>(r.hi))) return 0.0f;
    return std::nullopt;
}

// Drops control characters and then cuts at `limit` code points, not bytes, so the cut cannot
// split a multi-byte character. Dropped characters do not use up the limit.
std::string CleanName(std::string_view s, std::size_t limit) {
    std::vector<char32_t> cps = Utf8::Decode(s);
    std::vector<char32_t> kept;
    for (char32_t c : cps)
        if (!Utf8::IsControl(c) && kept.size() < limit) kept.push_back(c);
    return Utf8::Encode(kept);
}

std::string Shown(const ProfileDatabase::Entry& e) {
    switch (e.type) {
        case ProfileDatabase::Type::Int: return std::to_string(e.i);
        case ProfileDatabase::Type::Float: return fmt::format("{}", e.f);
        // Only the first 40 bytes are quoted, to keep a very long string from filling the log; the
        // full size follows.
        case ProfileDatabase::Type::String: return fmt::format("\"{}\" ({} bytes)", e.s.substr(0, 40), e.s.size());
    }
    return "?";
}

// The first-start value of `key`, or its type's absent value.
void WriteFirstValue(std::string_view key, ProfileDatabase::Type type) {
    // A first-start value decides the stored type itself; `type` matters only for a key that has
    // none.
    auto first = FirstStartProfile::ValueOf(key);
    if (first && std::holds_alternative<std::int32_t>(*first))
        ProfileStore::SetInt(key, std::get<std::int32_t>(*first));
    else if (first)
        ProfileStore::SetString(key, std::get<std::string>(*first));
    else if (type == ProfileDatabase::Type::Float)
        ProfileStore::SetFloat(key, 0.0f);
    else if (type == ProfileDatabase::Type::String)
        ProfileStore::SetString(key, "");
    else
        ProfileStore::SetInt(key, 0);
}

}  // namespace

// Adds in 64 bits and narrows only after clamping: 2147483000 + 1000 gives 2147483647 instead of
// wrapping to a negative number.
std::int32_t ProfileValues::SaturatingAdd(std::int32_t a, std::int64_t b) {
    // |b| is capped first so that a + b cannot overflow 64 bits either.
    b = std::clamp<std::int64_t>(b, 2 * kIntMin, 2 * kIntMax);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} + b, kIntMin, kIntMax));
}

void ProfileValues::Add(std::string_view key, std::int64_t amount) {
    const std::int32_t before = ProfileStore::GetInt(key);
    const std::int32_t after = SaturatingAdd(before, amount);
    if (after != std::int64_t{before} + amount)
        Log::Warn("Profile: \"{}\" stays at {}: adding {} to {} would pass the limit", key, after, amount, before);
    ProfileStore::SetInt(key, after);
}

std::int32_t ProfileValues::WholeUnits(double value) {
    // NaN must go first: it fails both limit tests below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(kIntMax)) return static_cast<std::int32_t>(kIntMax);
    if (value <= static_cast<double>(kIntMin)) return static_cast<std::int32_t>(kIntMin);
    // In range by now, so the cast only drops the fraction: 12.9 gives 12 and -12.9 gives -12.
    return static_cast<std::int32_t>(value);
}

int ProfileValues::Repair() {
    ProfileDatabase& db = ProfileStore::Database();
    int changed = 0;
    // Keys whose row could not be read come back with their first-start value, once the first
    // start has been made (before it, the first start writes them all anyway).
    if (ProfileStore::HasKey(K::IsGameStartedFirstTime)) {
        for (const std::string& key : db.ResetKeys()) {
            // A key that has been stored again since keeps its new value, and one without a
            // first-start value stays absent.
            if (ProfileStore::HasKey(key) || !FirstStartProfile::ValueOf(key)) continue;
            auto rule = RuleOf(key);
            WriteFirstValue(key, rule ? TypeOf(rule->kind) : ProfileDatabase::Type::Int);
            Log::Warn("Profile: \"{}\" could not be read; it starts again from its first-start value", key);
            ++changed;
        }
    }
    for (const ProfileDatabase::Entry& e : db.All()) {
        const std::optional<Rule> rule = RuleOf(e.key);
        // For the first-start marker only its presence counts, so neither its type nor its value
        // is touched.
        if (!rule || rule->kind == Kind::AnyInt) continue;
        // The type is settled before the range, since the branches below read the int, float or
        // string field according to it.
        if (e.type != TypeOf(rule->kind)) {
            WriteFirstValue(e.key, TypeOf(rule->kind));
            Log::Warn("Profile: \"{}\" held {}, a value of the wrong type; it starts again from its first-start value",
                      e.key, Shown(e));
            ++changed;
            continue;
        }
        if (e.type == ProfileDatabase::Type::Int) {
            if (auto fixed = RepairedInt(*rule, e.i)) {
                ProfileStore::SetInt(e.key, *fixed);
                Log::Warn("Profile: \"{}\" held {}, outside its range; set to {}", e.key, e.i, *fixed);
                ++changed;
            }
        } else if (e.type == ProfileDatabase::Type::Float) {
            if (auto fixed = RepairedFloat(*rule, e.f)) {
                ProfileStore::SetFloat(e.key, *fixed);
                Log::Warn("Profile: \"{}\" held {}, outside its range; set to {}", e.key, e.f, *fixed);
                ++changed;
            }
        } else {
            std::string clean = CleanName(e.s, static_cast<std::size_t>(rule->hi));
            // A name made only of control characters ends up empty and takes its first-start
            // value, while a name stored as empty stays empty. std::get throws on another type, so
            // the first-start value of a Name key must be a string.
            if (clean.empty() && !e.s.empty()) {
                auto first = FirstStartProfile::ValueOf(e.key);
                clean = first ? std::get<std::string>(*first) : std::string();
            }
            if (clean != e.s) {
                ProfileStore::SetString(e.key, clean);
                Log::Warn("Profile: \"{}\" held {}, not a name that can be shown; set to \"{}\"", e.key, Shown(e),
                          clean);
                ++changed;
            }
        }
    }
    if (changed > 0) Log::Warn("Profile: {} value(s) repaired; every other value is kept", changed);
    return changed;
}

}  // namespace haulage
