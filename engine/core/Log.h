#pragma once
// One logger for the whole game (spdlog underneath). Tests read the lines through
// LogCapture.
#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

enum class LogLevel { Trace = 0, Debug, Info, Warn, Error, Off };

class Log {
public:
    static void Write(LogLevel level, std::string_view message);

    template <class... A> static void Debug(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void Warn(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warn, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Parses "trace", "debug", "info", "warn", "error", "off".
    static bool ParseLevel(std::string_view text, LogLevel& out);
};

// Collects every line written while it lives (all levels, whatever the console level).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    friend class Log;
    void Add(std::string line);
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace haulage
