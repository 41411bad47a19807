#pragma once
// Text through SDL2_ttf with the DejaVu fonts (Debian's fonts-dejavu-core, or a copy in
// assets/fonts). Needs no window: text renders the same headless. Bitmaps are white with
// antialiased alpha at the exact pixel size they are shown at, so they stay crisp.
#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>
#include <string_view>

namespace haulage {

enum class TextHAlign { Left = 0, Center = 1, Right = 2 };

class FontLibrary {
public:
    // False (with one logged error) when no font file could be opened.
    static bool Available();
    // `wrapWidth` 0: lines break only at '\n'. Null for an empty text.
    static std::shared_ptr<Texture2D> Render(std::string_view utf8, int pixelSize, bool bold, int wrapWidth,
                                             TextHAlign align);
    // Width and height in pixels of one line.
    static Vec2 Measure(std::string_view utf8, int pixelSize, bool bold);
    static int LineHeight(int pixelSize, bool bold);
    // Where the font files are looked for first (empty: the system's DejaVu folder).
    static inline std::string fontDirectory;
};

}  // namespace haulage
