#pragma once
// Tests that draw: an offscreen window (SDL's offscreen driver on Mesa) with the
// renderer added to the test's engine. Where no GL context can be made the test is
// skipped with the reason, never passed silently.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace haulage::test {

struct Rgb {
    float r = 0, g = 0, b = 0;
    float brightness() const { return (r + g + b) / 3.0f; }
};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // Mean colour of a rectangle given in pixels from the top-left.
    Rgb Mean(int x0, int y0, int x1, int y1) const {
        Rgb m;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = At(x, y);
                m.r += c.r;
                m.g += c.g;
                m.b += c.b;
                ++n;
            }
        if (n) m = {m.r / n, m.g / n, m.b / n};
        return m;
    }
};

class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = Window::CreateOffscreen(width, height, &error);
        if (!window) GTEST_SKIP() << "no offscreen OpenGL context here: " << error;
        renderer = engine.AddSubsystem(std::make_unique<Renderer>(window.get()));
        if (!renderer->windowed()) GTEST_SKIP() << "the offscreen context cannot run the renderer (see the log)";
    }
    Picture Frame() {
        engine.Step(1.0f / 60.0f);
        Picture p;
        EXPECT_TRUE(renderer->ReadPixels(p.rgba, p.width, p.height));
        return p;
    }
    int width = 320, height = 240;
    // Declared before the engine: the engine (and its renderer) goes first.
    std::unique_ptr<Window> window;
    Engine engine;
    Renderer* renderer = nullptr;
};

}  // namespace haulage::test
