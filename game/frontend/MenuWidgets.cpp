#include "game/frontend/MenuWidgets.h"

namespace haulage {

// Headless placeholders until the widget and audio layers land; nothing in the menu's logic
// reads back through them.
void MenuWidgets::SetText(Text*, std::string_view) {}
void MenuWidgets::SetFill(Image*, float) {}
float MenuWidgets::Fill(const Image*) { return 0.0f; }
void MenuWidgets::SetEnabled(AudioSource*, bool) {}
void MenuWidgets::SetIgnoreListenerVolume(AudioSource*, bool) {}
void MenuWidgets::PlayClip(AudioSource*, AudioClip*) {}
void MenuWidgets::Play(AudioSource*) {}
void MenuWidgets::SetListenerVolume(float) {}

}  // namespace haulage
