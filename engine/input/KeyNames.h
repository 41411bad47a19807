#pragma once
// Key names as game code and scripts write them ("a", "space", "left shift",
// "page up", "left", "return", "f1") to SDL keycodes and back. Works without SDL's
// video subsystem, so headless runs and tests name keys the same way.
#include <SDL2/SDL_keycode.h>

#include <string>
#include <string_view>

namespace haulage {

class KeyNames {
public:
    // SDLK_UNKNOWN when the name means no key.
    static SDL_Keycode FromName(std::string_view name);
    static std::string NameOf(SDL_Keycode key);
};

}  // namespace haulage
