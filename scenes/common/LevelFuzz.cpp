/*
 * Makes damaged copies of the game's level files and feeds them to the loaders, the map drawing
 * and the scenes. AllTargets lists the files, OriginalText reads one, and Mutate turns a text and
 * a seed into a changed text with a note of what was done. A Runner builds a scratch asset folder
 * of symbolic links and points HAULAGE_ASSETS at it while it lives; Run swaps one link for a file
 * holding the given text, loads it and puts the link back. The environment variable, the play
 * selection and the time scale are process-wide, so runs have to follow one another.
 */
#include "scenes/common/LevelFuzz.h"

#include "engine/core/Core.h"
#include "engine/platform/AssetLocator.h"
#include "game/career/CareerLevelData.h"
#include "game/career/CareerLevelLoader.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/career/CareerMap.h"
#include "scenes/career/CareerRoads.h"
#include "scenes/career/CareerSceneBuilder.h"
#include "scenes/drift/DriftTrackLoader.h"
#include "scenes/drift/DriftTrackMap.h"
#include "scenes/parking/ParkingCourseLoader.h"
#include "scenes/parking/ParkingSceneBuilder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace haulage::level_fuzz {

// Works on the raw text, so it needs no valid JSON and cannot itself recurse: `[[1],{}]` gives 2.
// Brackets inside strings are counted as well.
int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    for (char c : text) {
        if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        if (c == ']' || c == '}') --depth;
    }
    return deepest;
}

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// A huge list is grown to at most this much text (the loaders refuse files far smaller).
constexpr std::size_t kMaxGrownText = 4u << 20;

// A small generator whose results are the same on every platform (std's distributions are not).
class Rng {
public:
    // The seed is multiplied and offset so that neighbouring seeds, and seed 0, start from states
    // far apart.
    explicit Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    // One SplitMix64 step. Changing a constant or a shift gives every seed another mutation, so
    // inputs noted by seed could no longer be repeated.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // For n = 0 it returns 0 without advancing the state, and that 0 is no valid index: callers
    // rule out empty containers first.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
    bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }
    template <class T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[Below(N)];
    }

private:
    std::uint64_t state_;
};

// Where a node sits: the document itself, a member of an object or an item of a list.
enum class Place { Root, Member, Item };

// One node of `doc` among those `wanted(value, place)` takes, each as likely as another (one
// pass, reservoir-sampled; only the chosen node's pointer is built).
template <class Wanted>
std::optional<json::json_pointer> PickNode(const json& doc, Rng& r, Wanted&& wanted) {
    // The tokens from the root down to the node being visited; each push is undone by a pop once
    // the child returns.
    std::vector<std::string> path;
    std::optional<json::json_pointer> chosen;
    std::size_t seen = 0;
    auto visit = [&](auto&& self, const json& v, Place place) -> void {
        // The k-th match replaces the choice with chance 1/k. With three matches the first is kept
        // with 1 · 1/2 · 2/3 = 1/3, the same as the other two. `seen` must grow for matches only,
        // which the order of the && ensures.
        if (wanted(v, place) && r.Below(++seen) == 0) {
            json::json_pointer p;
            for (const std::string& token : path) p /= token;
            chosen = std::move(p);
        }
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                path.push_back(it.key());
                self(self, *it, Place::Member);
                path.pop_back();
            }
        } else if (v.is_array()) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                path.push_back(std::to_string(i));
                self(self, v[i], Place::Item);
                path.pop_back();
            }
        }
    };
    visit(visit, doc, Place::Root);
    return chosen;
}

// Compact output; the replace handler puts a substitute character for invalid UTF-8, where the
// default handler would throw.
std::string Dump(const json& doc) { return doc.dump(-1, ' ', false, json::error_handler_t::replace); }

// A value of another type than `v`.
json OtherType(const json& v, Rng& r) {
    // Ends because the candidates cover several types, so some always differ from v's. Types are
    // compared as the library stores them: a parsed 3 is unsigned, so the signed 7 counts as
    // another type.
    for (;;) {
        json candidates[] = {json("x"), json(7), json(-1.5), json(true), json(nullptr), json::array(), json::object(),
                             json::array({1, 2}), json(""), json("a much longer text than any field takes")};
        json c = r.Pick(candidates);
        if (c.type() != v.type()) return c;
    }
}

