/*
 * Takes a picture of the scene, either through the live windowed renderer or through a temporary
 * offscreen context. CapturePixels picks the route and fills the caller's buffer;
 * CaptureScreenshot calls it and writes the result as a PNG.
 */
#include "engine/render/ScreenCapture.h"

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/UIOverlay.h"
#include "engine/ui/UIScreen.h"

namespace haulage {

bool CapturePixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    Renderer* r = Renderer::Instance();
    // RenderNow comes first so that the picture shows the present state, and so that ReadPixels,
    // which fails before a first frame, has one to read.
    if (r && r->windowed()) return r->RenderNow() && r->ReadPixels(rgba, width, height);
    // Headless: a hidden context just for this picture.
    std::string error;
    WindowSettings s;
    s.width = UIScreen::width();
    s.height = UIScreen::height();
    s.drivesScreen = false;
    std::unique_ptr<Window> w = Window::CreateOffscreen(s, &error);
    if (!w) {
        Log::Error("screenshot: no offscreen context ({})", error);
        return false;
    }
    std::unique_ptr<gl::GlRenderer> gl = gl::GlRenderer::Create(w->settings().msaaSamples, &error);
    if (!gl) {
        Log::Error("screenshot: {}", error);
        return false;
    }
    RenderStats stats;
    // No windowed renderer took the UI's overlay this run: draw the UI's latest one too.
    std::vector<const OverlayDrawList*> overlays = Renderer::Overlays();
    // Appended last, the UI comes after the submitted layers in the list.
    if (!UIOverlay::Current().commands.empty()) overlays.push_back(&UIOverlay::Current());
    gl->RenderFrame(s.width, s.height, overlays, stats);
    bool ok = gl->ReadScreen(rgba, width, height);
    // Releases the back end while the window that owns its context still exists.
    gl.reset();
    return ok;
}

bool CaptureScreenshot(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!CapturePixels(rgba, w, h)) {
        Log::Error("screenshot {}: nothing could be drawn", path);
        return false;
    }
    std::string error;
    if (!PngWriter::Write(path, w, h, rgba.data(), false, &error)) {
        Log::Error("screenshot {}: {}", path, error);
        return false;
    }
    Log::Info("screenshot {} ({}x{})", path, w, h);
    return true;
}

}  // namespace haulage
