#pragma once
// The game-facing profile: ProfileStore::GetInt("Coins"), ProfileStore::SetInt("Coins", 1200).
// The app (or a test) chooses the backing ProfileDatabase with Use(); until then, and after
// Use(nullptr), a private in-memory profile stands in, so game code never meets a missing store.
#include "engine/store/ProfileDatabase.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace haulage {

class ProfileStore {
public:
    // Does not take ownership: the caller keeps `db` alive until it calls Use() again.
    // nullptr starts a fresh, empty in-memory profile.
    static void Use(ProfileDatabase* db);
    static ProfileDatabase& Database();

    static std::int32_t GetInt(std::string_view key);
    static float GetFloat(std::string_view key);
    static std::string GetString(std::string_view key);
    static bool HasKey(std::string_view key);

    static void SetInt(std::string_view key, std::int32_t v);
    static void SetFloat(std::string_view key, float v);
    static void SetString(std::string_view key, std::string_view v);
};

// The game's folder in the user's data folder: $XDG_DATA_HOME/haulage when XDG_DATA_HOME is an
// absolute path, else ~/.local/share/haulage.
std::filesystem::path DefaultDataDir();
// DefaultDataDir()/profile.db
std::filesystem::path DefaultProfilePath();

}  // namespace haulage
