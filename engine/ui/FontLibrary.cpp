/*
 * Draws UTF-8 text into white bitmaps and measures it, starting SDL_ttf the first time a font is
 * wanted. Init starts the library and looks up the two font files a single time; Font then opens
 * each weight and pixel size on demand and keeps it for later calls. Both work on one shared Fonts
 * object without a lock, so calls must not overlap between threads.
 */
#include "engine/ui/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/platform/AssetLocator.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

namespace haulage {
namespace {

// Each rendered texture takes the next number, the first 1048577, so two bitmaps made here do not
// share a version.
std::atomic<std::uint64_t> g_version{1u << 20};

struct Fonts {
    bool tried = false;
    bool ok = false;
    std::string regular, bold;
    std::map<std::pair<bool, int>, TTF_Font*> open;
    // Fonts must be closed before TTF_Quit. When ok is false there is nothing to stop: the library
    // never started, or Init has already stopped it.
    ~Fonts() {
        for (auto& [k, f] : open) TTF_CloseFont(f);
        if (ok) TTF_Quit();
    }
};

Fonts& F() {
    static Fonts f;
    return f;
}

// The first folder holding the file wins. The error_code overload makes a folder that cannot be
// read count as a miss instead of throwing.
std::string FindFont(const char* file) {
    std::vector<std::string> dirs;
    if (!FontLibrary::fontDirectory.empty()) dirs.push_back(FontLibrary::fontDirectory);
    dirs.push_back("/usr/share/fonts/truetype/dejavu");
    if (auto own = AssetLocator::Find("fonts")) dirs.push_back(own->string());
    for (const auto& d : dirs) {
        std::filesystem::path p = std::filesystem::path(d) / file;
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p.string();
    }
    return {};
}

bool Init() {
    Fonts& f = F();
    if (f.tried) return f.ok;
    // Set before the outcome is known, so a failure is logged once and not retried. fontDirectory
    // therefore has to be set before the first call that gets here.
    f.tried = true;
    if (TTF_Init() != 0) {
        Log::Error("ui: SDL_ttf failed to start: {}", TTF_GetError());
        return false;
    }
    f.regular = FindFont("DejaVuSans.ttf");
    f.bold = FindFont("DejaVuSans-Bold.ttf");
    if (f.bold.empty()) f.bold = f.regular;
    if (f.regular.empty()) {
        Log::Error("ui: no DejaVuSans.ttf in /usr/share/fonts/truetype/dejavu, nor in fonts/ of the game's assets "
                   "({}); texts stay blank",
                   AssetLocator::NotFound("fonts/DejaVuSans.ttf"));
        TTF_Quit();
        return false;
    }
    f.ok = true;
    return true;
}

TTF_Font* Font(bool bold, int px) {
    if (!Init()) return nullptr;
    // Clamped before the key is made, so sizes 600 and 900 share the font opened at 512. The cache
    // owns the font; callers must not close it.
    px = std::clamp(px, 1, 512);
    Fonts& f = F();
    auto key = std::make_pair(bold, px);
    if (auto it = f.open.find(key); it != f.open.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((bold ? f.bold : f.regular).c_str(), px);
    if (!font) {
        Log::Error("ui: cannot open font at size {}: {}", px, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    f.open[key] = font;
    return font;
}

}  // namespace

bool FontLibrary::Available() { return Init(); }

std::shared_ptr<Texture2D> FontLibrary::Render(std::string_view utf8, int pixelSize, bool bold, int wrapWidth,
                                               TextHAlign align) {
    if (utf8.empty()) return nullptr;
    TTF_Font* font = Font(bold, pixelSize);
    if (!font) return nullptr;
    std::string s(utf8);
    // The cached font keeps its alignment between calls, so each render sets it anew.
    TTF_SetFontWrappedAlign(font, align == TextHAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextHAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, Uint32(std::max(0, wrapWidth)));
    if (!surf) return nullptr;  // e.g. only blanks: nothing to draw
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surf);
    if (!rgba) return nullptr;
    auto tex = std::make_shared<Texture2D>(rgba->w, rgba->h, "text");
    tex->repeat = false;
    tex->mipmaps = false;
    tex->filter = true;
    tex->version = ++g_version;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Surface rows may be padded, while the texture's rows are packed. At width 5 each row
        // copies 20 bytes, even if the pitch is 32.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch);
        std::memcpy(tex->rgba.data() + std::size_t(y) * std::size_t(rgba->w) * 4, row, std::size_t(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return tex;
}

Vec2 FontLibrary::Measure(std::string_view utf8, int pixelSize, bool bold) {
    TTF_Font* font = Font(bold, pixelSize);
    if (!font) return Vec2(0.0f);
    int w = 0, h = 0;
    std::string s(utf8);
    if (s.empty()) return Vec2(0.0f, float(TTF_FontHeight(font)));
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return Vec2(0.0f);
    return Vec2(float(w), float(h));
}

int FontLibrary::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = Font(bold, pixelSize);
    // Without a font the requested size stands in, so lines still advance.
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

}  // namespace haulage
