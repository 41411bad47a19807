/*
 * Turns the JSON text of a parking course into a ParkingCourse, or into a list of messages saying
 * which fields are wrong. Load and LoadFile find and read the text, and both hand it to Parse,
 * which walks the document with a Checker. The Checker appends to one list of problems and reading
 * goes on after a bad field, so a single run reports as much as it can. Half-filled values may
 * therefore sit in the course while it is read. Parse looks at the list at the very end and
 * returns the course only if the list is empty.
 */
#include "scenes/parking/ParkingCourseLoader.h"

#include "engine/core/Log.h"
#include "engine/platform/AssetLocator.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace haulage {

using json = nlohmann::json;

// These words are also the spelling the level files use, because KindOf compares against them.
// Renaming one here makes existing files with the old word fail to load.
const char* ObstacleKindName(ObstacleKind k) {
    switch (k) {
        case ObstacleKind::Cone: return "cone";
        case ObstacleKind::Barrier: return "barrier";
        case ObstacleKind::Wall: return "wall";
        case ObstacleKind::Container: return "container";
        case ObstacleKind::Drum: return "drum";
    }
    return "?";
}

// The numbers must agree with the layers listed in ParkingCourseBuilder.h. A drum shares 0 with
// the fallback below the switch, so a result of 0 does not prove that the value was a known kind.
int ObstacleLayer(ObstacleKind k) {
    switch (k) {
        case ObstacleKind::Barrier: return 14;
        case ObstacleKind::Cone: return 15;
        case ObstacleKind::Wall: return 16;
        case ObstacleKind::Container: return 17;
        case ObstacleKind::Drum: return 0;
    }
    return 0;
}

namespace {

// Collects every problem of one file, each naming the field.
class Checker {
public:
    Checker(std::string file, std::vector<std::string>& out) : file_(std::move(file)), out_(out) {}

    // Builds "FILE: FIELD: what", for instance "course03.json: bay.width: missing". An empty field
    // drops the middle part, for problems that concern the file as a whole.
    void Error(const std::string& field, const std::string& what) {
        out_.push_back(file_ + ": " + (field.empty() ? "" : field + ": ") + what);
    }
    bool ok() const { return out_.size() == start_; }

    // Reports misspelt keys. Without this a typing error such as "widht" would go unnoticed and
    // the default width would be used. The key list at a call has to grow together with the fields
    // read after it.
    void OnlyKnown(const json& obj, const std::string& path, std::initializer_list<const char*> keys) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) Error(Join(path, it.key()), "unknown field");
        }
    }

    // A number in [lo, hi]; absent is fine unless required (out keeps its value).
    bool Number(const json& obj, const std::string& path, const char* key, float& out, bool required, float lo,
                float hi) {
        // The return value means "nothing wrong here", not "a value was read": an absent optional
        // key gives true and leaves the caller's default in out. A refused value leaves out
        // untouched as well, so it holds either the default or a number within range.
        auto it = obj.find(key);
        std::string field = Join(path, key);
        if (it == obj.end()) {
            if (required) Error(field, "missing");
            return !required;
        }
        if (!it->is_number()) {
            Error(field, "must be a number, not " + std::string(it->type_name()));
            return false;
        }
        // The range is tested on the double, before narrowing, so a huge number is refused instead
        // of overflowing the float. Both ends of the range are allowed.
        double v = it->get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) {
            Error(field, fmt::format("must be between {} and {}, not {}", lo, hi, v));
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }

    // Checks a bare [x, z] value, as found in the route list. The second number goes into Vec2's
    // y, which stands for z on the ground throughout the course data.
    bool Point(const json& v, const std::string& field, Vec2& out) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            Error(field, "must be a point [x, z]");
            return false;
        }
        double x = v[0].get<double>(), z = v[1].get<double>();
        // The limit applies to x and z separately, so the allowed area is a square: [150, 150] is
        // accepted although it lies about 212 m from the start, and [151, 0] is refused.
        const double lim = ParkingCourseLoader::groundHalfSize;
        if (!std::isfinite(x) || !std::isfinite(z) || std::fabs(x) > lim || std::fabs(z) > lim) {
            Error(field, fmt::format("must lie on the ground (within {} m of the start)", lim));
            return false;
        }
        out = Vec2(static_cast<float>(x), static_cast<float>(z));
        return true;
    }

    // Looks the key up first and leaves the checking of the value to the overload above. As in
    // Number, an absent optional key counts as success and keeps out as it was.
    bool Point(const json& obj, const std::string& path, const char* key, Vec2& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Error(Join(path, key), "missing");
            return !required;
        }
        return Point(*it, Join(path, key), out);
    }

    // Success does not promise an object: an absent optional key returns true with *out null.
    // Callers therefore test the pointer as well as the result. The pointer refers into the parsed
    // document and is valid only while that document lives unchanged.
    bool Object(const json& obj, const std::string& path, const char* key, const json** out, bool required) {
        auto it = obj.find(key);
        *out = nullptr;
        if (it == obj.end()) {
            if (required) Error(Join(path, key), "missing");
            return !required;
        }
        if (!it->is_object()) {
            Error(Join(path, key), "must be an object");
            return false;
        }
        *out = &*it;
        return true;
    }

    // Makes dotted paths such as "bridge.trigger" + "at" = "bridge.trigger.at". At the top level
    // the path is empty and the key stands alone, without a leading dot.
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

