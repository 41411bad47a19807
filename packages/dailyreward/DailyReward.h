#pragma once
// The daily-reward calendar of the menu: it takes the advance-one-day request and
// records the day reached. What each day grants is set in the scene (onDayChanged).
// The day is kept in its own small file (SetSaveFile), written whole through a
// temporary file so that a crash leaves the old day or the new one, never half.
#include "engine/core/Core.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace haulage {

class DailyReward : public Component {
public:
    int daysInCycle = 7;                        // after the last day the calendar starts again
    std::function<void(int day)> onDayChanged;  // set in the scene

    // 1 .. daysInCycle.
    int day() const { return day_; }
    // How many days were advanced, ever.
    int daysAdvanced() const { return advanced_; }

    void AdvanceOneDay();

    void Awake() override;

    // Where the day is kept; none: only for this run (tests, before the app sets it).
    static void SetSaveFile(std::optional<std::filesystem::path> path);
    static std::optional<std::filesystem::path> SaveFile();
    // Forgets the day kept in memory for runs without a file.
    static void ResetMemory();

private:
    void Load();
    void Save() const;
    int day_ = 1;
    int advanced_ = 0;
};

}  // namespace haulage
