/*
 * Turns drift track JSON files into DriftTrack values and explains in plain messages why a file is
 * refused. A load by number resolves the asset path, reads the file in blocks under a size cap,
 * and hands the text and the expected number to Parse. Parse builds a local track through one
 * Reader, which checks type and range field by field and appends each problem to the caller's
 * error list, so one run can report many mistakes. Check runs only when the Reader found nothing,
 * and the caller's track is replaced only after both have passed.
 */
#include "scenes/drift/DriftTrackLoader.h"

#include "engine/core/Log.h"
#include "engine/platform/AssetLocator.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace haulage {

using nlohmann::json;
using L = DriftTrackLimits;

namespace {

// Relative to the asset root. DefaultFolder and Load both build on it, so they stay in step.
constexpr std::string_view kFolder = "levels/drift";

// Pairs the word used in the JSON with its enum value. Choice and Choices both work from tables of
// this type, so a new row is accepted by the parser and listed in its error messages at once.
template <class E>
struct Named {
    const char* name;
    E value;
};

// The words must match the file exactly, case included. Their order here is the order in which an
// error message lists them.
constexpr Named<DriftPlace> kPlaces[] = {{"airfield", DriftPlace::Airfield}, {"harbour", DriftPlace::Harbour},
                                         {"city", DriftPlace::City}, {"mountain", DriftPlace::Mountain}};
constexpr Named<DriftLighting> kLightings[] = {
    {"day", DriftLighting::Day}, {"dusk", DriftLighting::Dusk}, {"night", DriftLighting::Night}};
constexpr Named<DriftEdgeKind> kEdgeKinds[] = {{"wall", DriftEdgeKind::Wall}, {"grass", DriftEdgeKind::Grass},
                                               {"sand", DriftEdgeKind::Sand}, {"drop", DriftEdgeKind::Drop}};
constexpr Named<DriftWallStyle> kStyles[] = {
    {"concrete", DriftWallStyle::Concrete}, {"tyres", DriftWallStyle::Tyres},
    {"armco", DriftWallStyle::Armco},       {"fence", DriftWallStyle::Fence},
    {"building", DriftWallStyle::Building}, {"containers", DriftWallStyle::Containers},
    {"rock", DriftWallStyle::Rock}};
constexpr Named<DriftNitroKind> kNitroKinds[] = {{"white", DriftNitroKind::White}, {"yellow", DriftNitroKind::Yellow}};
constexpr Named<DriftSceneryKind> kSceneryKinds[] = {
    {"hangar", DriftSceneryKind::Hangar},       {"tower", DriftSceneryKind::Tower},
    {"plane", DriftSceneryKind::Plane},         {"tank", DriftSceneryKind::Tank},
    {"crane", DriftSceneryKind::Crane},         {"containers", DriftSceneryKind::Containers},
    {"warehouse", DriftSceneryKind::Warehouse}, {"ship", DriftSceneryKind::Ship},
    {"building", DriftSceneryKind::Building},   {"tree", DriftSceneryKind::Tree},
    {"pine", DriftSceneryKind::Pine},           {"rock", DriftSceneryKind::Rock},
    {"grandstand", DriftSceneryKind::Grandstand}, {"billboard", DriftSceneryKind::Billboard},
    {"marking", DriftSceneryKind::Marking}};

// Joins the table's names for an error message. The first name gets no separator, the last gets "
// or ", and those between get a comma, so three lightings give "day, dusk or night" and two nitro
// kinds give "white or yellow".
template <class E, std::size_t N>
std::string Choices(const Named<E> (&table)[N]) {
    std::string s;
    for (std::size_t i = 0; i < N; ++i) s += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(table[i].name);
    return s;
}

// A value as the message shows it: short, on one line.
std::string Shown(const json& v) {
    std::string s = v.dump();
    // A longer dump becomes 37 characters plus three dots, which is 40 again, so a whole list or
    // object given by mistake cannot flood the message.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Reads the fields of one file, collecting "FILE: FIELD: what is wrong (value)".
class Reader {
public:
    Reader(std::string_view file, std::vector<std::string>& errors) : file_(file), errors_(errors), start_(errors.size()) {}

    // All problems found by the Reader pass through here, and ok() depends on that: a check that
    // returns false must also have reported. The cap counts only messages added since
    // construction, so entries the caller already had in the list do not use it up.
    void Error(const std::string& field, const std::string& what) {
        // A broken file could say the same thing thousands of times: keep the first ones.
        if (errors_.size() - start_ >= kMaxMessages) {
            // With 50 messages stored, the next call adds the closing notice and makes it 51. From
            // then on the count no longer equals the limit, so the notice appears once and later
            // errors are dropped.
            if (errors_.size() - start_ == kMaxMessages)
                errors_.push_back(fmt::format("{}: (file): more problems not listed", file_));
            return;
        }
        errors_.push_back(fmt::format("{}: {}: {}", file_, field, what));
    }
    void Error(const std::string& field, const std::string& what, const json& value) {
        Error(field, fmt::format("{} ({})", what, Shown(value)));
    }
    // True while nothing has been added since construction. Parse relies on this and not on the
    // results of the single reads, so an unknown key also refuses the file.
    bool ok() const { return errors_.size() == start_; }

    // Builds the path shown in messages: "nodes[3]" and "speed" give "nodes[3].speed", while an
    // empty `at`, meaning the root object, gives the key alone.
    static std::string Join(const std::string& at, std::string_view key) {
        return at.empty() ? std::string(key) : at + "." + std::string(key);
    }

    // Every key of `o` must be one of `known`.
    void Keys(const json& o, const std::string& at, std::initializer_list<std::string_view> known) {
        // Reports each stranger and carries on, so a misspelt optional field is named and not
        // silently replaced by its default.
        for (auto it = o.begin(); it != o.end(); ++it) {
            bool found = false;
            for (std::string_view k : known) found = found || it.key() == k;
            if (!found) Error(Join(at, it.key()), "unknown field");
        }
    }

    // A number in [lo, hi]; when absent, required ones are an error and others keep `out`.
    bool Number(const json& v, const std::string& field, double lo, double hi, float& out, const char* what) {
        if (!v.is_number()) {
            Error(field, fmt::format("{} must be a number", what), v);
            return false;
        }
        const double d = v.get<double>();
        // The test runs on the double, before it is narrowed to float. NaN compares false with
        // both bounds, so it needs the isfinite test to be refused. Both ends of the range are
        // allowed.
        if (!std::isfinite(d) || d < lo || d > hi) {
            Error(field, fmt::format("{} must be between {} and {}", what, lo, hi), v);
            return false;
        }
        out = static_cast<float>(d);
        return true;
    }
    // Looks the key up first. An absent optional field counts as success and leaves `out` at the
    // default its struct gave it; an absent required one is reported and fails.
    bool Number(const json& o, const std::string& at, const char* key, double lo, double hi, float& out,
                bool required, const char* what) {
        auto it = o.find(key);
        if (it == o.end()) {
            if (required) Error(Join(at, key), fmt::format("missing ({})", what));
            return !required;
        }
        return Number(*it, Join(at, key), lo, hi, out, what);
    }
    bool Int(const json& v, const std::string& field, long lo, long hi, int& out, const char* what) {
        // A number written with a fraction part is refused even when it is whole: 3 passes, 3.0
        // does not.
        if (!v.is_number_integer()) {
            Error(field, fmt::format("{} must be a whole number", what), v);
            return false;
        }
        // Values above the signed range arrive as unsigned 64-bit. Capping them at 2^62 before the
        // cast keeps them large and positive, so 18446744073709551615 fails as too big instead of
        // turning into -1.
        const long long n = v.is_number_unsigned() ? static_cast<long long>(std::min<std::uint64_t>(
                                                         v.get<std::uint64_t>(), std::uint64_t(1) << 62))
                                                   : v.get<long long>();
        if (n < lo || n > hi) {
            Error(field, fmt::format("{} must be between {} and {}", what, lo, hi), v);
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    // The field is optional: when absent, `out` keeps its value and the result is true. Numbers
    // such as 0 or 1 are not taken as booleans.
    bool Bool(const json& o, const std::string& at, const char* key, bool& out) {
        auto it = o.find(key);
        if (it == o.end()) return true;
        if (!it->is_boolean()) {
            Error(Join(at, key), "must be true or false", *it);
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    bool Text(const json& o, const std::string& at, const char* key, std::string& out, bool required) {
        auto it = o.find(key);
        if (it == o.end()) {
            if (required) Error(Join(at, key), "missing (a text)");
            return !required;
        }
        // The type test must come first, because get_ref to a string throws on any other type. The
        // length is counted in bytes, so an accented letter in UTF-8 takes more than one.
        if (!it->is_string() || it->get_ref<const std::string&>().empty() ||
            it->get_ref<const std::string&>().size() > static_cast<std::size_t>(L::maxNameLength)) {
            Error(Join(at, key), fmt::format("must be a text of 1 to {} characters", L::maxNameLength), *it);
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    // Compares the text with each name in the table and stores the matching value. A non-string
    // and an unknown word end in the same message, which lists the allowed words. On failure `out`
    // is left as it was.
    template <class E, std::size_t N>
    bool Choice(const json& o, const std::string& at, const char* key, const Named<E> (&table)[N], E& out,
                bool required) {
        auto it = o.find(key);
        if (it == o.end()) {
            if (required) Error(Join(at, key), fmt::format("missing ({})", Choices(table)));
            return !required;
        }
        if (it->is_string())
            for (const Named<E>& n : table)
                if (it->get_ref<const std::string&>() == n.name) {
                    out = n.value;
                    return true;
                }
        Error(Join(at, key), fmt::format("must be {}", Choices(table)), *it);
        return false;
    }
    // A world position [x, y, z] inside the world's limits.
    bool Position(const json& v, const std::string& field, Vec3& out) {
        if (!v.is_array() || v.size() != 3) {
            Error(field, "must be a position [x, y, z]", v);
            return false;
        }
        Vec3 p;
        // Chained with && so that reading stops at the first bad coordinate: a position gives at
        // most one message. Height has its own range, while x and z share a symmetric one.
        bool good = Number(v[0], field + "[0]", -L::maxXZ, L::maxXZ, p.x, "x") &&
                    Number(v[1], field + "[1]", L::minY, L::maxY, p.y, "height y") &&
                    Number(v[2], field + "[2]", -L::maxXZ, L::maxXZ, p.z, "z");
        // Copied only when all three coordinates passed, so the caller never sees a half-filled
        // position.
        if (good) out = p;
        return good;
    }
    bool Position(const json& o, const std::string& at, const char* key, Vec3& out) {
        auto it = o.find(key);
        if (it == o.end()) {
            Error(Join(at, key), "missing (a position [x, y, z])");
            return false;
        }
        return Position(*it, Join(at, key), out);
    }
    // Three numbers in [lo, hi] (a colour, a size).
    bool Triple(const json& o, const std::string& at, const char* key, double lo, double hi, Vec3& out,
                bool required, const char* what) {
        auto it = o.find(key);
        const std::string field = Join(at, key);
        if (it == o.end()) {
            if (required) Error(field, fmt::format("missing ({})", what));
            return !required;
        }
        if (!it->is_array() || it->size() != 3) {
            Error(field, fmt::format("must be {}", what), *it);
            return false;
        }
        Vec3 v;
        bool good = true;
        // The read stands to the left of `&& good` so that it runs even after an earlier failure.
        // With the operands swapped, a bad first number would hide mistakes in the other two. The
        // same order is used throughout the readers below.
        for (int k = 0; k < 3; ++k) good = Number((*it)[k], fmt::format("{}[{}]", field, k), lo, hi, v[k], "each number") && good;
        if (good) out = v;
        return good;
    }
    // The list under `key`, with `lo` to `hi` entries; null when absent or refused.
    const json* List(const json& o, const char* key, int lo, int hi, bool required) {
        auto it = o.find(key);
        if (it == o.end()) {
            // A minimum above zero makes the list compulsory even when `required` is false, since
            // an absent list could not meet it.
            if (required || lo > 0) Error(key, fmt::format("missing (a list of {} to {})", lo, hi));
            return nullptr;
        }
        if (!it->is_array()) {
            Error(key, "must be a list", *it);
            return nullptr;
        }
        if (it->size() < static_cast<std::size_t>(lo) || it->size() > static_cast<std::size_t>(hi)) {
            // Shows the number of entries found instead of dumping the list itself.
            Error(key, fmt::format("must hold {} to {} entries", lo, hi), json(it->size()));
            return nullptr;
        }
        // Points into the JSON object that was passed in, so it is valid only while that object
        // lives and is not changed.
        return &*it;
    }
    // Entry i of a list must be an object.
    bool Object(const json& v, const std::string& field) {
        if (v.is_object()) return true;
        Error(field, "must be an object", v);
        return false;
    }

private:
    // Limit for one Reader, and so for one Parse call. The notice that more problems exist comes
    // on top of it.
    static constexpr std::size_t kMaxMessages = 50;
    // Does not own the name: the text behind it must outlive the Reader. Parse meets this by
    // keeping the Reader local to the call.
    std::string_view file_;
    // The caller's list, appended to directly, so messages are there even when Parse fails
    // halfway.
    std::vector<std::string>& errors_;
    // Size of the list at construction, the base for both ok() and the message cap.
    std::size_t start_;
};

// Reads the road's points, each a bare array of seven numbers to keep long lists compact. A bad
// point is reported and left out, which shifts the points after it, but the error already makes
// Parse refuse the track, so the shifted list never reaches the caller.
void ReadCentre(Reader& r, const json& list, DriftTrack& t) {
    t.centre.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& v = list[i];
        const std::string at = fmt::format("centre[{}]", i);
        if (!v.is_array() || v.size() != 7) {
            r.Error(at, "must be [x, y, z, left, right, lineOffset, lineSpeed]", v);
            continue;
        }
        DriftCentrePoint c;
        bool good = r.Number(v[0], at + "[0]", -L::maxXZ, L::maxXZ, c.position.x, "x");
        good = r.Number(v[1], at + "[1]", L::minY, L::maxY, c.position.y, "height y") && good;
        good = r.Number(v[2], at + "[2]", -L::maxXZ, L::maxXZ, c.position.z, "z") && good;
        good = r.Number(v[3], at + "[3]", L::minHalfWidth, L::maxHalfWidth, c.left, "the left half width (m)") && good;
        good = r.Number(v[4], at + "[4]", L::minHalfWidth, L::maxHalfWidth, c.right, "the right half width (m)") && good;
        good = r.Number(v[5], at + "[5]", -L::maxHalfWidth, L::maxHalfWidth, c.lineOffset,
                        "the racing line's offset (m)") && good;
        // The lower bound of 0.5 keeps a zero or negative speed out of the track.
        good = r.Number(v[6], at + "[6]", 0.5, L::maxSpeed, c.lineSpeed, "the racing line's speed (m/s)") && good;
        if (good) t.centre.push_back(c);
    }
}

// Reads one side's stretches, each of which names the centre point it starts at. Which other
// fields are allowed depends on the kind, so the kind is read before run-off and depth are judged.
std::vector<DriftEdge> ReadEdges(Reader& r, const json& root, const char* key, int centreCount) {
    std::vector<DriftEdge> out;
    const json* list = r.List(root, key, 1, L::maxCentre, true);
    if (!list) return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& o = (*list)[i];
        const std::string at = fmt::format("{}[{}]", key, i);
        if (!r.Object(o, at)) continue;
        r.Keys(o, at, {"from", "kind", "style", "runoff", "depth"});
        DriftEdge e;
        bool good = true;
        auto from = o.find("from");
        if (from == o.end()) {
            r.Error(at + ".from", "missing (the centre point the stretch starts at)");
            good = false;
        } else {
            // Valid indices run from 0 to centreCount - 1, so 200 points allow 0 to 199. The max
            // keeps the upper bound at 0, not -1, when no centre point could be read.
            good = r.Int(*from, at + ".from", 0, std::max(0, centreCount - 1), e.from, "the first centre point") && good;
        }
        good = r.Choice(o, at, "kind", kEdgeKinds, e.kind, true) && good;
        good = r.Choice(o, at, "style", kStyles, e.style, false) && good;
        // If the kind was missing or unknown, e.kind still holds the struct's default, and the
        // checks below go by that. The entry is refused in either case.
        const bool runoff = e.kind == DriftEdgeKind::Grass || e.kind == DriftEdgeKind::Sand;
        const bool drop = e.kind == DriftEdgeKind::Drop;
        // Grass and sand must give a run-off of at least 2 m. A drop may give a ledge, which can
        // be 0 m wide. For a wall the field is an error, so a leftover value is noticed after a
        // kind is changed.
        if (runoff) {
            good = r.Number(o, at, "runoff", 2.0, L::maxRunoff, e.runoff, true, "the run-off's width (m)") && good;
        } else if (drop) {
            good = r.Number(o, at, "runoff", 0.0, L::maxLedge, e.runoff, false, "the ledge's width (m)") && good;
        } else if (o.contains("runoff")) {
            r.Error(at + ".runoff", "only grass, sand and drop stretches have a run-off or ledge", o["runoff"]);
            good = false;
        }
        // Depth is the counterpart of a drop: required there and refused for the other kinds.
        if (drop) {
            good = r.Number(o, at, "depth", L::minDropDepth, L::maxDropDepth, e.depth, true,
                            "how far the ground lies below the road (m)") && good;
        } else if (o.contains("depth")) {
            r.Error(at + ".depth", "only a drop has a depth", o["depth"]);
            good = false;
        }
        if (good) out.push_back(e);
    }
    return out;
}

// Shared loop for lists of objects. The callback gets the entry, its path such as "grid[2]" and a
// default-built item to fill, and returns whether to keep it. An entry that is not an object is
// reported and skipped before the callback runs, so callbacks can look up keys freely.
template <class T, class F>
std::vector<T> ReadObjects(Reader& r, const json& root, const char* key, int lo, int hi, bool required, F readOne) {
    std::vector<T> out;
    const json* list = r.List(root, key, lo, hi, required);
    if (!list) return out;
    out.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = fmt::format("{}[{}]", key, i);
        if (!r.Object((*list)[i], at)) continue;
        T item;
        if (readOne((*list)[i], at, item)) out.push_back(std::move(item));
    }
    return out;
}

// Reads a file in 64 KiB blocks and reports through the two flags why the text may be empty. An
// empty file gives an empty text with `readable` true and `tooLarge` false.
std::string ReadAll(const std::filesystem::path& p, bool& readable, bool& tooLarge) {
    tooLarge = false;
    std::ifstream in(p, std::ios::binary);
    readable = static_cast<bool>(in);
    if (!readable) return {};
    std::string text;
    char buffer[1 << 16];
    // The last block is usually short, which makes read() fail although bytes arrived; gcount()
    // catches that case. A file of 100000 bytes gives 65536, then 34464, and the next attempt
    // yields 0 and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Tested after each block, so a huge file is abandoned at most one block past the limit
        // instead of being loaded whole. A file of exactly the limit is accepted.
        if (text.size() > L::maxFileBytes) {
            tooLarge = true;
            return {};
        }
    }
    return text;
}

}  // namespace

// Pads to two digits: 7 gives track_07.json and 12 gives track_12.json.
std::string DriftTrackLoader::FileName(int number) { return fmt::format("track_{:02d}.json", number); }

std::filesystem::path DriftTrackLoader::DefaultFolder() { return AssetLocator::Resolve(kFolder); }

// Does all the checking of a text, wherever it came from. `out` is written only on success.
// Problems with the document as a whole return at once, because no field could be read; problems
// with single fields are collected to the end. An expectedNumber of 0 or less turns off the
// comparison with the file's own number.
bool DriftTrackLoader::Parse(std::string_view text, std::string_view fileName, DriftTrack& out,
                             std::vector<std::string>& errors, int expectedNumber) {
    Reader r(fileName, errors);
    // Repeats the size limit of ReadAll because text can reach this method without passing through
    // LoadFile.
    if (text.size() > L::maxFileBytes) {
        r.Error("(file)", fmt::format("larger than {} bytes", L::maxFileBytes), json(text.size()));
        return false;
    }
    bool tooDeep = false;
    json root;
    try {
        // Returning false makes the parser discard the value that is too deep and carry on without
        // an error. The tooDeep flag is therefore needed to tell a cut document from a complete
        // one.
        root = json::parse(text.begin(), text.end(), [&](int depth, json::parse_event_t, json&) {
            if (depth > L::maxDepth) tooDeep = true;
            return depth <= L::maxDepth;
        });
    } catch (const json::exception& e) {
        r.Error("(file)", fmt::format("not valid JSON: {}", e.what()));
        return false;
    }
    if (tooDeep) {
        r.Error("(file)", fmt::format("nested deeper than {} levels", L::maxDepth));
        return false;
    }
    if (!root.is_object()) {
        r.Error("(file)", "must be a JSON object", root);
        return false;
    }
    // "notes" is accepted here but not read below, so a file can carry remarks without being
    // refused. A new root field has to be added to this list as well as read.
    r.Keys(root, "", {"track", "name", "place", "lighting", "ground", "water", "centre", "left", "right", "grid",
                      "nodes", "startPoint", "nitros", "cutscene", "stars", "pathLength", "opponents", "lamps",
                      "scenery", "notes"});

    DriftTrack t;
    t.file = std::string(fileName);
    // The comparison with the file's name runs only if the number itself was valid, so one wrong
    // value gives one message. Text that says track 3 when 7 is expected is refused, which catches
    // a copied file whose number was not changed.
    if (auto it = root.find("track"); it == root.end())
        r.Error("track", fmt::format("missing (the track's number, 1 to {})", L::trackCount));
    else if (r.Int(*it, "track", 1, L::trackCount, t.number, "the track's number") && expectedNumber > 0 &&
             t.number != expectedNumber)
        r.Error("track", fmt::format("the file's name says track {}", expectedNumber), *it);
    r.Text(root, "", "name", t.name, true);
    r.Choice(root, "", "place", kPlaces, t.place, true);
    r.Choice(root, "", "lighting", kLightings, t.lighting, true);
    r.Number(root, "", "ground", L::minY, L::maxY, t.groundHeight, false, "the ground's height (m)");
    // The water height is set only when the file gives a valid one; otherwise the track keeps its
    // default for it.
    if (root.contains("water")) {
        float w = 0.0f;
        if (r.Number(root, "", "water", L::minY, L::maxY, w, true, "the water's height (m)")) t.waterHeight = w;
    }

    if (const json* list = r.List(root, "centre", L::minCentre, L::maxCentre, true)) ReadCentre(r, *list, t);
    // Taken after the centre line has been read, because both edge lists use it to bound their
    // starting indices.
    const int count = t.Count();
    t.leftEdges = ReadEdges(r, root, "left", count);
    t.rightEdges = ReadEdges(r, root, "right", count);

    // Both ends of the range are one higher than for the opponents, which leaves one grid place
    // beyond theirs.
    t.grid = ReadObjects<DriftPose>(r, root, "grid", L::minOpponents + 1, L::maxOpponents + 1, true,
                                    [&](const json& o, const std::string& at, DriftPose& p) {
                                        r.Keys(o, at, {"at", "yaw"});
                                        bool good = r.Position(o, at, "at", p.position);
                                        return r.Number(o, at, "yaw", -360.0, 360.0, p.yaw, true, "the yaw (degrees)") && good;
                                    });
    t.nodes = ReadObjects<DriftNode>(r, root, "nodes", L::minNodes, L::maxNodes, true,
                                     [&](const json& o, const std::string& at, DriftNode& n) {
                                         r.Keys(o, at, {"at", "brake", "speed"});
                                         bool good = r.Position(o, at, "at", n.position);
                                         good = r.Bool(o, at, "brake", n.braking) && good;
                                         return r.Number(o, at, "speed", 0.5, L::maxSpeed, n.speed, true,
                                                         "the profile speed (m/s)") && good;
                                     });
    // Optional. The bound comes from the largest list allowed, not from the number of nodes
    // actually read.
    if (auto it = root.find("startPoint"); it != root.end())
        r.Int(*it, "startPoint", 0, L::maxNodes - 1, t.startPoint, "the start point's node");
    // The list must be present but may be empty, so a track without nitros has to say so. Lamps
    // and scenery may be left out altogether.
    t.nitros = ReadObjects<DriftNitro>(r, root, "nitros", 0, L::maxNitros, true,
                                       [&](const json& o, const std::string& at, DriftNitro& n) {
                                           r.Keys(o, at, {"at", "kind"});
                                           bool good = r.Position(o, at, "at", n.position);
                                           return r.Choice(o, at, "kind", kNitroKinds, n.kind, true) && good;
                                       });
    t.cutscene = ReadObjects<DriftCameraKey>(
        r, root, "cutscene", L::minCameraKeys, L::maxCameraKeys, true,
        [&](const json& o, const std::string& at, DriftCameraKey& k) {
            r.Keys(o, at, {"t", "at", "look"});
            bool good = r.Number(o, at, "t", 0.0, L::maxCutscene, k.time, true, "the time (s)");
            good = r.Position(o, at, "at", k.position) && good;
            return r.Position(o, at, "look", k.lookAt) && good;
        });
    // The times sit in an object of their own, so it is tested before its fields are looked up.
    // Each time is checked only against the common range here, not against the other two.
    if (auto it = root.find("stars"); it == root.end()) {
        r.Error("stars", "missing ({\"three\": s, \"two\": s, \"one\": s})");
    } else if (r.Object(*it, "stars")) {
        r.Keys(*it, "stars", {"three", "two", "one"});
        r.Number(*it, "stars", "three", L::minStarTime, L::maxStarTime, t.star3Time, true, "the three-star lap time (s)");
        r.Number(*it, "stars", "two", L::minStarTime, L::maxStarTime, t.star2Time, true, "the two-star lap time (s)");
        r.Number(*it, "stars", "one", L::minStarTime, L::maxStarTime, t.star1Time, true, "the one-star lap time (s)");
    }
    r.Number(root, "", "pathLength", 100.0, 4.0 * L::maxXZ * 10.0, t.pathLength, true, "the race path's length (m)");
    t.opponents = ReadObjects<DriftOpponent>(r, root, "opponents", L::minOpponents, L::maxOpponents, true,
                                             [&](const json& o, const std::string& at, DriftOpponent& p) {
                                                 r.Keys(o, at, {"name", "paint", "pace"});
                                                 bool good = r.Text(o, at, "name", p.name, true);
                                                 good = r.Triple(o, at, "paint", 0.0, 1.0, p.paint, true,
                                                                 "a colour [r, g, b] of 0..1") && good;
                                                 return r.Number(o, at, "pace", L::minPace, L::maxPace, p.pace, true,
                                                                 "the pace factor") && good;
                                             });
    t.lamps = ReadObjects<DriftLamp>(r, root, "lamps", 0, L::maxLamps, false,
                                     [&](const json& o, const std::string& at, DriftLamp& l) {
                                         r.Keys(o, at, {"at", "yaw", "height", "colour", "range"});
                                         bool good = r.Position(o, at, "at", l.position);
                                         good = r.Number(o, at, "yaw", -360.0, 360.0, l.yaw, true, "the yaw (degrees)") && good;
                                         good = r.Number(o, at, "height", 3.0, 30.0, l.height, false, "the lamp's height (m)") && good;
                                         good = r.Triple(o, at, "colour", 0.0, 1.0, l.colour, false, "a colour [r, g, b] of 0..1") && good;
                                         return r.Number(o, at, "range", 4.0, 60.0, l.range, false, "the lit pool's radius (m)") && good;
                                     });
    t.scenery = ReadObjects<DriftScenery>(r, root, "scenery", 0, L::maxScenery, false,
                                          [&](const json& o, const std::string& at, DriftScenery& s) {
                                              r.Keys(o, at, {"kind", "at", "yaw", "size"});
                                              bool good = r.Choice(o, at, "kind", kSceneryKinds, s.kind, true);
                                              good = r.Position(o, at, "at", s.position) && good;
                                              good = r.Number(o, at, "yaw", -360.0, 360.0, s.yaw, false, "the yaw (degrees)") && good;
                                              return r.Triple(o, at, "size", 0.02, 400.0, s.size, true,
                                                              "a size [width, height, depth] in metres") && good;
                                          });

    // Check therefore gets only a track whose fields were all present where required and within
    // range. Running it on a partly read track would add follow-on messages about entries that
    // were dropped.
    if (!r.ok()) return false;
    if (!Check(t, errors)) return false;
    // Last step, so a failed parse leaves the caller's earlier track as it was.
    out = std::move(t);
    return true;
}

// Reads the file and passes its bare name to Parse, where it prefixes each message. The two
// failures that come before parsing build the same "name: (file): problem" form by hand, as no
// Reader exists yet; only the unreadable case adds the full path.
bool DriftTrackLoader::LoadFile(const std::filesystem::path& file, DriftTrack& out, std::vector<std::string>& errors,
                                int expectedNumber) {
    bool readable = false, tooLarge = false;
    const std::string text = ReadAll(file, readable, tooLarge);
    const std::string name = file.filename().string();
    if (!readable) {
        errors.push_back(fmt::format("{}: (file): cannot be read ({})", name, file.string()));
        return false;
    }
    if (tooLarge) {
        errors.push_back(fmt::format("{}: (file): larger than {} bytes", name, L::maxFileBytes));
        return false;
    }
    return Parse(text, name, out, errors, expectedNumber);
}

// Loads a track by number and logs what went wrong. Passing null for `errors` is allowed: a local
// list takes its place and the messages go to the log alone.
std::optional<DriftTrack> DriftTrackLoader::Load(int number, std::vector<std::string>* errors) {
    std::vector<std::string> local;
    std::vector<std::string>& errs = errors ? *errors : local;
    // The caller's list may already hold messages from other tracks. Starting the log loop here
    // keeps those from being logged again.
    const std::size_t before = errs.size();
    if (number < 1 || number > L::trackCount) {
        errs.push_back(fmt::format("drift tracks: no track {} (1 to {})", number, L::trackCount));
        // Logged on the spot, because this early return does not reach the loop that logs the
        // other failures.
        Log::Error("{}", errs.back());
        return std::nullopt;
    }
    const std::string relative = fmt::format("{}/{}", kFolder, FileName(number));
    DriftTrack track;
    bool ok = false;
    // Looked up first so that a missing asset gets the locator's own explanation instead of a
    // plain failure to open the file.
    if (!AssetLocator::Find(relative)) {
        errs.push_back(fmt::format("{}: (file): {}", FileName(number), AssetLocator::NotFound(relative)));
    } else {
        // Passing the number on makes Parse insist that the content agrees with the name it was
        // loaded by.
        ok = LoadFile(AssetLocator::Resolve(relative), track, errs, number);
    }
    for (std::size_t i = before; i < errs.size(); ++i) Log::Error("drift track: {}", errs[i]);
    if (!ok) return std::nullopt;
    return track;
}

}  // namespace haulage
