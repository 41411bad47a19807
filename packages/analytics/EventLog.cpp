/*
 * Turns each event into a JSON line and records it twice, in a vector and in a file, under one
 * mutex so that both keep the same order. Open and Close change only where later lines go; events
 * in memory stay until ClearEvents.
 */
#include "packages/analytics/EventLog.h"

#include "engine/core/Log.h"
#include "packages/analytics/UtcTimestamp.h"

#include "packages/analytics/LineFile.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <mutex>

namespace haulage {

namespace {

struct State {
    std::mutex mutex;
    LineFile file{"analytics"};
    std::vector<AnalyticsEvent> events;
};

State& S() {
    static State s;
    return s;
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
    s.file.SetPath(path);  // opened with the first line
    return true;
}

void EventLog::Close() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.file.Reset();
}

std::optional<std::filesystem::path> EventLog::Path() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.file.path();
}

std::string EventLog::ToJsonLine(const AnalyticsEvent& e) {
    // The ordered variant keeps keys in insertion order, time first; the plain json type would
    // sort them by name.
    nlohmann::ordered_json j;
    j["time"] = e.time;
    j["kind"] = e.kind;
    // An event without a status is written with null here, not with an empty string.
    j["status"] = e.status.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(e.status);
    j["name"] = e.name;
    // Names come from the game's code; replace rather than throw on broken UTF-8.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void EventLog::Append(std::string_view kind, std::optional<ProgressionStatus> status, std::string_view name) {
    AnalyticsEvent e{UtcTimestamp(), std::string(kind), status ? ToString(*status) : "", std::string(name)};
    // Built before the push_back below moves the strings out of e, and before the lock so that
    // other threads do not wait for the formatting.
    std::string line = ToJsonLine(e);
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.events.push_back(std::move(e));
    line.push_back('\n');
    s.file.Append(line);
}

std::vector<AnalyticsEvent> EventLog::Events() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // The copy is made while the lock is held, so the caller can walk it while other threads keep
    // appending.
    return s.events;
}

void EventLog::ClearEvents() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.events.clear();
}

}  // namespace haulage
