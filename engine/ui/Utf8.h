#pragma once
// UTF-8 helpers for text entry: decoding that drops malformed bytes, and the rule for
// which characters may enter a text at all.
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

class Utf8 {
public:
    // Code points of `s`; malformed, overlong and surrogate sequences are skipped.
    static std::vector<char32_t> Decode(std::string_view s);
    static void Append(std::string& out, char32_t cp);
    static std::string Encode(const std::vector<char32_t>& cps);
    // Number of code points (what a character limit counts).
    static std::size_t Length(std::string_view s) { return Decode(s).size(); }
    // C0 and C1 controls, DEL, and the line/paragraph separators: never part of a
    // single-line text.
    static bool IsControl(char32_t cp);
};

}  // namespace haulage
