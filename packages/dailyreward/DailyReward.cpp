#include "packages/dailyreward/DailyReward.h"

#include "packages/analytics/UtcTimestamp.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace haulage {

namespace {
std::optional<std::filesystem::path> g_file;
// Without a file the day still outlives a scene load.
int g_memoryDay = 1;
int g_memoryAdvanced = 0;
}  // namespace

void DailyReward::SetSaveFile(std::optional<std::filesystem::path> path) { g_file = std::move(path); }
std::optional<std::filesystem::path> DailyReward::SaveFile() { return g_file; }

void DailyReward::ResetMemory() {
    g_memoryDay = 1;
    g_memoryAdvanced = 0;
}

void DailyReward::Awake() { Load(); }

void DailyReward::AdvanceOneDay() {
    int cycle = std::max(1, daysInCycle);
    day_ = day_ % cycle + 1;
    ++advanced_;
    Save();
    Log::Info("daily reward: day {} of {}", day_, cycle);
    if (onDayChanged) onDayChanged(day_);
}

void DailyReward::Load() {
    int cycle = std::max(1, daysInCycle);
    day_ = g_memoryDay;
    advanced_ = g_memoryAdvanced;
    if (g_file) {
        std::ifstream in(*g_file);
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            auto j = nlohmann::json::parse(text.str(), nullptr, false);
            if (j.is_object() && j.contains("day") && j["day"].is_number_integer()) {
                day_ = j["day"].get<int>();
                advanced_ = j.contains("daysAdvanced") && j["daysAdvanced"].is_number_integer()
                                ? j["daysAdvanced"].get<int>()
                                : 0;
            } else {
                Log::Warn("daily reward: '{}' holds no whole number under \"day\"; starting at day 1",
                          g_file->string());
                day_ = 1;
                advanced_ = 0;
            }
        }
    }
    if (day_ < 1 || day_ > cycle) {
        Log::Warn("daily reward: recorded day {} is outside 1..{}; starting at day 1", day_, cycle);
        day_ = 1;
    }
}

void DailyReward::Save() const {
    g_memoryDay = day_;
    g_memoryAdvanced = advanced_;
    if (!g_file) return;
    nlohmann::ordered_json j;
    j["day"] = day_;
    j["daysAdvanced"] = advanced_;
    j["lastAdvance"] = UtcTimestamp();
    std::error_code ec;
    if (g_file->has_parent_path()) std::filesystem::create_directories(g_file->parent_path(), ec);
    std::filesystem::path tmp = *g_file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump(2) << '\n';
        out.flush();
        if (!out) {
            Log::Error("daily reward: cannot write '{}'; the day is kept for this run only", tmp.string());
            return;
        }
    }
    std::filesystem::rename(tmp, *g_file, ec);
    if (ec) Log::Error("daily reward: cannot replace '{}': {}", g_file->string(), ec.message());
}

}  // namespace haulage
