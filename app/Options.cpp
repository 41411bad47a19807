/*
 * Turns the command line into an Options value, or into a one-line error that names the flag at
 * fault. ParseOptions walks the arguments once and looks each name up in two tables: flags that
 * stand alone, and options whose setter checks and stores one value. Both tables write straight
 * into the result being built, and the first error ends the walk. Callers therefore check the
 * error before they use the options.
 */
#include "app/Options.h"

#include <charconv>
#include <functional>
#include <map>

namespace haulage {
namespace {

// Succeeds only when the whole string is one number that fits. "12x", " 12" and "+12" fail, as
// does a number too large for long long; "-5" passes, so callers check the range themselves. After
// a failure out may be unset or hold a partial result ("12x" leaves 12).
bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

// The defaults quoted here (seed 1, info, 1280x720) are typed by hand and must be kept in step
// with the initial values in Options.
std::string UsageText() {
    return R"(Usage: haulage [options]

With no options the game opens in a window and starts at the splash screen.

  --headless            run without a window, audio device or GPU
  --frames N            run N frames, then quit (headless or windowed; with --play,
                        the bot plays at most N steps)
  --scene N             start in the scene with build index N
  --profile PATH        profile file to use (default: the user's data folder)
  --dump-profile        print every stored key as key<TAB>type<TAB>value and exit
  --seed N              seed of the random generator (default 1)
  --log-level LEVEL     trace, debug, info, warn, error or off (default info)
  --screenshot FILE     write a PNG of the last frame to FILE
  --script FILE         drive the game from a script of player actions
  --monkey SEED         random taps, drags, keys and typing on whatever is shown; stops with
                        exit code 1 when nothing on screen changes for 30 s
  --soak N              (headless) go round every scene and level, then N more scene changes,
                        printing the memory in use
  --play LEVEL          a bot plays LEVEL (career:city:1, parking:5, drift:3); in a
                        window it plays in real time, to be watched; --play campaign
                        plays the whole game through the menu from a first start
                        (campaign:jungle: the career from Jungle on)
  --map LEVEL           draw a top-down map of LEVEL (career:snow:7, drift:3; with --screenshot)
  --events PATH         analytics events file
  --offline             behave as if no network were reachable
  --no-ads              behave as if no advert were available
  --watch-ads           bots accept rewarded adverts
  --fps                 show the frame rate and frame time in the top-left corner
  --size WxH            window size (default 1280x720)
  --help                this text
)";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    using Setter = std::function<std::string(const std::string&)>;  // returns error text
    // Builds a setter for free text. It keeps a reference to the field inside r, which outlives
    // the table. An empty value, as in "--profile=", is refused.
    auto text = [](std::optional<std::string>& field) {
        return Setter([&field](const std::string& v) -> std::string {
            if (v.empty()) return "expects a value";
            field = v;
            return {};
        });
    };
    const std::map<std::string, Setter> valued = {
        {"--frames",
         [&](const std::string& v) -> std::string {
             long long n;
             // n has no initial value, so ParseInt must come first: the range is tested only once
             // n is set.
             if (!ParseInt(v, n) || n < 0) return "expects a whole number of frames (0 or more), got '" + v + "'";
             o.frames = n;
             return {};
         }},
        {"--scene",
         [&](const std::string& v) -> std::string {
             long long n;
             // The upper limit keeps the cast to int exact. Whether such a scene exists is checked
             // later, in main.cpp.
             if (!ParseInt(v, n) || n < 0 || n > 1000) return "expects a scene build index, got '" + v + "'";
             o.scene = static_cast<int>(n);
             return {};
         }},
        {"--seed",
         [&](const std::string& v) -> std::string {
             long long n;
             // Checked before the narrowing cast, where 4294967296 would otherwise wrap to 0.
             if (!ParseInt(v, n) || n < 0 || n > 0xFFFFFFFFLL) return "expects a whole number 0..4294967295, got '" + v + "'";
             o.seed = static_cast<std::uint32_t>(n);
             // Tells an explicit "--seed 1" from the default, which is also 1.
             o.seedGiven = true;
             return {};
         }},
        {"--log-level",
         [&](const std::string& v) -> std::string {
             static const char* kLevels[] = {"trace", "debug", "info", "warn", "error", "off"};
             for (const char* l : kLevels)
                 if (v == l) {
                     o.logLevel = v;
                     return {};
                 }
             return "expects trace, debug, info, warn, error or off, got '" + v + "'";
         }},
        {"--size",
         [&](const std::string& v) -> std::string {
             // Splits at the first x: "1280x720" gives 1280 and 720. "1280x720x2" leaves "720x2",
             // which ParseInt refuses, and "x720" fails on its empty left side.
             auto x = v.find('x');
             long long w, h;
             if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) || w < 64 ||
                 h < 64 || w > 8192 || h > 8192)
                 return "expects WIDTHxHEIGHT such as 1280x720, got '" + v + "'";
             o.width = static_cast<int>(w);
             o.height = static_cast<int>(h);
             return {};
         }},
        {"--monkey",
         [&](const std::string& v) -> std::string {
             long long n;
             if (!ParseInt(v, n) || n < 0) return "expects a seed (a whole number 0 or more), got '" + v + "'";
             o.monkey = static_cast<std::uint64_t>(n);
             return {};
         }},
        {"--soak",
         [&](const std::string& v) -> std::string {
             long long n;
             if (!ParseInt(v, n) || n < 0) return "expects a number of scene changes (0 or more), got '" + v + "'";
             o.soak = n;
             return {};
         }},
        {"--profile", text(o.profile)},
        {"--screenshot", text(o.screenshot)},
        {"--script", text(o.script)},
        {"--play", text(o.play)},
        {"--map", text(o.map)},
        {"--events", text(o.events)},
    };
    const std::map<std::string, bool*> flags = {
        {"--help", &o.help},         {"-h", &o.help},          {"--headless", &o.headless},
        {"--dump-profile", &o.dumpProfile}, {"--offline", &o.offline}, {"--no-ads", &o.noAds},
        {"--watch-ads", &o.watchAds}, {"--fps", &o.fps},
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--profile=a=b" keeps "a=b" as its value. "-h=1" isn't
        // split and ends as an unknown flag.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        if (auto f = flags.find(arg); f != flags.end()) {
            if (inlineValue) {
                r.error = arg + " takes no value";
                return r;
            }
            *f->second = true;
            // The walk goes on even after --help, so a bad argument behind it is still an error.
            continue;
        }
        auto v = valued.find(arg);
        if (v == valued.end()) {
            r.error = "unknown flag '" + arg + "' (see --help)";
            return r;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                r.error = arg + " expects a value";
                return r;
            }
            // The next argument is taken whatever it looks like: "--frames -5" reaches the setter
            // and is refused there. Advancing i stops the value being read as a flag.
            value = args[++i];
        }
        if (std::string err = v->second(value); !err.empty()) {
            r.error = arg + " " + err;
            return r;
        }
    }
    return r;
}

}  // namespace haulage
