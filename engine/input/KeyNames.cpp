/*
 * Translates between key names and SDL keycodes. Both directions try the kNames table first, then
 * single ASCII characters, then SDL's scancode names, so the table's spellings take priority.
 */
#include "engine/input/KeyNames.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace haulage {
namespace {

struct Named {
    const char* name;
    SDL_Keycode key;
};

// Lower-case names first as written in game code; SDL's own names are tried after.
constexpr Named kNames[] = {
    {"space", SDLK_SPACE},           {"return", SDLK_RETURN},          {"enter", SDLK_RETURN},
    {"escape", SDLK_ESCAPE},         {"esc", SDLK_ESCAPE},             {"backspace", SDLK_BACKSPACE},
    {"tab", SDLK_TAB},               {"delete", SDLK_DELETE},          {"insert", SDLK_INSERT},
    {"left", SDLK_LEFT},             {"right", SDLK_RIGHT},            {"up", SDLK_UP},
    {"down", SDLK_DOWN},             {"left shift", SDLK_LSHIFT},      {"right shift", SDLK_RSHIFT},
    {"left ctrl", SDLK_LCTRL},       {"right ctrl", SDLK_RCTRL},       {"left control", SDLK_LCTRL},
    {"right control", SDLK_RCTRL},   {"left alt", SDLK_LALT},          {"right alt", SDLK_RALT},
    {"home", SDLK_HOME},             {"end", SDLK_END},                {"page up", SDLK_PAGEUP},
    {"page down", SDLK_PAGEDOWN},    {"pageup", SDLK_PAGEUP},          {"pagedown", SDLK_PAGEDOWN},
    {"keypad enter", SDLK_KP_ENTER}, {"f1", SDLK_F1},                  {"f2", SDLK_F2},
    {"f3", SDLK_F3},                 {"f4", SDLK_F4},                  {"f5", SDLK_F5},
    {"f6", SDLK_F6},                 {"f7", SDLK_F7},                  {"f8", SDLK_F8},
    {"f9", SDLK_F9},                 {"f10", SDLK_F10},                {"f11", SDLK_F11},
    {"f12", SDLK_F12},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

SDL_Keycode KeyNames::FromName(std::string_view name) {
    if (name.empty()) return SDLK_UNKNOWN;
    std::string lower = Lower(name);
    for (const Named& n : kNames)
        if (lower == n.name) return n.key;
    // Such a key's code is the character itself, and lower-casing first makes "A" and "a" the same
    // key.
    if (lower.size() == 1 && static_cast<unsigned char>(lower[0]) < 0x80) return SDL_Keycode(lower[0]);
    // SDL's scancode names need no video subsystem; keys that type no character have
    // the keycode of their scancode.
    SDL_Scancode sc = SDL_GetScancodeFromName(std::string(name).c_str());
    // Reached by names outside the table, such as "PrintScreen".
    if (sc != SDL_SCANCODE_UNKNOWN) return SDL_SCANCODE_TO_KEYCODE(sc);
    return SDLK_UNKNOWN;
}

// The first table match wins, so SDLK_RETURN gives "return", never "enter". The table must come
// before the ASCII case, or space and return would come out as raw characters.
std::string KeyNames::NameOf(SDL_Keycode key) {
    for (const Named& n : kNames)
        if (n.key == key) return n.name;
    if (key > 0 && key < 0x80) return std::string(1, static_cast<char>(key));
    if (key & SDLK_SCANCODE_MASK) {
        // Clearing the mask bit turns the keycode back into its scancode.
        const char* s = SDL_GetScancodeName(SDL_Scancode(key & ~SDLK_SCANCODE_MASK));
        // Lower case still works in FromName, because SDL's name lookup ignores case.
        if (s && *s) return Lower(s);
    }
    return "unknown";
}

}  // namespace haulage
