/*
 * Builds the first-start profile as one ordered list, then writes it to the store or looks up
 * single values in it. MakeEntries joins the fixed keys with the upgrade and look parts, which can
 * also be requested on their own. Order matters throughout: where a key appears twice the later
 * entry counts, both in Write, which stores it last, and in ValueOf, which searches from the end.
 */
#include "game/profile/FirstStartProfile.h"

#include "engine/core/Log.h"
#include "engine/store/ProfileStore.h"
#include "game/profile/ProfileKeys.h"

#include <array>

namespace haulage {

namespace {

using K = ProfileKeys;

// Engine, suspension, brake, handling of each truck at first start.
constexpr std::array<std::array<int, 4>, K::truckCount> kStartUpgrades{{
    {1, 2, 1, 1},
    {2, 1, 1, 1},
    {1, 1, 2, 2},
    {2, 1, 1, 2},
    {2, 2, 1, 2},
}};

using Entry = FirstStartProfile::Entry;

void AddInt(std::vector<Entry>& out, std::string key, std::int32_t v) { out.push_back({std::move(key), v}); }

std::vector<Entry> MakeEntries() {
    std::vector<Entry> e;
    AddInt(e, std::string(K::Coins), 1000);
    for (int t = 0; t < K::truckCount; ++t) AddInt(e, K::Indexed(K::UnlockTruck, t), t == 0 ? 1 : 0);
    e.push_back({std::string(K::PlayerName), std::string(K::defaultPlayerName)});
    e.push_back({std::string(K::CompanyName), std::string(K::defaultCompanyName)});
    for (auto [key, v] : {std::pair{K::CityMode, 1}, std::pair{K::JungleMode, 1}, std::pair{K::DriftMode, 1},
                          std::pair{K::SnowMode, 0}, std::pair{K::DessertMode, 0}, std::pair{K::ParkingMode, 1},
                          std::pair{K::OffroadMode, 1}})
        AddInt(e, std::string(key), v);
    for (std::string_view key : {K::CityLevels, K::JungleLevels, K::DriftLevels, K::SnowLevels, K::DessertLevels,
                                 K::ParkingLevels, K::OffroadLevels})
        AddInt(e, std::string(key), 0);
    // The returned list lives until the loop ends, so its strings can be moved out instead of
    // copied.
    for (Entry& u : FirstStartProfile::UpgradeEntries()) e.push_back(std::move(u));
    AddInt(e, std::string(K::TotalKM), 0);
    AddInt(e, std::string(K::TotalTrafficPoints), 0);
    for (int n = 1; n <= K::achievementCount; ++n) AddInt(e, K::AchievementCompleted(n), 0);
    AddInt(e, std::string(K::Music), 1);
    AddInt(e, std::string(K::Sound), 1);
    AddInt(e, std::string(K::Controls), 0);
    AddInt(e, std::string(K::DriverAvatar), 0);
    AddInt(e, std::string(K::CompanyLogo), 0);
    for (std::string_view key : {K::SelectedTexture, K::SelectedRim, K::SelectedFront, K::SelectedProp, K::SelectedTop})
        AddInt(e, std::string(key), 0);
    for (Entry& l : FirstStartProfile::LookEntries()) e.push_back(std::move(l));
    // New keys belong above this line: WriteIfAbsent takes the marker as proof that everything
    // before it was written.
    AddInt(e, std::string(K::IsGameStartedFirstTime), 1);
    return e;
}

}  // namespace

std::vector<Entry> FirstStartProfile::UpgradeEntries() {
    std::vector<Entry> e;
    for (int t = 0; t < K::truckCount; ++t) {
        // The column order of kStartUpgrades must match the four keys below. Truck 2, for example,
        // starts with engine 1, suspension 1, brake 2 and handling 2.
        const auto& levels = kStartUpgrades[static_cast<std::size_t>(t)];
        AddInt(e, K::Indexed(K::EngineLvl, t), levels[0]);
        AddInt(e, K::Indexed(K::SuspensionLvl, t), levels[1]);
        AddInt(e, K::Indexed(K::BrakeLvl, t), levels[2]);
        AddInt(e, K::Indexed(K::HandlingLvl, t), levels[3]);
    }
    return e;
}

std::vector<Entry> FirstStartProfile::LookEntries() {
    std::vector<Entry> e;
    for (const auto& category : K::lookCategories) {
        for (int i = 0; i < category.itemCount; ++i) AddInt(e, K::Indexed(category.lockPrefix, i), 0);
        // This second entry for item 0 overrides the 0 from the loop, so it must come after it. A
        // category of three items yields four entries with the values 0, 0, 0, 1.
        AddInt(e, K::Indexed(category.lockPrefix, 0), 1);
    }
    return e;
}

const std::vector<Entry>& FirstStartProfile::Entries() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and later calls cost nothing.
    static const std::vector<Entry> entries = MakeEntries();
    return entries;
}

void FirstStartProfile::Write(const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
        // get_if gives null when the entry holds text, and the variant has only these two types,
        // so the else branch can take the string directly.
        if (const auto* i = std::get_if<std::int32_t>(&e.value))
            ProfileStore::SetInt(e.key, *i);
        else
            ProfileStore::SetString(e.key, std::get<std::string>(e.value));
    }
}

bool FirstStartProfile::WriteIfAbsent() {
    // A profile that has the marker is left untouched, so a key added to the list later does not
    // reach it through this call.
    if (ProfileStore::HasKey(K::IsGameStartedFirstTime)) return false;
    Log::Info("first start: writing the default profile");
    Write(Entries());
    return true;
}

std::optional<std::variant<std::int32_t, std::string>> FirstStartProfile::ValueOf(std::string_view key) {
    const std::vector<Entry>& all = Entries();
    // Searching backwards finds the value that stands after a full write: item 0 of a look
    // category gives 1, not the earlier 0. A key the first start does not write gives nullopt.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->key == key) return it->value;
    return std::nullopt;
}

}  // namespace haulage
