/*
 * Forwards the static profile calls to whichever ProfileDatabase is current, held in one atomic
 * pointer. Database() reads that pointer without locking once it is set and creates the in-memory
 * fallback on first need, while Use() swaps it under a mutex. The path functions at the end derive
 * the default file location from the environment and open nothing.
 */
#include "engine/store/ProfileStore.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace haulage {
namespace {

std::mutex g_useMutex;
std::atomic<ProfileDatabase*> g_current{nullptr};
// Owns the in-memory stand-in; outlives every use during the run.
std::unique_ptr<ProfileDatabase> g_fallback;

}  // namespace

void ProfileStore::Use(ProfileDatabase* db) {
    std::lock_guard lock(g_useMutex);
    if (db) {
        g_current.store(db, std::memory_order_release);
        return;
    }
    std::unique_ptr<ProfileDatabase> fresh = ProfileDatabase::OpenInMemory();
    g_current.store(fresh.get(), std::memory_order_release);
    // Comes after the store because this assignment destroys the previous fallback, which
    // g_current may have pointed at until then.
    g_fallback = std::move(fresh);
}

ProfileDatabase& ProfileStore::Database() {
    if (ProfileDatabase* db = g_current.load(std::memory_order_acquire)) return *db;
    std::lock_guard lock(g_useMutex);
    // Checked again under the lock: another thread may have installed a database since the first
    // load, and it must not be replaced.
    if (!g_current.load(std::memory_order_relaxed)) {
        g_fallback = ProfileDatabase::OpenInMemory();
        g_current.store(g_fallback.get(), std::memory_order_release);
    }
    return *g_current.load(std::memory_order_relaxed);
}

std::int32_t ProfileStore::GetInt(std::string_view key) { return Database().GetInt(key); }
float ProfileStore::GetFloat(std::string_view key) { return Database().GetFloat(key); }
std::string ProfileStore::GetString(std::string_view key) { return Database().GetString(key); }
bool ProfileStore::HasKey(std::string_view key) { return Database().HasKey(key); }
void ProfileStore::SetInt(std::string_view key, std::int32_t v) { Database().SetInt(key, v); }
void ProfileStore::SetFloat(std::string_view key, float v) { Database().SetFloat(key, v); }
void ProfileStore::SetString(std::string_view key, std::string_view v) { Database().SetString(key, v); }

std::filesystem::path DefaultDataDir() {
    // Relative or empty XDG paths are ignored, as the XDG base directory rules ask.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "haulage";
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the passwd entry, then to the working directory.
    std::filesystem::path base;
    if (home && home[0] != '\0') {
        base = home;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        base = pw->pw_dir;
    } else {
        base = ".";
    }
    return base / ".local" / "share" / "haulage";
}

std::filesystem::path DefaultProfilePath() { return DefaultDataDir() / "profile.db"; }

}  // namespace haulage
