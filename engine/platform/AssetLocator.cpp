/*
 * Turns a relative asset name into a path by probing the folders of SearchPath, which is rebuilt
 * on each call, so a changed environment variable or override counts from the next lookup. Find,
 * Resolve and NotFound all work from that list. The one piece of stored state is the
 * executable-folder override, guarded by a mutex.
 */
#include "engine/platform/AssetLocator.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace haulage {
namespace fs = std::filesystem;

namespace {

std::mutex g_mutex;
std::optional<fs::path> g_exeOverride;

bool Exists(const fs::path& p) {
    std::error_code ec;  // an unreadable place is only a "no"
    return fs::exists(p, ec);
}

}  // namespace

fs::path AssetLocator::ExecutableFolder() {
    {
        std::lock_guard lock(g_mutex);
        if (g_exeOverride) return *g_exeOverride;
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An empty path on failure makes SearchPath leave out the installed folder.
    return ec ? fs::path() : exe.parent_path();
}

void AssetLocator::SetExecutableFolderForTests(std::optional<fs::path> folder) {
    std::lock_guard lock(g_mutex);
    g_exeOverride = std::move(folder);
}

std::vector<fs::path> AssetLocator::SearchPath() {
    std::vector<fs::path> out;
    // A variable set to nothing counts as unset.
    if (const char* env = std::getenv("HAULAGE_ASSETS"); env && *env) out.emplace_back(env);
    // The ".." is folded as text, without following links: /opt/game/bin gives
    // /opt/game/share/haulage.
    if (fs::path exe = ExecutableFolder(); !exe.empty()) out.push_back((exe / ".." / "share" / "haulage").lexically_normal());
    return out;
}

std::optional<fs::path> AssetLocator::Find(std::string_view relative) {
    for (const fs::path& dir : SearchPath())
        if (fs::path p = dir / fs::path(relative); Exists(p)) return p;
    return std::nullopt;
}

fs::path AssetLocator::Resolve(std::string_view relative) {
    if (auto found = Find(relative)) return *found;
    const auto path = SearchPath();
    // With no folder to name, the result stays relative to the working directory.
    return path.empty() ? fs::path(relative) : path.front() / fs::path(relative);
}

std::string AssetLocator::NotFound(std::string_view relative) {
    std::string places;
    for (const fs::path& dir : SearchPath()) {
        if (!places.empty()) places += ", ";
        places += dir.string();
    }
    if (places.empty()) places = "(no place: HAULAGE_ASSETS is unset and the executable's folder is unknown)";
    return "assets: " + std::string(relative) + " not found in " + places +
           " (set HAULAGE_ASSETS to the game's data folder)";
}

}  // namespace haulage
