#include "packages/cloud/CrashReporter.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "packages/analytics/UtcTimestamp.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <mutex>

namespace haulage {

namespace {

struct State {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::optional<std::filesystem::path> path;
    bool failed = false;  // the file could not be opened or written: memory only
    std::vector<CrashReport> reports;
};

State& S() {
    static State s;
    return s;
}

void CloseLocked(State& s) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

bool EnsureOpen(State& s) {
    if (s.file) return true;
    if (!s.path || s.failed) return false;
    std::error_code ec;
    if (s.path->has_parent_path()) std::filesystem::create_directories(s.path->parent_path(), ec);
    s.file = std::fopen(s.path->c_str(), "a");
    if (!s.file) {
        Log::Error("crash reports: cannot open '{}' for appending; kept in memory only", s.path->string());
        s.failed = true;
    }
    return s.file != nullptr;
}

}  // namespace

bool CrashReporter::SetLogFile(const std::filesystem::path& path) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
    s.path = path;  // opened with the first line, so a path that is never written stays untouched
    s.failed = false;
    return true;
}

void CrashReporter::Close() {
    std::lock_guard lock(S().mutex);
    CloseLocked(S());
    S().path.reset();
}

std::optional<std::filesystem::path> CrashReporter::LogFile() {
    std::lock_guard lock(S().mutex);
    return S().path;
}

void CrashReporter::ReportNonFatal(std::string_view message) {
    CrashReport r{UtcTimestamp(), Time::frameCount, std::string(message)};
    Log::Error("non-fatal error (reported): {}", r.message);
    nlohmann::ordered_json j;
    j["time"] = r.time;
    j["kind"] = "non-fatal";
    j["frame"] = r.frame;
    j["message"] = r.message;
    std::string line = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.reports.push_back(std::move(r));
    if (!EnsureOpen(s)) return;
    if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() || std::fflush(s.file) != 0) {
        Log::Error("crash reports: writing to '{}' failed; reports are kept in memory only from now on",
                   s.path ? s.path->string() : std::string("?"));
        CloseLocked(s);
        s.failed = true;
    }
}

std::vector<CrashReport> CrashReporter::Reports() {
    std::lock_guard lock(S().mutex);
    return S().reports;
}

void CrashReporter::ClearReports() {
    std::lock_guard lock(S().mutex);
    S().reports.clear();
}

}  // namespace haulage
