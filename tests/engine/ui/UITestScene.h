#pragma once
// A UI test: an engine with input, event system and UI installed on a 1280x720 screen,
// and helpers that act as a player's finger through SDL events.
#include "engine/core/Core.h"
#include "engine/platform/EventHub.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

namespace haulage::test {

class UITestScene : public ::testing::Test {
protected:
    UITestScene() {
        UIScreen::Reset();
        UIScreen::SetSize(1280, 720);
        UISystem::Install(engine);
    }

    void Frame() { engine.Step(1.0f / 60.0f); }

    // One finger (injected pointer) down in one frame and up in the next, at a point.
    void Tap(Vec2 p, int id = 0) {
        EventSystem::InjectPointerDown(id, p.x, p.y);
        Frame();
        EventSystem::InjectPointerUp(id, p.x, p.y);
        Frame();
    }
    void Tap(const Component& widget, int id = 0) {
        Tap(widget.GetComponent<RectTransform>()->ScreenCenter(), id);
    }

    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, Vec2 pixels) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;  // a real touch screen's device id
        e.tfinger.fingerId = finger;
        e.tfinger.x = pixels.x / float(UIScreen::width());
        e.tfinger.y = pixels.y / float(UIScreen::height());
        e.tfinger.pressure = 1.0f;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    static SDL_Event TextInput(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
        return e;
    }

    Engine engine;
};

}  // namespace haulage::test
