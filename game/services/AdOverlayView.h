#pragma once
namespace haulage {

// Gives every advert overlay its widgets: a full-screen picture that takes every touch,
// the countdown text and the close button; the game's sound is held while it shows.
// Installed once at start-up.
void InstallAdOverlayView();

}  // namespace haulage
