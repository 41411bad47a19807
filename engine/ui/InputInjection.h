#pragma once
// Keys and typed text sent through the same SDL events a keyboard produces, for the drivers
// that play the game as a player would (scripts, the monkey). Touches go through EventSystem's
// Inject functions.
#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_stdinc.h>

#include <string>

namespace haulage {

// SDL_KEYDOWN or SDL_KEYUP of `key`.
void InjectKey(Uint32 type, SDL_Keycode key);
// Text typed into the focused field, in the pieces SDL hands it over in.
void InjectText(const std::string& text);

}  // namespace haulage
