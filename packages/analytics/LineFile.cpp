/*
 * Opening is put off until a line arrives: Append asks EnsureOpen, which opens the path once and
 * then reuses the handle. A failure sets a flag that turns later appends away before they touch
 * the disk, and SetPath is what clears it.
 */
#include "packages/analytics/LineFile.h"

#include "engine/core/Log.h"

namespace haulage {

void LineFile::SetPath(const std::filesystem::path& path) {
    Close();
    path_ = path;
    failed_ = false;
}

void LineFile::Reset() {
    Close();
    path_.reset();
}

void LineFile::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool LineFile::EnsureOpen() {
    if (file_) return true;
    if (!path_ || failed_) return false;
    // The error code keeps create_directories from throwing. It isn't read, because a directory
    // still missing makes fopen fail below.
    std::error_code ec;
    if (path_->has_parent_path()) std::filesystem::create_directories(path_->parent_path(), ec);
    file_ = std::fopen(path_->c_str(), "a");
    if (!file_) {
        Log::Error("{}: cannot open '{}' for appending; kept in memory only", what_, path_->string());
        failed_ = true;
    }
    return file_ != nullptr;
}

bool LineFile::Append(std::string_view line) {
    if (!EnsureOpen()) return false;
    // The flush is checked too, since fwrite may have only filled the buffer.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        Log::Error("{}: writing to '{}' failed; kept in memory only from now on", what_, path_->string());
        Close();
        failed_ = true;
        return false;
    }
    return true;
}

}  // namespace haulage
