/*
 * Each report is stamped, logged and turned into a JSON line before the lock is taken; under the
 * lock it joins the in-memory list and is handed to the LineFile. The same mutex guards the list
 * and the file, as LineFile has no lock of its own.
 */
#include "packages/cloud/CrashReporter.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "packages/analytics/UtcTimestamp.h"

#include "packages/analytics/LineFile.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <mutex>

namespace haulage {

namespace {

struct State {
    std::mutex mutex;
    LineFile file{"crash reports"};
    std::vector<CrashReport> reports;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

bool CrashReporter::SetLogFile(const std::filesystem::path& path) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.file.SetPath(path);  // opened with the first line
    return true;
}

void CrashReporter::Close() {
    std::lock_guard lock(S().mutex);
    // Reset also forgets the path, so later reports stay in memory until SetLogFile is called
    // again.
    S().file.Reset();
}

std::optional<std::filesystem::path> CrashReporter::LogFile() {
    std::lock_guard lock(S().mutex);
    return S().file.path();
}

void CrashReporter::ReportNonFatal(std::string_view message) {
    CrashReport r{UtcTimestamp(), Time::frameCount, std::string(message)};
    Log::Error("non-fatal error (reported): {}", r.message);
    nlohmann::ordered_json j;
    j["time"] = r.time;
    j["kind"] = "non-fatal";
    j["frame"] = r.frame;
    j["message"] = r.message;
    // With the replace handler, invalid UTF-8 in a message becomes a replacement character; the
    // default handler would throw here.
    std::string line = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.reports.push_back(std::move(r));
    // The result can be ignored because the report is already in the list.
    s.file.Append(line);
}

std::vector<CrashReport> CrashReporter::Reports() {
    std::lock_guard lock(S().mutex);
    // Returns a copy made under the lock, so the caller can read it while new reports come in.
    return S().reports;
}

void CrashReporter::ClearReports() {
    std::lock_guard lock(S().mutex);
    S().reports.clear();
}

}  // namespace haulage
