#include "packages/analytics/EventLog.h"

#include "engine/core/Log.h"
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
    std::vector<AnalyticsEvent> events;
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
        Log::Error("analytics: cannot open '{}' for appending; kept in memory only", s.path->string());
        s.failed = true;
    }
    return s.file != nullptr;
}

}  // namespace

const char* ToString(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "?";
}

bool EventLog::Open(const std::filesystem::path& path) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
    s.path = path;  // opened with the first line, so a path that is never written stays untouched
    s.failed = false;
    return true;
}

void EventLog::Close() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
    s.path.reset();
}

std::optional<std::filesystem::path> EventLog::Path() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.path;
}

std::string EventLog::ToJsonLine(const AnalyticsEvent& e) {
    nlohmann::ordered_json j;
    j["time"] = e.time;
    j["kind"] = e.kind;
    j["status"] = e.status.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(e.status);
    j["name"] = e.name;
    // Names come from the game's code; replace rather than throw on broken UTF-8.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void EventLog::Append(std::string_view kind, std::optional<ProgressionStatus> status, std::string_view name) {
    AnalyticsEvent e{UtcTimestamp(), std::string(kind), status ? ToString(*status) : "", std::string(name)};
    std::string line = ToJsonLine(e);
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.events.push_back(std::move(e));
    if (!EnsureOpen(s)) return;
    line.push_back('\n');
    if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() || std::fflush(s.file) != 0) {
        Log::Error("analytics: writing to '{}' failed; events are kept in memory only from now on",
                   s.path ? s.path->string() : std::string("?"));
        CloseLocked(s);
        s.failed = true;
    }
}

std::vector<AnalyticsEvent> EventLog::Events() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.events;
}

void EventLog::ClearEvents() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.events.clear();
}

}  // namespace haulage
