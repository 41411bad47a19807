/*
 * Converts between UTF-8 bytes and code points. Decoding reads the sequence length from the lead
 * byte, gathers the continuation bytes and checks the result before keeping it, so bad input
 * shortens the output and raises no error. Encoding appends one code point at a time.
 */
#include "engine/ui/Utf8.h"

namespace haulage {

std::vector<char32_t> Utf8::Decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0;
        // Smallest code point that needs this length; a lower result is overlong. C0 80 decodes to
        // 0, below 0x80, and is dropped.
        char32_t minimum = 0;
        if ((b0 & 0xE0) == 0xC0) {
            len = 2, cp = b0 & 0x1F, minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3, cp = b0 & 0x0F, minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4, cp = b0 & 0x07, minimum = 0x10000;
        } else {
            ++i;  // stray continuation byte or invalid lead
            continue;
        }
        if (i + len > n) break;  // truncated at the end
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (b & 0x3F);
        }
        // Just the lead is skipped, because the byte that broke the sequence may start a
        // character: C3 41 still yields "A".
        if (!ok) {
            ++i;  // resynchronise on the next byte
            continue;
        }
        i += len;
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
        out.push_back(cp);
    }
    return out;
}

// Picks the shortest form by range: 0xE9 becomes C3 A9. The code point is not checked here, so
// callers should pass a valid one.
void Utf8::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8::Encode(const std::vector<char32_t>& cps) {
    std::string out;
    // One byte per code point is the least needed; the string grows for longer forms.
    out.reserve(cps.size());
    for (char32_t cp : cps) Append(out, cp);
    return out;
}

bool Utf8::IsControl(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

}  // namespace haulage
