/*
 * Reads and writes text on the system clipboard while SDL's video subsystem is up, and in a
 * process-local string otherwise.
 */
#include "engine/input/Clipboard.h"

#include <SDL2/SDL.h>

namespace haulage {
namespace {
std::string& Local() {
    static std::string s;
    return s;
}
bool HaveSystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

std::string Clipboard::Get() {
    if (!HaveSystemClipboard()) return Local();
    char* text = SDL_GetClipboardText();
    // SDL allocates the text, so it is copied before being freed.
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

void Clipboard::Set(const std::string& text) {
    if (!HaveSystemClipboard()) {
        Local() = text;
        return;
    }
    SDL_SetClipboardText(text.c_str());
}

}  // namespace haulage
