#pragma once
// The drift test track with physics, input, touch and sound, driven as a player drives
// it: keys through SDL events, on-screen buttons through injected fingers. One frame of
// 1/50 s is one physics step.
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/input/KeyNames.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/EventHub.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UISystem.h"
#include "game/drift/AIControl.h"
#include "game/drift/GameUIDrift.h"
#include "game/drift/SkidmarksDrift.h"
#include "game/drift/VehicleControlDrift.h"
#include "scenes/drift_test/DriftTestScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

namespace haulage::test {

class DriftTrack : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    DriftTrack() {
        Random::InitState(9);
        ProfileStore::Use(nullptr);
        UIScreen::Reset();
        UIScreen::SetSize(1280, 720);
        UISystem::Install(engine);
        engine.AddSubsystem(std::make_unique<PhysicsWorld>());
        engine.AddSubsystem(std::make_unique<Audio>());
    }
    ~DriftTrack() override { ProfileStore::Use(nullptr); }

    // `tune` may change the truck template before the copies are made.
    void Build(DriftTestOptions o = {}) {
        engine.BuildScene([&] { DriftTestScene::Build(o); }, DriftTestScene::kName, DriftTestScene::kBuildIndex);
        Frame();
    }

    void Frame() { engine.Step(kStep); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }
    // Steps until pred holds (true) or `limit` seconds passed (false).
    bool Until(const std::function<bool()>& pred, float limit) {
        for (int i = 0, n = static_cast<int>(limit / kStep); i < n; ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }

    static SDL_Event KeyEvent(Uint32 type, std::string_view name) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = KeyNames::FromName(name);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
    // Held from the next frame on.
    static void Hold(std::string_view key) { EventHub::Dispatch(KeyEvent(SDL_KEYDOWN, key)); }
    static void Release(std::string_view key) { EventHub::Dispatch(KeyEvent(SDL_KEYUP, key)); }
    // Pressed for one frame.
    void Tap(std::string_view key) {
        Hold(key);
        Frame();
        Release(key);
    }
    // A finger on an on-screen button, held until Lift.
    static void Touch(const GameObject& button, int finger = 0) {
        Vec2 p = button.GetComponent<RectTransform>()->ScreenCenter();
        EventSystem::InjectPointerDown(finger, p.x, p.y);
    }
    static void Lift(const GameObject& button, int finger = 0) {
        Vec2 p = button.GetComponent<RectTransform>()->ScreenCenter();
        EventSystem::InjectPointerUp(finger, p.x, p.y);
    }

    static VehicleControlDrift& Car() { return *AIControl::CurrentVehicle.get(); }
    static Rigidbody& Body(VehicleControlDrift& c = Car()) { return *c.GetComponent<Rigidbody>(); }
    static GameUIDrift& UI() { return *GameUIDrift::manage; }
    static SkidmarksDrift& Marks() { return *Scene::FindObjectOfType<SkidmarksDrift>(); }

    // Puts a truck somewhere at rest: yaw in degrees (0 faces +Z, 90 faces +X), standing
    // on its wheels over ground at height `ground`.
    static void Place(VehicleControlDrift& c, Vec3 at, float yaw = 0.0f) {
        c.transform().SetPositionAndRotation(at, Euler(0.0f, yaw, 0.0f));
        Body(c).SetVelocity(Vec3(0.0f));
        Body(c).SetAngularVelocity(Vec3(0.0f));
    }
    // Out on the grass, away from the loop: room to drive straight for half a kilometre.
    static Vec3 OpenField() { return Vec3(120.0f, 1.05f, -300.0f); }

    // A wheel's physics, 0 front right, 1 front left, 2 rear right, 3 rear left.
    static WheelCollider& Wheel(int i, VehicleControlDrift& c = Car()) {
        return *c.wheels[static_cast<std::size_t>(i)].collider.get();
    }

    // Draws from now on into an offscreen window of that size; false, with the reason,
    // where no OpenGL context can be made here.
    bool AddRenderer(int width, int height, std::string& why) {
        window = Window::CreateOffscreen(width, height, &why);
        if (!window) return false;
        renderer = engine.AddSubsystem(std::make_unique<Renderer>(window.get()));
        if (!renderer->windowed()) {
            why = "the offscreen context cannot run the renderer";
            return false;
        }
        return true;
    }

    // Declared before the engine, so that the engine and its renderer go first.
    std::unique_ptr<Window> window;
    Engine engine;
    Renderer* renderer = nullptr;
};

}  // namespace haulage::test
