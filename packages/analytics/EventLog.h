#pragma once
// The local analytics back end. Every event becomes one JSON object on one line of the
// events file, {"time", "kind", "status", "name"}, flushed as it is written so that a
// crash loses nothing already logged, and is kept in memory for tests to read.
// Safe to call from any thread.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ToString(ProgressionStatus s);

struct AnalyticsEvent {
    std::string time;    // UTC, ISO 8601 with milliseconds
    std::string kind;    // "progression", "named" or "session"
    std::string status;  // "start", "complete", "fail"; empty for named events
    std::string name;
};

class EventLog {
public:
    // Appends to `path` from now on; the file and its folder are made with the first
    // event. A file that cannot be opened or written gives one logged error, and the
    // events are then kept in memory only.
    static bool Open(const std::filesystem::path& path);
    // No file from now on (memory only).
    static void Close();
    static std::optional<std::filesystem::path> Path();

    static void Append(std::string_view kind, std::optional<ProgressionStatus> status, std::string_view name);

    // The in-memory sink.
    static std::vector<AnalyticsEvent> Events();
    static void ClearEvents();

    // The JSON line written for an event (no newline).
    static std::string ToJsonLine(const AnalyticsEvent& e);
};

}  // namespace haulage
