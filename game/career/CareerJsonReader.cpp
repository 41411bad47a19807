/*
 * Parses a JSON text and reads checked values out of it. A problem does not throw: it is added to
 * `errors_` with the file and the path of the field, and the caller gets a fallback, an empty
 * value or null. Reading can thus go on and report several mistakes in one run. Since a failed
 * read may look like an absent optional field, the error list and not the return value tells
 * whether the file was good.
 */
#include "game/career/CareerJsonReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace haulage {

namespace {

// The first `n` bytes of `s`, cut back to a whole UTF-8 character, control characters shown as '?'.
std::string Cut(std::string_view s, std::size_t n) {
    // If s[end] is a continuation byte, the cut would split a character, so it moves back to that
    // character's first byte. Cutting "aéb" at 2 bytes gives "a...", because é takes bytes 1 and
    // 2.
    std::size_t end = std::min(n, s.size());
    while (end > 0 && end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    std::string out(s.substr(0, end));
    // The cast matters: with a signed char, the bytes of non-ASCII characters would be negative
    // and turn into '?'.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (end < s.size()) out += "...";
    return out;
}

}  // namespace

bool CareerJsonReader::Parse(std::string_view text, std::size_t maxBytes, json& out) {
    // Checked before parsing, so an oversized text costs no parsing work. A text of exactly
    // `maxBytes` is accepted, and `out` keeps its old value on failure.
    if (text.size() > maxBytes) {
        Error("(file)", fmt::format("is {} bytes long, more than such a file may be ({} bytes)", text.size(), maxBytes));
        return false;
    }
    try {
        out = json::parse(text.begin(), text.end());
        return true;
    } catch (const json::exception& e) {
        // parse_error for bad bytes and truncation, out_of_range for a number beyond a double.
        Error("(file)", "not valid JSON: " + Cut(e.what(), 160));
        return false;
    }
}

void CareerJsonReader::Error(const std::string& field, const std::string& problem) {
    errors_.push_back(fmt::format("{}: {}: {}", file_, field, problem));
}

// Finds misspelt keys, which would otherwise pass as absent optional fields. A value that is not
// an object is passed over silently; List reports such entries itself.
void CareerJsonReader::Keys(const json& o, const std::string& at, std::initializer_list<std::string_view> known) {
    if (!o.is_object()) return;
    for (auto it = o.begin(); it != o.end(); ++it) {
        bool found = false;
        for (auto k : known) found = found || it.key() == k;
        // The key comes from the file and can be of any length, so it is shortened for the
        // message.
        if (!found) Error(Join(at, Cut(it.key(), 40)), "unknown key");
    }
}

// An absent optional field gives nullopt without an error; a malformed one gives nullopt with an
// error. `what` describes the expected value in the messages.
std::optional<std::vector<double>> CareerJsonReader::Numbers(const json& o, const std::string& at, const char* key,
                                                             std::size_t n, std::initializer_list<Bounds> bounds,
                                                             bool required, const char* what) {
    const std::string field = Join(at, key);
    auto it = o.find(key);
    if (it == o.end()) {
        if (required) Error(field, fmt::format("missing ({})", what));
        return std::nullopt;
    }
    return NumbersOf(*it, field, n, bounds, what);
}

// All or nothing: one bad number rejects the whole list. `bounds` needs at least one entry, and
// its last entry serves the remaining numbers: with n = 3 and two bounds, the third number uses
// the second bound.
std::optional<std::vector<double>> CareerJsonReader::NumbersOf(const json& v, const std::string& field, std::size_t n,
                                                               std::initializer_list<Bounds> bounds, const char* what) {
    bool shape = v.is_array() && v.size() == n;
    // `shape` stops the loop early, so v[k] is not touched when the value is no array or has the
    // wrong length.
    for (std::size_t k = 0; shape && k < n; ++k) shape = v[k].is_number();
    if (!shape) {
        Error(field, fmt::format("must be {}, got {}", what, Brief(v)));
        return std::nullopt;
    }
    std::vector<double> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        const double x = v[k].get<double>();
        const Bounds b = *(bounds.begin() + std::min(k, bounds.size() - 1));
        // Limits are inclusive. NaN compares false with both of them, hence the separate
        // finiteness test.
        if (!std::isfinite(x) || x < b.lo || x > b.hi) {
            Error(field, fmt::format("must be {}: number {} must be between {} and {}, got {}", what, k + 1, b.lo, b.hi,
                                     Brief(v)));
            return std::nullopt;
        }
        out[k] = x;
    }
    return out;
}

