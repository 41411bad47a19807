#pragma once
// The first-start profile: every key the very first start writes, its value and the order the
// writes go in (the marker "IsGameStartedFirstTime" last, so that a first start cut short is
// redone whole). The menu controller's first start writes it; bots write it before they play,
// as a player's first launch would; the profile repair reads it to give a key its first value back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace haulage {

class FirstStartProfile {
public:
    struct Entry {
        std::string key;
        std::variant<std::int32_t, std::string> value;
    };

    // Every write of the first start, in order (the marker is the last one).
    static const std::vector<Entry>& Entries();
    // The four upgrade keys of trucks 0 to 4, truck by truck, as the first start writes them.
    static std::vector<Entry> UpgradeEntries();
    // The ownership keys of the five look categories: every item 0, then item 0 owned.
    static std::vector<Entry> LookEntries();

    static void Write(const std::vector<Entry>& entries);
    // Writes every entry when the marker is absent; false (nothing written) when it is there.
    static bool WriteIfAbsent();
    // The value the first start gives `key` (the last one written, for a key written twice).
    static std::optional<std::variant<std::int32_t, std::string>> ValueOf(std::string_view key);
};

}  // namespace haulage
