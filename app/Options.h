#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace haulage {

// Everything the command line can say. Parse() never exits; main() decides.
struct Options {
    bool help = false;
    bool headless = false;
    std::optional<long long> frames;
    std::optional<std::string> profile;
    std::uint32_t seed = 1;
    bool seedGiven = false;
    std::optional<int> scene;
    std::string logLevel = "info";
    bool dumpProfile = false;
    std::optional<std::string> screenshot;
    std::optional<std::string> script;
    std::optional<std::string> play;
    std::optional<std::string> map;
    std::optional<std::string> events;
    std::optional<std::uint64_t> monkey;  // seed of the monkey's random input
    std::optional<long long> soak;        // scene changes of a soak run
    bool offline = false;
    bool noAds = false;
    bool watchAds = false;
    bool fps = false;
    int width = 1280;
    int height = 720;
};

struct ParseResult {
    Options options;
    std::string error;  // one line naming the flag; empty when fine
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace haulage
