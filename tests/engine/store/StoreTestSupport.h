/*
 * Gives the store tests a scratch folder that removes itself, and whole-file reads and writes that
 * bypass the store. TempDir creates its folder on construction and deletes it with its contents on
 * destruction, so files used in a test should be closed by then. The byte helpers work in binary
 * mode, so contents pass through unchanged.
 */
#pragma once
// Small helpers for the profile tests: a unique temporary folder and raw file access.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace haulage::testing {

class TempDir {
public:
    TempDir() {
        // The counter separates folders within one process, the process id separates test programs
        // running side by side, and the random number guards against leftovers from an earlier run
        // with the same id.
        static std::atomic<int> counter{0};
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("haulage-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, perhaps while the other object still uses
    // it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Names in the folder that start with `prefix`, sorted.
    std::vector<std::string> NamesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            const std::string name = e.path().filename().string();
            // rfind with position 0 can match only at the start, so it is a prefix test that does
            // not search the rest of the name.
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        // Directory iteration has no specified order, so sorting lets tests compare against a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string RandomBytes(std::size_t n, unsigned seed) {
    // mt19937 yields the same sequence for a given seed, so failing data can be reproduced.
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xff);
    return s;
}

}  // namespace haulage::testing
