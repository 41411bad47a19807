/*
 * Sends each message to every live LogCapture and, if it passes the global level, to a coloured
 * console on stderr. Captures add themselves to a shared list when constructed and leave it when
 * destroyed. One mutex guards that list, and each capture has another for its own lines.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace haulage {
namespace {

std::mutex g_captureMutex;
std::vector<LogCapture*> g_captures;
std::atomic<LogLevel> g_level{LogLevel::Info};

spdlog::logger& Console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("haulage");
        // The logger itself lets everything through, which leaves g_level as the only filter.
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::trace);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Trace: return spdlog::level::trace;
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warn: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Off: return spdlog::level::off;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    {
        // Held during the whole loop, so a capture cannot finish its destructor while a line is
        // being added to it.
        std::lock_guard lock(g_captureMutex);
        for (LogCapture* c : g_captures) c->Add(std::string(message));
    }
    // Captures have received the message whatever the level. The second test matters for a message
    // written at level Off, which would otherwise pass a threshold of Off.
    if (level >= g_level.load() && g_level.load() != LogLevel::Off) {
        // Passed as an argument, so braces in the message are not read as format fields.
        Console().log(ToSpd(level), "{}", message);
    }
}

void Log::SetLevel(LogLevel level) { g_level = level; }
LogLevel Log::Level() { return g_level; }

// Matching is exact and case-sensitive: "Warn" returns false and leaves out untouched.
bool Log::ParseLevel(std::string_view text, LogLevel& out) {
    static constexpr std::pair<std::string_view, LogLevel> kNames[] = {
        {"trace", LogLevel::Trace}, {"debug", LogLevel::Debug}, {"info", LogLevel::Info},
        {"warn", LogLevel::Warn},   {"error", LogLevel::Error}, {"off", LogLevel::Off}};
    for (auto [name, level] : kNames) {
        if (text == name) {
            out = level;
            return true;
        }
    }
    return false;
}

LogCapture::LogCapture() {
    std::lock_guard lock(g_captureMutex);
    g_captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_captureMutex);
    g_captures.erase(std::remove(g_captures.begin(), g_captures.end(), this), g_captures.end());
}

void LogCapture::Add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
}

// Returns a copy, so the caller can go through it while other threads keep logging.
std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace haulage
