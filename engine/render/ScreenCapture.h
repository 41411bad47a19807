#pragma once
// Screenshots (--screenshot, the script driver's `shot`). With a windowed renderer the
// current scene is drawn and written as it shows; headless, the scene is drawn once
// through a hidden offscreen context at the UIScreen size, with the UI's last overlay. False, with a
// log line saying why, when nothing can be drawn or the file cannot be written.
#include <cstdint>
#include <string>
#include <vector>

namespace haulage {

bool CaptureScreenshot(const std::string& path);
// The picture itself (top row first, 4 bytes a pixel) instead of a file.
bool CapturePixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

}  // namespace haulage