// Values around the limits of the number types: 3.5e38 and 1e39 are past a float but fit a double,
// 2147483648 is one past a signed 32-bit integer, and the unsigned entry is the largest 64-bit
// value.
json HugeNumber(Rng& r) {
    const json values[] = {json(1e39), json(-1e39), json(1e308), json(-1e308), json(3.5e38), json(1e30), json(2147483648.0),
                           json(std::int64_t{2147483648}), json(std::int64_t{-2147483649}), json(std::uint64_t{18446744073709551615ull}),
                           json(9.2e18), json(1e12), json(65536), json(1e7)};
    return r.Pick(values);
}

// 1e-300 becomes zero when narrowed to a float, while 1e-39 is still a subnormal float; 5e-324 is
// the smallest positive double.
json TinyNumber(Rng& r) {
    const json values[] = {json(0), json(-0.0), json(1e-300), json(5e-324), json(1e-39), json(1e-7), json(-1e-7), json(0.001)};
    return r.Pick(values);
}

// Numbers of a document scaled or moved: data that still parses but lies at or past the edges.
json Scaled(const json& v, Rng& r) {
    // Integers become doubles here: 12 with factor -1 and the added 1 gives -11.0. A product past
    // the double range is infinity, which Dump writes as null.
    const double x = v.get<double>();
    const double factors[] = {10.0, 100.0, 1000.0, -1.0, 0.5, 0.0, 1.0001, 1e6};
    return json(x * r.Pick(factors) + (r.Chance(30) ? 1.0 : 0.0));
}

// A text token in place of a number: NaN, infinity, numbers beyond a double, bad forms.
std::string NumberToken(Rng& r) {
    // Valid JSON grammar is mixed with invalid: 1e39 and 1e-400 are well formed but out of a
    // float's range, while `00`, `1.` and `+1` are malformed.
    const char* tokens[] = {"1e400", "-1e400", "NaN", "Infinity", "-Infinity", "1e-400", "00", "1.", "-", "0x10",
                            "1e39", "+1", ".5", "1e", "nan", "inf", "1E+309"};
    return r.Pick(tokens);
}

const char* Words(Rng& r) {
    const char* words[] = {"city", "jungle", "snow", "dessert", "trigger", "coupling", "tanker", "cutscene", "crane",
                           "forklift", "load", "start", "cone", "wall", "barrier", "drum", "container", "grass", "drop",
                           "sand", "night", "day", "asphalt", "dirt", "planks", "white", "yellow", ""};
    return r.Pick(words);
}

