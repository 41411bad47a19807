#pragma once
// A file that lines are appended to and flushed one by one, so nothing already written is
// lost when the process dies. It opens with the first line (a path never written stays
// untouched); once it cannot be opened or written, it gives up and says so once, and the
// owner keeps its records in memory only. Not locked: its owner serialises the calls.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace haulage {

class LineFile {
public:
    // `what` names the records in log messages ("analytics", "crash reports").
    explicit LineFile(std::string what) : what_(std::move(what)) {}
    ~LineFile() { Close(); }
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    void SetPath(const std::filesystem::path& path);
    // Closes the file and forgets the path.
    void Reset();
    void Close();
    const std::optional<std::filesystem::path>& path() const { return path_; }
    // False when there is no path or the file failed (now or before).
    bool Append(std::string_view line);

private:
    bool EnsureOpen();

    std::string what_;
    std::FILE* file_ = nullptr;
    std::optional<std::filesystem::path> path_;
    bool failed_ = false;
};

}  // namespace haulage
