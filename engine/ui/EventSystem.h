#pragma once
// Routes fingers and the mouse to the user interface. Each pointer goes to the top-most
// raycast target under it (later siblings over earlier ones, later canvases and higher
// sorting orders over lower ones; hidden objects take nothing), and from there to the
// widget that handles it (see IPointerHandler). Pointers are independent: two fingers can
// hold two buttons. Headless runs hit-test the same way, so tests and scripts press a
// button by pressing inside its rectangle, as a player does.
//
// Pointer input arrives as SDL events through EventHub (the window's, or injected);
// it is applied at the start of the next frame. Pointer ids: -1 the mouse, real fingers
// 0, 1, ... (lowest free), injected pointers the id they were given.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>

#include <map>
#include <vector>

namespace haulage {

class Component;
class GameObject;
class IPointerHandler;
class Selectable;

class EventSystem : public Subsystem {
public:
    // The touch device id of injected pointers (tests, scripts).
    static constexpr SDL_TouchID kInjectedTouchDevice = 0x48414C;

    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* current();

    void BeginFrame() override;

    // --- Programmatic pointers (applied at the start of the next frame) -------------
    // They travel as SDL finger events, so Input sees them as touches too.
    static void InjectPointerDown(int id, float x, float y);
    static void InjectPointerMove(int id, float x, float y);
    static void InjectPointerUp(int id, float x, float y);

    // --- Queries (current layout) ----------------------------------------------------
    // Top-most raycast target at a screen point, or null.
    GameObject* Raycast(Vec2 screenPoint) const;
    // Every raycast target there, top-most first.
    std::vector<GameObject*> RaycastAll(Vec2 screenPoint) const;
    // The mouse or any touch of Input is over a raycast target.
    bool IsPointerOverUI() const;
    // The Input touch with this finger id is over a raycast target.
    bool IsPointerOverUI(int touchFingerId) const;
    bool IsPositionOverUI(Vec2 screenPoint) const { return Raycast(screenPoint) != nullptr; }
    // Pointers of this system that are down now.
    int pressedPointerCount() const;

    // --- Keyboard focus (input fields) -------------------------------------------------
    Selectable* selected() const;
    void SetSelected(Selectable* s);

    // Movement (pixels on a 720-line screen, scaled with the screen) before a press
    // turns into a drag.
    float dragThreshold = 10.0f;

private:
    struct Pointer {
        Vec2 position{0.0f};
        Vec2 pressPosition{0.0f};
        bool down = false;
        Ref<Component> press;
        Ref<Component> drag;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    void Handle(const SDL_Event& e);
    void Down(int id, Vec2 pos);
    void Move(int id, Vec2 pos);
    void Up(int id, Vec2 pos);
    void Wheel(Vec2 delta);
    int FingerPointerId(SDL_TouchID device, SDL_FingerID finger, bool allocate);
    PointerEventData Data(int id, const Pointer& p, Vec2 delta) const;

    int listener_ = 0;
    std::vector<SDL_Event> queue_;
    std::map<int, Pointer> pointers_;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    Vec2 mouse_{0.0f};
    bool mouseSeen_ = false;
    Ref<Selectable> selected_;
    EventSystem* previous_ = nullptr;
};

}  // namespace haulage