// Makes one change to the bytes, whether or not they parse. On false neither `text` nor `what` has
// been touched, so the caller can go on with the same text.
bool TextStep(std::string& text, Rng& r, std::string& what) {
    if (text.empty()) return false;
    switch (r.Below(5)) {
        case 0: {
            // `at` is below the size, so at least one byte goes; at 0 the text becomes empty and
            // later steps of the same mutation find nothing to change.
            const std::size_t at = r.Below(text.size());
            text.resize(at);
            what = fmt::format("truncate at {}", at);
            return true;
        }
        case 1: {
            const std::size_t n = 1 + r.Below(8);
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t at = r.Below(text.size());
                const char bytes[] = {'\0', '\xff', '\x80', '"', '[', ']', '{', '}', ',', ':', '-', 'e', '9', '\\', ' '};
                // Half the time one bit is flipped, as '1' (0x31) with bit 2 becomes '5' (0x35);
                // otherwise a byte that matters to a JSON parser is written. The length stays the
                // same.
                text[at] = r.Chance(50) ? static_cast<char>(text[at] ^ (1 << r.Below(8))) : r.Pick(bytes);
            }
            what = fmt::format("flip {} bytes", n);
            return true;
        }
        case 2: {
            // A number token replaced by a form JSON has no value for.
            std::vector<std::size_t> starts;
            // A token starts at a digit or minus that opens the text or follows a colon, bracket,
            // comma or space. In `[-12]` only the minus qualifies, so a number is listed once and
            // not once per digit.
            for (std::size_t i = 0; i < text.size(); ++i)
                if ((std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-') &&
                    (i == 0 || std::string_view(":[, ").find(text[i - 1]) != std::string_view::npos))
                    starts.push_back(i);
            if (starts.empty()) return false;
            const std::size_t at = starts[r.Below(starts.size())];
            // Runs to the end of the old number so that it is replaced whole: in `12.5e3,` it
            // stops at the comma.
            std::size_t end = at + 1;
            while (end < text.size() && std::string_view("0123456789.eE+-").find(text[end]) != std::string_view::npos) ++end;
            const std::string token = NumberToken(r);
            text.replace(at, end - at, token);
            what = "number token " + token;
            return true;
        }
        case 3: {
            // Invalid UTF-8 inside a string.
            const std::size_t quote = text.find('"', r.Below(text.size()));
            // The search does not wrap round: a start after the last quote ends the step
            // unchanged.
            if (quote == std::string::npos) return false;
            const char* bad[] = {"\xc3", "\xed\xa0\x80", "\xf8\x88\x80\x80\x80", "\xc0\xaf", "\x01"};
            text.insert(quote + 1, r.Pick(bad));
            what = "bad UTF-8 in a string";
            return true;
        }
        default: {
            // A piece of the text copied elsewhere.
            const std::size_t from = r.Below(text.size());
            const std::size_t len = std::min<std::size_t>(1 + r.Below(200), text.size() - from);
            const std::size_t to = r.Below(text.size());
            // substr makes its own copy first, so the insertion cannot disturb the bytes being
            // inserted, even where the two places overlap.
            text.insert(to, text.substr(from, len));
            what = fmt::format("copy {} bytes", len);
            return true;
        }
    }
}