private:
    std::string file_;
    // A reference to the caller's list, which has to outlive the checker. Parse declares the list
    // first for this reason.
    std::vector<std::string>& out_;
    std::size_t start_ = out_.size();
};

// The inverse of ObstacleKindName, found by trying the kinds in turn. A new kind has to be added
// to this list as well as to the switch, or files cannot use it. The comparison is case-sensitive,
// so "Cone" is not a kind.
std::optional<ObstacleKind> KindOf(const std::string& s) {
    for (ObstacleKind k : {ObstacleKind::Cone, ObstacleKind::Barrier, ObstacleKind::Wall, ObstacleKind::Container,
                           ObstacleKind::Drum})
        if (s == ObstacleKindName(k)) return k;
    return std::nullopt;
}

// The arguments are (x, z) and not the usual (y, x), which makes 0 point along +Z and angles grow
// clockwise: (0, 1) gives 0, (1, 0) gives 90 and (-1, 0) gives -90.
float HeadingOf(Vec2 d) { return std::atan2(d.x, d.y) * Mathf::Rad2Deg; }

// Appends what one list entry stands for: a single piece for "at" or for a wall, and "count"
// pieces for a row. Problems go to the checker, and the entry is given up where the remaining
// checks would make no sense without the missing part.
void ReadObstacle(Checker& c, const json& o, const std::string& path, std::vector<ParkingObstacle>& out) {
    if (!o.is_object()) {
        c.Error(path, "must be an object");
        return;
    }
    c.OnlyKnown(o, path, {"kind", "at", "from", "to", "count", "heading", "length", "camera"});
    auto k = o.find("kind");
    if (k == o.end() || !k->is_string()) {
        c.Error(Checker::Join(path, "kind"), "missing (cone, barrier, wall, container or drum)");
        return;
    }
    std::optional<ObstacleKind> kind = KindOf(k->get<std::string>());
    if (!kind) {
        c.Error(Checker::Join(path, "kind"),
                "unknown kind \"" + k->get<std::string>().substr(0, 40) + "\" (cone, barrier, wall, container or drum)");
        return;
    }
    // Holds what the pieces of an entry have in common. A row copies it and changes only the
    // position.
    ParkingObstacle base;
    base.kind = *kind;
    // Only barriers have a default length, 3 m. A wall gets its length from its end points further
    // down.
    base.length = *kind == ObstacleKind::Barrier ? 3.0f : 0.0f;
    // "camera" is either a switch or a margin: true keeps the default of 2 m, false gives 0, which
    // means no volume, and a number from 0 to 10 is the margin itself. Other types end up in
    // Number, which reports them.
    if (auto cam = o.find("camera"); cam != o.end()) {
        if (cam->is_boolean()) base.cameraMargin = cam->get<bool>() ? base.cameraMargin : 0.0f;
        else c.Number(o, path, "camera", base.cameraMargin, false, 0.0f, 10.0f);
    }
    c.Number(o, path, "heading", base.heading, false, -360.0f, 360.0f);
    c.Number(o, path, "length", base.length, false, 0.5f, 200.0f);

    // Either end alone counts as a row or wall, so a forgotten "to" is reported as missing by
    // Point below. The equality then catches both bad cases at once: "at" together with an end,
    // and neither of them.
    const bool hasAt = o.contains("at"), hasFrom = o.contains("from") || o.contains("to");
    if (hasAt == hasFrom) {
        c.Error(path, "needs either \"at\" or \"from\" and \"to\"");
        return;
    }
    if (hasAt) {
        if (*kind == ObstacleKind::Wall) {
            c.Error(Checker::Join(path, "at"), "a wall runs \"from\" \"to\"");
            return;
        }
        // Reported without returning, so a bad "at" is found in the same run. The piece may still
        // be added, because the recorded problem rejects the whole course anyway.
        if (o.contains("count")) c.Error(Checker::Join(path, "count"), "only a row (\"from\" \"to\") has a count");
        if (c.Point(o, path, "at", base.position, true)) out.push_back(base);
        return;
    }
    Vec2 from{0.0f}, to{0.0f};
    // Both ends are read before either result is tested, so that two bad points give two messages.
    bool okFrom = c.Point(o, path, "from", from, true);
    bool okTo = c.Point(o, path, "to", to, true);
    if (!okFrom || !okTo) return;
    // Besides refusing tiny walls and rows, this guarantees that the direction from one end to the
    // other exists before HeadingOf uses it.
    if (glm::length(to - from) < 0.5f) {
        c.Error(Checker::Join(path, "to"), "must be at least 0.5 m from \"from\"");
        return;
    }
    if (*kind == ObstacleKind::Wall) {
        if (o.contains("count")) c.Error(Checker::Join(path, "count"), "a wall is one piece");
        if (o.contains("length") || o.contains("heading"))
            c.Error(path, "a wall takes its length and heading from \"from\" and \"to\"");
        // A wall from [0, 10] to [6, 18] becomes one piece at [3, 14], 10 m long, with a heading
        // of about 36.9 degrees.
        base.position = (from + to) * 0.5f;
        base.heading = HeadingOf(to - from);
        base.length = glm::length(to - from);
        out.push_back(base);
        return;
    }
    float count = 0.0f;
    // The lower bound of 2 is needed by the spacing below, which divides by n - 1.
    if (!c.Number(o, path, "count", count, true, 2.0f, 100.0f)) return;
    if (count != std::floor(count)) {
        c.Error(Checker::Join(path, "count"), "must be a whole number");
        return;
    }
    int n = static_cast<int>(count);
    for (int i = 0; i < n; ++i) {
        ParkingObstacle each = base;
        // Pieces stand on both ends with equal gaps between. A count of 6 from [0, 0] to [10, 0]
        // uses the fractions 0, 0.2 and so on up to 1, which puts them at x = 0, 2, 4, 6, 8 and
        // 10.
        each.position = from + (to - from) * (static_cast<float>(i) / static_cast<float>(n - 1));
        out.push_back(each);
    }
}

}  // namespace

