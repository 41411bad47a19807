#pragma once
// Reads the fields of the career's JSON files (levels and road networks) with every value checked
// before it is used, collecting messages "FILE: FIELD: what is wrong". Numbers are read as doubles
// and must be finite and inside the given bounds before they become floats (a double beyond a
// float's range cast to float is undefined); lists are bounded; values shown in messages are cut
// short. Nothing here throws: Parse() turns every JSON error (bad bytes, truncation, a number too
// large for a double such as 1e400) into a message.
#include "engine/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

class CareerJsonReader {
public:
    using json = nlohmann::json;
    struct Bounds {
        double lo, hi;
    };

    CareerJsonReader(std::string_view file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}

    // The document, or false (with the message "(file): ...") when `text` is not JSON or too long.
    bool Parse(std::string_view text, std::size_t maxBytes, json& out);

    void Error(const std::string& field, const std::string& problem);
    bool ok() const { return errorCount_ == errors_.size(); }
    void Begin() { errorCount_ = errors_.size(); }

    // Every key of `o` must be one of `known`.
    void Keys(const json& o, const std::string& at, std::initializer_list<std::string_view> known);
    // `n` numbers, each within its bounds (the last bounds repeat); nullopt when absent (an
    // error when required) or refused. `what` describes them in messages ("three numbers").
    std::optional<std::vector<double>> Numbers(const json& o, const std::string& at, const char* key, std::size_t n,
                                               std::initializer_list<Bounds> bounds, bool required, const char* what);
    // The same for a value already found (a list entry); `field` names it.
    std::optional<std::vector<double>> NumbersOf(const json& v, const std::string& field, std::size_t n,
                                                 std::initializer_list<Bounds> bounds, const char* what);
    // One number within bounds; `fallback` when absent.
    float Number(const json& o, const std::string& at, const char* key, float fallback, Bounds bounds);
    bool Bool(const json& o, const std::string& at, const char* key, bool fallback);
    std::string String(const json& o, const std::string& at, const char* key, std::size_t maxLength);
    // The list under `key` (nullptr when absent, an error when required), at most `maxItems`
    // long; with `objects`, each entry must be an object (the others are reported).
    const json* List(const json& o, const std::string& at, const char* key, std::size_t maxItems, bool required,
                     bool objects);

    static std::string Join(const std::string& at, std::string_view key);
    // A value as a message shows it: numbers, short strings and short lists of numbers in full,
    // anything bigger by its kind and size.
    static std::string Brief(const json& v);

private:
    std::string_view file_;
    std::vector<std::string>& errors_;
    std::size_t errorCount_ = 0;
};

}  // namespace haulage