// Parses the text, changes one node and writes the document back. `text` is assigned only on
// success, so a false return leaves it for TextStep. Writing back also drops the original
// whitespace and sorts object keys.
bool TreeStep(std::string& text, Rng& r, std::string& what) {
    // A deeply nested document is left to the byte steps: walking it (and writing it out again)
    // recurses as deep as it nests.
    if (NestingDepth(text) > 64) return false;
    // With exceptions turned off, text that an earlier step broke comes back as a discarded value
    // instead of throwing.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return false;
    auto pick = [&](auto&& wanted) { return PickNode(doc, r, wanted); };
    auto isNumber = [](const json& v, Place) { return v.is_number(); };
    auto notRoot = [](const json&, Place place) { return place != Place::Root; };
    std::optional<json::json_pointer> p;
    switch (r.Below(11)) {
        case 0:
            if (!(p = pick([](const json&, Place place) { return place == Place::Member; })))
                return false;
            what = "remove " + p->to_string();
            // Erasing goes through the parent by key, which is why only object members are picked:
            // for `/a/b` it erases `b` from the object at `/a`.
            doc.at(p->parent_pointer()).erase(p->back());
            break;
        case 1:
            if (!(p = pick(notRoot))) return false;
            doc.at(*p) = OtherType(doc.at(*p), r);
            what = "retype " + p->to_string();
            break;
        case 2:
            if (!(p = pick(isNumber))) return false;
            doc.at(*p) = HugeNumber(r);
            what = "huge number at " + p->to_string();
            break;
        case 3:
            if (!(p = pick(isNumber))) return false;
            doc.at(*p) = TinyNumber(r);
            what = "tiny number at " + p->to_string();
            break;
        case 4:
            if (!(p = pick(isNumber))) return false;
            doc.at(*p) = Scaled(doc.at(*p), r);
            what = "scaled number at " + p->to_string();
            break;
        case 5:
            if (!(p = pick([](const json& v, Place) { return (v.is_array() || v.is_object()) && !v.empty(); })))
                return false;
            // The container keeps its type, so this tests an empty list or object, not a wrong
            // type.
            doc.at(*p) = doc.at(*p).is_array() ? json::array() : json::object();
            what = "empty " + p->to_string();
            break;
        case 6: {
            if (!(p = pick([](const json& v, Place) { return v.is_array() && !v.empty(); }))) return false;
            json& list = doc.at(*p);
            const std::size_t counts[] = {2, 17, 65, 101, 201, 1001, 2001, 4001, 100000};
            std::size_t want = r.Pick(counts);
            const std::size_t each = std::max<std::size_t>(1, Dump(list).size() / list.size());
            // Caps the growth by the average text per item: at 1000 bytes each, 100000 items
            // become 4194. The size + 1 lets a list of very large items still gain one. A `want`
            // at or below the present size adds nothing.
            want = std::min(want, std::max<std::size_t>(list.size() + 1, kMaxGrownText / each));
            // A copy, so that the modulo below repeats the original items: a list of three gets
            // item 0 again at index 3.
            const json first = list;
            for (std::size_t i = list.size(); i < want; ++i) list.push_back(first[i % first.size()]);
            what = fmt::format("grow {} to {}", p->to_string(), want);
            break;
        }
        case 7: {
            if (!(p = pick([](const json& v, Place) { return v.is_array() && v.size() >= 2; }))) return false;
            json& list = doc.at(*p);
            // Both draws may hit the same item, and then only the reversal can change the order.
            std::swap(list[r.Below(list.size())], list[r.Below(list.size())]);
            if (r.Chance(50)) std::reverse(list.begin(), list.end());
            what = "shuffle " + p->to_string();
            break;
        }
        case 8:
            if (!(p = pick([](const json& v, Place) { return v.is_string(); }))) return false;
            doc.at(*p) = std::string(Words(r));
            what = "word at " + p->to_string();
            break;
        case 9: {
            // A value buried deep in lists: made as text, since a deep document is no value to dump.
            if (!(p = pick(notRoot))) return false;
            const std::size_t depths[] = {64, 1000, 100000};
            const std::size_t depth = r.Pick(depths);
            const std::string inner = Dump(doc.at(*p));
            // A placeholder string marks the spot in the dumped text, where the brackets are then
            // put in.
            doc.at(*p) = "\x01nest\x01";
            std::string out = Dump(doc);
            // The placeholder is dumped too, because its control characters are written as
            // escapes; the search needs that form, quotes included.
            const std::string mark = Dump(json("\x01nest\x01"));
            const std::size_t at = out.find(mark);
            if (at == std::string::npos) return false;
            out.replace(at, mark.size(), std::string(depth, '[') + inner + std::string(depth, ']'));
            text = std::move(out);
            what = fmt::format("nest {} {} deep", p->to_string(), depth);
            // Returns before the common Dump below, which would overwrite the nested text with the
            // placeholder document. A value nested 64 deep in the top object makes 65 levels, so a
            // further TreeStep declines it.
            return true;
        }
        default: {
            // A number nudged to the edge of what makes sense for it: negative, zero, a tiny step.
            if (!(p = pick(isNumber))) return false;
            const double x = doc.at(*p).get<double>();
            // For x = 4 the choices are -4, 0, 4.001, 3.999, 8 and 4.5. They are stored as
            // doubles, even where the field held an integer.
            const double nudges[] = {-x, 0.0, x + 1e-3, x - 1e-3, x * 2.0, std::floor(x) + 0.5};
            doc.at(*p) = r.Pick(nudges);
            what = "nudge number at " + p->to_string();
            break;
        }
    }
    text = Dump(doc);
    return true;
}

// Removes an old link first, since create_symlink fails on an existing path. Errors are dropped: a
// file that cannot be linked is just absent from the scratch folder.
void Link(const fs::path& target, const fs::path& link) {
    std::error_code ec;
    fs::remove(link, ec);
    fs::create_directories(link.parent_path(), ec);
    fs::create_symlink(target, link, ec);
}

}  // namespace