std::filesystem::path ParkingCourseLoader::Directory() { return AssetLocator::Resolve("levels/parking"); }

namespace {

// Returns the whole text, or nothing after logging the failure itself, since Parse, which logs the
// problems of the contents, is not reached then. An empty file is not a failure here; Parse
// refuses it as invalid JSON.
std::optional<std::string> ReadCourseFile(const std::filesystem::path& path, std::vector<std::string>* errors) {
    std::ifstream in(path);
    if (!in) {
        std::string e = path.string() + ": cannot be read";
        Log::Error("{}", e);
        if (errors) errors->push_back(e);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Pads to two digits: 3 gives "course03.json" and 10 gives "course10.json".
std::string ParkingCourseLoader::FileName(int course) {
    std::string n = std::to_string(course);
    if (n.size() < 2) n = "0" + n;
    return "course" + n + ".json";
}

// Takes the course number counted from 1, whereas the scene counts its levels from 0. The number
// is passed on to Parse, so a file copied under another course's name is refused.
std::optional<ParkingCourse> ParkingCourseLoader::Load(int course, std::vector<std::string>* errors) {
    if (course < 1 || course > courseCount) {
        std::string e = "parking: there is no course " + std::to_string(course) + " (1 to 10)";
        Log::Error("{}", e);
        if (errors) errors->push_back(e);
        return std::nullopt;
    }
    const std::string relative = "levels/parking/" + FileName(course);
    if (!AssetLocator::Find(relative)) {
        std::string e = AssetLocator::NotFound(relative);
        Log::Error("parking: {}", e);
        if (errors) errors->push_back(e);
        return std::nullopt;
    }
    std::optional<std::string> text = ReadCourseFile(Directory() / FileName(course), errors);
    if (!text) return std::nullopt;
    return Parse(*text, FileName(course), course, errors);
}

// Passes 0 as the expected course, so the file may carry any valid course number whatever it is
// called.
std::optional<ParkingCourse> ParkingCourseLoader::LoadFile(const std::filesystem::path& path,
                                                           std::vector<std::string>* errors) {
    std::optional<std::string> text = ReadCourseFile(path, errors);
    if (!text) return std::nullopt;
    return Parse(*text, path.filename().string(), 0, errors);
}

std::optional<ParkingCourse> ParkingCourseLoader::Parse(std::string_view text, const std::string& fileName,
                                                        int expectedCourse, std::vector<std::string>* errors) {
    std::vector<std::string> found;
    Checker c(fileName, found);
    ParkingCourse course;
    // The size is tested first, so an oversized text (more than 1,048,576 bytes) is never parsed.
    // The last argument turns off exceptions: broken JSON comes back as a discarded value, which
    // is tested below.
    json doc = text.size() > maxFileBytes ? json(nullptr) : json::parse(text, nullptr, false);
    // The size has to be tested again before the type, because the null put in place of an
    // oversized document would otherwise be reported as "must hold one object".
    if (text.size() > maxFileBytes) {
        c.Error("", fmt::format("is {} bytes long, more than a course file may be ({})", text.size(), maxFileBytes));
    } else if (doc.is_discarded()) {
        c.Error("", "is not valid JSON");
    } else if (!doc.is_object()) {
        c.Error("", "must hold one object");
    } else {
        c.OnlyKnown(doc, "", {"course", "name", "bay", "obstacles", "bridge", "route", "cruiseSpeed", "bendSpeed"});
        float number = 0.0f;
        if (c.Number(doc, "", "course", number, true, 1.0f, static_cast<float>(courseCount))) {
            // The cast drops a fraction, so 3.5 becomes 3 here; the comparison with floor on the
            // next line is what rejects it.
            course.course = static_cast<int>(number);
            if (number != std::floor(number)) c.Error("course", "must be a whole number");
            else if (expectedCourse != 0 && course.course != expectedCourse)
                c.Error("course", "is " + std::to_string(course.course) + " in the file of course " +
                                      std::to_string(expectedCourse));
        }
        if (auto n = doc.find("name"); n != doc.end()) {
            if (!n->is_string()) c.Error("name", "must be a string");
            else if (n->get_ref<const std::string&>().size() > 100) c.Error("name", "must be at most 100 characters long");
            else course.name = n->get<std::string>();
        }

        const json* bay = nullptr;
        // The optional fields below keep the defaults of ParkingBay when they are absent; only
        // "at" must be given.
        if (c.Object(doc, "", "bay", &bay, true) && bay) {
            c.OnlyKnown(*bay, "bay", {"at", "heading", "width", "length", "elevation"});
            c.Point(*bay, "bay", "at", course.bay.position, true);
            c.Number(*bay, "bay", "heading", course.bay.heading, false, -360.0f, 360.0f);
            c.Number(*bay, "bay", "width", course.bay.width, false, 3.0f, 12.0f);
            c.Number(*bay, "bay", "length", course.bay.length, false, 8.5f, 30.0f);
            c.Number(*bay, "bay", "elevation", course.bay.elevation, false, 0.0f, 10.0f);
        }

        if (auto obs = doc.find("obstacles"); obs != doc.end()) {
            if (!obs->is_array()) c.Error("obstacles", "must be a list");
            else if (obs->size() > ParkingCourseLoader::maxObstacles)
                c.Error("obstacles", fmt::format("must list at most {} obstacles, not {}", ParkingCourseLoader::maxObstacles,
                                                 obs->size()));
            else
                for (std::size_t i = 0; i < obs->size(); ++i)
                    ReadObstacle(c, (*obs)[i], "obstacles[" + std::to_string(i) + "]", course.obstacles);
        // Counts again after the rows have been spread out, since the first limit sees only list
        // entries. Five rows of 100 cones pass as 5 entries but make 500 pieces, over the limit of
        // 400.
        if (course.obstacles.size() > ParkingCourseLoader::maxObstacles)
            c.Error("obstacles", fmt::format("make {} pieces with their rows, more than {}", course.obstacles.size(),
                                             ParkingCourseLoader::maxObstacles));
        }

        const json* br = nullptr;
        // A course without a bridge is valid: Object then returns true with a null pointer, and
        // course.bridge stays empty.
        if (c.Object(doc, "", "bridge", &br, false) && br) {
            ParkingBridge b;
            c.OnlyKnown(*br, "bridge", {"at", "heading", "width", "rampLength", "deckLength", "height", "trigger"});
            c.Point(*br, "bridge", "at", b.position, true);
            c.Number(*br, "bridge", "heading", b.heading, false, -360.0f, 360.0f);
            c.Number(*br, "bridge", "width", b.width, false, 4.0f, 20.0f);
            c.Number(*br, "bridge", "rampLength", b.rampLength, false, 4.0f, 60.0f);
            c.Number(*br, "bridge", "deckLength", b.deckLength, false, 10.0f, 80.0f);
            c.Number(*br, "bridge", "height", b.height, false, 0.5f, 6.0f);
            // The division cannot meet a zero, because Number leaves the default of 16 m when it
            // refuses a ramp length. The default bridge gives 1.8 / 16 = 0.1125, and a height of 6
            // m needs a ramp of at least 30 m.
            if (b.height / b.rampLength > 0.2f) c.Error("bridge.height", "makes the ramp steeper than 1 in 5");
            const json* tr = nullptr;
            if (c.Object(*br, "bridge", "trigger", &tr, true) && tr) {
                c.OnlyKnown(*tr, "bridge.trigger", {"at", "size"});
                c.Point(*tr, "bridge.trigger", "at", b.triggerPosition, true);
                // Read by hand because the two numbers have different lower bounds and may not be
                // points on the ground. The order of the tests matters: the type checks end the
                // chain before get<double>() could throw on a value that is not a number.
                auto sz = tr->find("size");
                if (sz == tr->end()) c.Error("bridge.trigger.size", "missing");
                else if (!sz->is_array() || sz->size() != 2 || !(*sz)[0].is_number() || !(*sz)[1].is_number() ||
                         !((*sz)[0].get<double>() >= 1.0 && (*sz)[0].get<double>() <= 100.0) ||
                         !((*sz)[1].get<double>() >= 0.5 && (*sz)[1].get<double>() <= 100.0))
                    c.Error("bridge.trigger.size", "must be [across, along] from [1, 0.5] to [100, 100] m");
                else
                    b.triggerSize = Vec2(static_cast<float>((*sz)[0].get<double>()), static_cast<float>((*sz)[1].get<double>()));
            }
            course.bridge = b;
        }

        auto route = doc.find("route");
        if (route == doc.end()) c.Error("route", "missing");
        else if (!route->is_array() || route->size() < 2) c.Error("route", "must list at least two points");
        else if (route->size() > ParkingCourseLoader::maxRoutePoints)
            c.Error("route", fmt::format("must list at most {} points, not {}", ParkingCourseLoader::maxRoutePoints,
                                         route->size()));
        else {
            for (std::size_t i = 0; i < route->size(); ++i) {
                Vec2 p{0.0f};
                if (c.Point((*route)[i], "route[" + std::to_string(i) + "]", p)) course.route.push_back(p);
            }
            // The list can be empty even though the file gave points, if all of them were refused,
            // and front() would then be invalid. A first point of [0, 2] is accepted and [0, 5] is
            // not.
            if (!course.route.empty() && glm::length(course.route.front()) > 3.0f)
                c.Error("route[0]", "must begin at the start (within 3 m of [0, 0])");
        }
        c.Number(doc, "", "cruiseSpeed", course.cruiseSpeed, false, 2.0f, 40.0f);
        c.Number(doc, "", "bendSpeed", course.bendSpeed, false, 2.0f, 40.0f);
    }
    // The one place where problems turn into a failed load. They are added behind whatever the
    // caller's list already holds, and passing no list still leaves them in the log.
    if (!found.empty()) {
        for (const std::string& e : found) Log::Error("parking course {}", e);
        if (errors) errors->insert(errors->end(), found.begin(), found.end());
        return std::nullopt;
    }
    return course;
}

}  // namespace haulage