// The fallback is returned as given, without a check against `bounds`.
float CareerJsonReader::Number(const json& o, const std::string& at, const char* key, float fallback, Bounds bounds) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_number()) {
        Error(Join(at, key), fmt::format("must be a number, got {}", Brief(*it)));
        return fallback;
    }
    const double x = it->get<double>();
    if (!std::isfinite(x) || x < bounds.lo || x > bounds.hi) {
        Error(Join(at, key), fmt::format("must be between {} and {}, got {}", bounds.lo, bounds.hi, Brief(*it)));
        return fallback;
    }
    // Narrowed only after the range check, which ran on the full double.
    return static_cast<float>(x);
}

bool CareerJsonReader::Bool(const json& o, const std::string& at, const char* key, bool fallback) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    // Nothing is converted: 0, 1 and "true" are errors.
    if (!it->is_boolean()) {
        Error(Join(at, key), fmt::format("must be true or false, got {}", Brief(*it)));
        return fallback;
    }
    return it->get<bool>();
}

// Absent, rejected and truly empty strings all come back empty. An overlong string is rejected,
// not shortened.
std::string CareerJsonReader::String(const json& o, const std::string& at, const char* key, std::size_t maxLength) {
    auto it = o.find(key);
    if (it == o.end()) return {};
    if (!it->is_string()) {
        Error(Join(at, key), fmt::format("must be a string, got {}", Brief(*it)));
        return {};
    }
    const std::string& s = it->get_ref<const std::string&>();
    // Counts UTF-8 bytes, so é uses two of the allowance.
    if (s.size() > maxLength) {
        Error(Join(at, key), fmt::format("must be at most {} characters long, got {}", maxLength, s.size()));
        return {};
    }
    return s;
}

// The pointer refers into `o`, so it is good only while `o` lives and is not changed. An empty
// list gives a valid pointer, not null.
const CareerJsonReader::json* CareerJsonReader::List(const json& o, const std::string& at, const char* key,
                                                     std::size_t maxItems, bool required, bool objects) {
    const std::string field = Join(at, key);
    auto it = o.find(key);
    if (it == o.end()) {
        if (required) Error(field, "missing (a list)");
        return nullptr;
    }
    if (!it->is_array()) {
        Error(field, fmt::format("must be a list, got {}", Brief(*it)));
        return nullptr;
    }
    if (it->size() > maxItems) {
        Error(field, fmt::format("must hold at most {} entries, got {}", maxItems, it->size()));
        return nullptr;
    }
    // Entries of the wrong type are reported, but the list is still returned with them in it, so
    // callers meet them while looping.
    if (objects)
        for (std::size_t i = 0; i < it->size(); ++i)
            if (!(*it)[i].is_object()) Error(fmt::format("{}[{}]", field, i), "must be an object");
    return &*it;
}

// Builds paths such as "items[2].name"; at the top level, where `at` is empty, there is no leading
// dot.
std::string CareerJsonReader::Join(const std::string& at, std::string_view key) {
    return at.empty() ? std::string(key) : at + "." + std::string(key);
}

// Keeps messages short whatever the file holds: strings are cut, and large values are described by
// their size.
std::string CareerJsonReader::Brief(const json& v) {
    if (v.is_string()) return "\"" + Cut(v.get_ref<const std::string&>(), 40) + "\"";
    if (v.is_number() || v.is_boolean() || v.is_null()) return v.dump();
    if (v.is_array()) {
        // Up to four numbers are shown in full, as in [1,2,3]. A list holding anything else, such
        // as [1,"a"], becomes "a list of 2".
        bool small = v.size() <= 4;
        for (std::size_t k = 0; small && k < v.size(); ++k) small = v[k].is_number();
        return small ? v.dump() : fmt::format("a list of {}", v.size());
    }
    return fmt::format("an object of {} keys", v.size());
}

}  // namespace haulage