// Target numbers count from 1 although the career file names take an index from 0; Run subtracts 1
// again. Road networks carry number 0, and parking and drift targets carry mode 0.
std::vector<Target> AllTargets() {
    std::vector<Target> out;
    for (int mode = 1; mode <= CareerLevelLoader::modeCount; ++mode)
        for (int i = 0; i < CareerLevelLoader::levelsPerMode; ++i)
            out.push_back({Kind::CareerLevel, "levels/career/" + CareerLevelLoader::FileName(mode, i), mode, i + 1});
    out.push_back({Kind::Roads, "levels/career/" + CareerRoadNetwork::FileName(1), 1, 0});
    out.push_back({Kind::Roads, "levels/career/" + CareerRoadNetwork::FileName(2), 2, 0});
    for (int c = 1; c <= ParkingCourseLoader::courseCount; ++c)
        out.push_back({Kind::ParkingCourse, "levels/parking/" + ParkingCourseLoader::FileName(c), 0, c});
    for (int t = 1; t <= DriftTrackLimits::trackCount; ++t)
        out.push_back({Kind::DriftTrack, "levels/drift/" + DriftTrackLoader::FileName(t), 0, t});
    return out;
}

// A file that cannot be opened yields an empty string, which Mutate turns into a single random
// byte.
std::string OriginalText(const Target& target) {
    std::ifstream in(AssetLocator::Resolve(target.relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Uses no state but its arguments, so the same original and seed give the same text again. One to
// three steps are applied, each to the result of the one before.
Mutation Mutate(std::string_view original, std::uint64_t seed) {
    Rng r(seed);
    Mutation m{std::string(original), {}};
    const std::size_t steps = 1 + r.Below(3);
    for (std::size_t s = 0; s < steps; ++s) {
        std::string what;
        // Mostly changes of the document's values (they reach past the parser); some of the bytes.
        const bool done = r.Chance(80) ? TreeStep(m.text, r, what) || TextStep(m.text, r, what) : TextStep(m.text, r, what);
        if (done) m.what += (m.what.empty() ? "" : "; ") + what;
    }
    if (m.what.empty()) {
        // Nothing applied (an empty text, a document with nothing of the kind asked): one byte then.
        if (m.text.empty()) m.text = "{";
        m.text[r.Below(m.text.size())] = static_cast<char>(r.Below(256));
        m.what = "flip 1 byte";
    }
    return m;
}

// Mirrors the whole asset folder, not only the levels, so that scenes find their other files
// through the links as well.
Runner::Runner(fs::path scratch) : scratch_(std::move(scratch)), assets_(scratch_ / "assets") {
    // The folder the game would read, found before HAULAGE_ASSETS points elsewhere.
    std::optional<fs::path> levels = AssetLocator::Find("levels");
    if (const char* env = std::getenv("HAULAGE_ASSETS")) {
        // Kept apart from the value so that the destructor can tell a variable set to an empty
        // string from one that was not set.
        hadAssets_ = true;
        savedAssets_ = env;
    }
    std::error_code ec;
    // Clears what an earlier run left. remove_all deletes links themselves and does not follow
    // them, so the game's files stay.
    fs::remove_all(assets_, ec);
    if (levels) {
        // The path has to be absolute: a relative link target would be looked up from the link's
        // own folder.
        const fs::path source = fs::canonical(levels->parent_path(), ec);
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(source, ec))
            if (e.is_regular_file()) Link(e.path(), assets_ / fs::relative(e.path(), source));
    }
    ::setenv("HAULAGE_ASSETS", assets_.c_str(), 1);
}

// Deletes the whole scratch folder, so the constructor must be given one that holds nothing else
// worth keeping.
Runner::~Runner() {
    if (hadAssets_)
        ::setenv("HAULAGE_ASSETS", savedAssets_.c_str(), 1);
    else
        ::unsetenv("HAULAGE_ASSETS");
    std::error_code ec;
    fs::remove_all(scratch_, ec);
}

// Each stage fills its own field of the result: `accepted` from the loader, `mapDrawn` from the
// map, `sceneStarted` from the scene.
Result Runner::Run(const Target& target, const std::string& text, Stages stages, Engine& engine) {
    Result result;
    const fs::path file = assets_ / target.relative;
    std::error_code ec;
    const fs::path original = fs::read_symlink(file, ec);  // left by the constructor or the last run
    // The link must go before the text is written: opening it for writing would follow it and
    // overwrite the game's own level file. The block below closes the stream, so the text is on
    // disk before a loader reads it.
    fs::remove(file, ec);
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }

    std::vector<std::string> errors;
    std::ostringstream mapErr;
    const std::string png = (scratch_ / "map.png").string();
    int mapMode = target.mode, mapLevel = target.number;
    switch (target.kind) {
        case Kind::CareerLevel: {
            CareerLevelData level;
            result.accepted = CareerLevelLoader::LoadFile(file, level, errors);
            // The number counts from 1 and levelIndex from 0, so target number 5 has to load as
            // index 4.
            if (result.accepted && (level.mode != target.mode || level.levelIndex != target.number - 1)) {
                // A file that says it is another level: refused where the game loads it by its name.
                errors.push_back(CareerLevelLoader::ProblemOf(target.mode, target.number - 1));
                result.accepted = false;
            }
            break;
        }
        case Kind::Roads: {
            CareerRoadNetwork net;
            result.accepted = CareerRoadNetwork::Load(file, net, errors);
            // A road target has number 0, which names no level, so its map is asked for through
            // level 1 of the mode.
            mapLevel = 1;
            break;
        }
        case Kind::ParkingCourse:
            result.accepted = ParkingCourseLoader::LoadFile(file, &errors).has_value();
            break;
        case Kind::DriftTrack: {
            DriftTrack track;
            result.accepted = DriftTrackLoader::LoadFile(file, track, errors, target.number);
            break;
        }
    }
    if (!errors.empty()) result.message = errors.front();

    // The --map command of the kinds that have one, as a level designer runs it.
    if (stages.map && (target.kind == Kind::CareerLevel || target.kind == Kind::Roads))
        result.mapDrawn =
            CareerMap::Run(fmt::format("career:{}:{}", CareerLevelLoader::ModeName(mapMode), mapLevel), png, mapErr) == 0;
    else if (stages.map && target.kind == Kind::DriftTrack)
        result.mapDrawn = DriftTrackMap::Run(fmt::format("drift:{}", target.number), png, mapErr) == 0;

    // Only accepted text goes on to a scene, whereas the maps above are drawn for refused text
    // too.
    if (result.accepted && stages.scene) {
        MainMenuHandler::ResetPlaySelection();
        // The time scale is static and outlives a scene, so a value left by the previous level
        // would carry over into this one.
        Time::timeScale = 1.0f;
        switch (target.kind) {
            case Kind::CareerLevel:
            case Kind::Roads:
                // Road network 2 is played through mode 3, and the other road and career targets
                // through their own mode; roads use the first level.
                MainMenuHandler::selectedMode = target.kind == Kind::Roads && target.mode == 2 ? 3 : target.mode;
                MainMenuHandler::selectedLevel = target.kind == Kind::Roads ? 0 : target.number - 1;
                engine.LoadSceneNow(CareerSceneBuilder::buildIndex);
                result.sceneStarted = true;
                break;
            case Kind::ParkingCourse:
                MainMenuHandler::selectedLevel = target.number - 1;
                engine.BuildScene([] { ParkingSceneBuilder::BuildCourseScene(); }, ParkingSceneBuilder::sceneName,
                                  ParkingSceneBuilder::buildIndex);
                result.sceneStarted = true;
                break;
            case Kind::DriftTrack:
                // Without a registered drift scene this stage is skipped, and sceneStarted is not
                // set.
                if (SceneManager::IsRegistered(kDriftRaceScene)) {
                    MainMenuHandler::selectedMode = 6;
                    MainMenuHandler::selectedLevel = target.number - 1;
                    engine.LoadSceneNow(kDriftRaceScene);
                    result.sceneStarted = true;
                }
                break;
        }
        if (result.sceneStarted) {
            engine.RunFor(0.5f, 0.02f);
            // Out of the level again, so that the next input starts from nothing.
            engine.BuildScene([] {}, "Fuzz Between Inputs");
            engine.Step(0.02f);
        }
        MainMenuHandler::ResetPlaySelection();
    }

    // Puts the link back so that the next Run, on this or another target, sees the original file
    // again. The path is empty when no link could be read, and then none is made.
    fs::remove(file, ec);
    if (!original.empty()) fs::create_symlink(original, file, ec);
    return result;
}

}  // namespace haulage::level_fuzz
