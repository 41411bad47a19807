#include "game/frontend/MenuWidgets.h"

namespace haulage {

// Headless placeholders until the widget layer lands; nothing in the menu's logic
// reads back through them.
void MenuWidgets::SetText(Text*, std::string_view) {}
void MenuWidgets::SetFill(Image*, float) {}
float MenuWidgets::Fill(const Image*) { return 0.0f; }

}  // namespace haulage
