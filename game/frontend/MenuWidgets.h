#pragma once
// The few widget operations the menu code uses, in one place while the widget layer is being finished; each forwards to the widget once it exists.
#include <string_view>

namespace haulage {

class Text;
class Image;

struct MenuWidgets {
    static void SetText(Text* text, std::string_view value);
    static void SetFill(Image* image, float fill);
    static float Fill(const Image* image);
};

}  // namespace haulage
