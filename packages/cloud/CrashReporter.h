#pragma once
// The local crash-reporting service: non-fatal error reports are appended to the crash
// log, one JSON object a line {"time", "kind", "frame", "message"}, flushed at once, and
// kept in memory for tests. Call from the main thread (a report records the frame).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

struct CrashReport {
    std::string time;
    std::int64_t frame = 0;
    std::string message;
};

class CrashReporter {
public:
    // The file is made with the first report; one that cannot be opened or written
    // gives one logged error, and reports then stay in memory.
    static bool SetLogFile(const std::filesystem::path& path);
    static void Close();
    static std::optional<std::filesystem::path> LogFile();

    static void ReportNonFatal(std::string_view message);
    static std::vector<CrashReport> Reports();
    static void ClearReports();
};

}  // namespace haulage
