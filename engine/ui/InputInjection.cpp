#include "engine/ui/InputInjection.h"

#include "engine/platform/EventHub.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace haulage {

void InjectKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.timestamp = SDL_GetTicks();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    EventHub::Dispatch(e);
}

void InjectText(const std::string& text) {
    // SDL hands text over in pieces of at most 31 bytes.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t n = std::min<std::size_t>(SDL_TEXTINPUTEVENT_TEXT_SIZE - 1, text.size() - i);
        while (n > 0 && i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) --n;
        if (n == 0) n = 1;  // a stray continuation byte goes alone rather than loop for ever
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, text.data() + i, n);
        EventHub::Dispatch(e);
        i += n;
    }
}

}  // namespace haulage
