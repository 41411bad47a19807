#pragma once
// Where the game's data files (levels, courses, tracks, fonts) are found. Every loader asks
// here, so the game works from any working directory, from a build folder anywhere and
// installed. The places, in order:
//   1. $HAULAGE_ASSETS (a folder laid out like assets/);
//   2. ../share/haulage beside the executable (an installed copy; a build folder holds a
//      link of that name to the source tree's assets, so a build runs where it stands).
// Nothing absolute is compiled in. A file found nowhere is reported with every place tried.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

class AssetLocator {
public:
    // The asset folders to look in, in order (those that exist or not).
    static std::vector<std::filesystem::path> SearchPath();

    // The first folder of the search path that holds `relative` ("levels/career",
    // "fonts/DejaVuSans.ttf"), as a full path to it.
    static std::optional<std::filesystem::path> Find(std::string_view relative);

    // `relative` where it is found, else where it would be in the first place tried (so
    // that a loader's "cannot be read" names a real place). Use with NotFound for messages.
    static std::filesystem::path Resolve(std::string_view relative);

    // "assets: levels/career not found in A, B (set HAULAGE_ASSETS to the game's data folder)"
    static std::string NotFound(std::string_view relative);

    // The executable's own folder (from /proc/self/exe); tests may override it.
    static std::filesystem::path ExecutableFolder();
    static void SetExecutableFolderForTests(std::optional<std::filesystem::path> folder);
};

}  // namespace haulage
