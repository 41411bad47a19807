/*
 * Collects SDL input as the event hub delivers it and, once BeginFrame runs, turns it into
 * presses, drags, clicks, scrolls and text for the widgets. Fingers and the left mouse button
 * share one path through Down, Move and Up, with per-pointer state kept in pointers_ under an id;
 * the mouse is -1. Targets come from a walk over the laid-out nodes, then a climb through the
 * parents to a component that handles the event kind. Window events skip the queue and reach
 * UIScreen at once.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/EventHub.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIScreen.h"

#include <SDL2/SDL_timer.h>

#include <set>

namespace haulage {
namespace {

EventSystem* g_current = nullptr;

// One component seen through two types: the pointer for identity checks and weak references, and
// the interface for calls.
struct Found {
    Component* component = nullptr;
    IPointerHandler* handler = nullptr;
};

// Climbs from the hit object towards the root, so the nearest ancestor wins: a press on a label
// inside a button reaches the button. `kind` is tested as a bit mask, and a null start gives an
// empty result.
Found FindHandler(GameObject* start, unsigned kind) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = detail::FastCast<IPointerHandler>(c.get()); h && (h->HandledPointerEvents() & kind))
                return {c.get(), h};
        }
    return {};
}

// Handlers can be disabled or destroyed between two events of one gesture, so stored references
// are resolved through here again before each use.
IPointerHandler* Live(const Ref<Component>& r) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    return dynamic_cast<IPointerHandler*>(c);
}

bool Hits(const UINode& n, Vec2 p) {
    auto hit = [&](Graphic* g) { return g->raycastTarget && g->isActiveAndEnabled() && g->Raycast(n, p); };
    if (!n.moreGraphics) {
        for (int i = 0; i < n.graphicCount; ++i)
            if (hit(n.graphics[i])) return true;
        return false;
    }
    // The node's own array does not hold the full list in this case, so the object's components
    // are searched instead.
    for (Graphic* g : n.object->GetComponents<Graphic>())
        if (hit(g)) return true;
    return false;
}

void DispatchFinger(Uint32 type, int id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = EventSystem::kInjectedTouchDevice;
    e.tfinger.fingerId = id;
    // SDL finger positions are fractions of the screen, and Handle multiplies them back: x = 480
    // on a 1920-pixel-wide screen travels as 0.25.
    e.tfinger.x = x / float(UIScreen::width());
    e.tfinger.y = y / float(UIScreen::height());
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    EventHub::Dispatch(e);
}

}  // namespace

EventSystem::EventSystem() {
    // Systems nest: the newest becomes current, and its destructor puts this one back.
    previous_ = g_current;
    g_current = this;
    listener_ = EventHub::AddListener([this](const SDL_Event& e) {
        switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_TEXTINPUT:
        case SDL_KEYDOWN: queue_.push_back(e); break;
        case SDL_WINDOWEVENT: UIScreen::HandleWindowEvent(e); break;
        default: break;
        }
    });
}

EventSystem::~EventSystem() {
    // The listener captures `this`, so it must not outlive the object.
    EventHub::RemoveListener(listener_);
    if (g_current == this) g_current = previous_;
}

EventSystem* EventSystem::current() { return g_current; }

void EventSystem::InjectPointerDown(int id, float x, float y) { DispatchFinger(SDL_FINGERDOWN, id, x, y); }
void EventSystem::InjectPointerMove(int id, float x, float y) { DispatchFinger(SDL_FINGERMOTION, id, x, y); }
void EventSystem::InjectPointerUp(int id, float x, float y) { DispatchFinger(SDL_FINGERUP, id, x, y); }

void EventSystem::BeginFrame() {
    // Done before the queue is handled, so that text and keys do not go to a widget hidden since
    // the last frame.
    if (Selectable* s = selected_.get(); s && !s->isActiveAndEnabled()) SetSelected(nullptr);
    std::vector<SDL_Event> events;
    // Handlers may cause new events while the loop runs. Those land in the emptied queue_ and wait
    // for the next call, leaving the vector being iterated untouched.
    events.swap(queue_);
    for (const SDL_Event& e : events) Handle(e);
}

// Maps a device and finger pair to a small id; injected fingers keep the id they were given.
// Without `allocate`, an unknown finger yields -1000, which Handle takes as a sign to ignore the
// event.
int EventSystem::FingerPointerId(SDL_TouchID device, SDL_FingerID finger, bool allocate) {
    if (device == kInjectedTouchDevice) return int(finger);
    auto key = std::make_pair(device, finger);
    if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
    if (!allocate) return -1000;
    // Takes the lowest free id: with 0 and 2 in use, the new finger gets 1.
    std::set<int> used;
    for (auto& [k, id] : fingers_) used.insert(id);
    int id = 0;
    while (used.count(id)) ++id;
    fingers_[key] = id;
    return id;
}

void EventSystem::Handle(const SDL_Event& e) {
    auto fingerPos = [](const SDL_TouchFingerEvent& f) {
        return Vec2(f.x * float(UIScreen::width()), f.y * float(UIScreen::height()));
    };
    // Mouse coordinates arrive in window points and are scaled to pixels: at a scale of 2, (100,
    // 50) becomes (200, 100). Finger positions are fractions and need no such step.
    float ps = UIScreen::pointScale();
    // SDL also synthesises mouse events from touches; they must not count as a real mouse. `which`
    // sits at the same place in button and motion events, so one check serves both.
    if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION) &&
        e.button.which != SDL_TOUCH_MOUSEID)
        mouseSeen_ = true;
    switch (e.type) {
    case SDL_FINGERDOWN: Down(FingerPointerId(e.tfinger.touchId, e.tfinger.fingerId, true), fingerPos(e.tfinger)); break;
    case SDL_FINGERMOTION: {
        int id = FingerPointerId(e.tfinger.touchId, e.tfinger.fingerId, false);
        if (id != -1000) Move(id, fingerPos(e.tfinger));
        break;
    }
    case SDL_FINGERUP: {
        int id = FingerPointerId(e.tfinger.touchId, e.tfinger.fingerId, false);
        if (id == -1000) break;
        Up(id, fingerPos(e.tfinger));
        // Forgotten after Up has used the id, which frees it for the next finger.
        fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        // The finger events already cover a touch, so handling its synthesised mouse event too
        // would press twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouse_ = Vec2(float(e.button.x), float(e.button.y)) * ps;
        Down(-1, mouse_);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouse_ = Vec2(float(e.button.x), float(e.button.y)) * ps;
        Up(-1, mouse_);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mouse_ = Vec2(float(e.motion.x), float(e.motion.y)) * ps;
        Move(-1, mouse_);
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        Wheel(Vec2(e.wheel.preciseX, e.wheel.preciseY));
        break;
    case SDL_TEXTINPUT:
        if (Selectable* s = selected_.get(); s && s->isActiveAndEnabled()) s->OnTextInput(e.text.text);
        break;
    case SDL_KEYDOWN:
        if (Selectable* s = selected_.get(); s && s->isActiveAndEnabled()) s->OnKeyDown(e.key.keysym);
        break;
    default: break;
    }
}

PointerEventData EventSystem::Data(int id, const Pointer& p, Vec2 delta) const {
    PointerEventData d;
    d.pointerId = id;
    d.position = p.position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.dragging = p.dragging;
    return d;
}

void EventSystem::Down(int id, Vec2 pos) {
    Pointer& p = pointers_[id];
    if (p.down) Up(id, p.position);  // a lost release: finish the old press first
    // Looked up again because Up erases the entry that `p` refers to.
    Pointer& q = pointers_[id];
    q = Pointer{};
    q.position = q.pressPosition = pos;
    q.down = true;
    GameObject* hovered = Raycast(pos);
    PointerEventData d = Data(id, q, Vec2(0.0f));
    d.hovered = hovered;

    // A Press handler anywhere up the chain is preferred over a nearer one that takes clicks
    // alone.
    Found press = FindHandler(hovered, IPointerHandler::Press);
    if (!press.component) press = FindHandler(hovered, IPointerHandler::Click);
    auto* sel = dynamic_cast<Selectable*>(press.component);
    // Pressing empty space, or a widget that takes no keyboard focus, clears the selection. This
    // happens before the widget hears of the press.
    SetSelected(sel && sel->TakesKeyboardFocus() && sel->IsInteractable() ? sel : nullptr);

    q.press = press.component;
    q.drag = FindHandler(hovered, IPointerHandler::Drag).component;
    q.eligibleForClick = true;
    if (press.handler && (press.handler->HandledPointerEvents() & IPointerHandler::Press)) press.handler->OnPointerDown(d);
}

void EventSystem::Move(int id, Vec2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    Vec2 delta = pos - p.position;
    p.position = pos;
    if (!p.down) return;
    // Grows with screen height above 720: a dragThreshold of 10 becomes 15 pixels at 1080 and
    // stays 10 at 720 or below.
    float threshold = dragThreshold * std::max(1.0f, float(UIScreen::height()) / 720.0f);
    IPointerHandler* drag = Live(p.drag);
    if (drag && !p.dragging && glm::length(pos - p.pressPosition) >= threshold) {
        p.dragging = true;
        PointerEventData d = Data(id, p, delta);
        d.hovered = Raycast(pos);
        drag->OnBeginDrag(d);
        // When one component handles both press and drag, it keeps the press and can still be
        // clicked on release.
        if (p.press.get() != p.drag.get()) {
            // The drag takes the pointer from the pressed widget: it is released, no click.
            if (IPointerHandler* press = Live(p.press)) press->OnPointerUp(d);
            // Cleared so that Up does not send a second OnPointerUp.
            p.press = nullptr;
            p.eligibleForClick = false;
        }
    }
    // Also runs in the move that began the drag, so OnBeginDrag is followed at once by OnDrag. The
    // delta covers this move alone, not the distance since the press.
    if (p.dragging)
        if (IPointerHandler* dr = Live(p.drag)) {
            PointerEventData d = Data(id, p, delta);
            dr->OnDrag(d);
        }
}

void EventSystem::Up(int id, Vec2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.down) return;
    // Delivers the last stretch of motion first; a jump past the threshold here can still begin a
    // drag and cancel the click.
    if (pos != it->second.position) Move(id, pos);
    // Copied and erased before the release callbacks, so that pressedPointerCount no longer
    // includes this press while they run.
    Pointer p = it->second;
    pointers_.erase(it);
    if (id == -1) pointers_[-1].position = pos;  // the mouse stays, hovering
    GameObject* hovered = Raycast(pos);
    PointerEventData d = Data(id, p, Vec2(0.0f));
    d.hovered = hovered;
    if (IPointerHandler* press = Live(p.press)) {
        press->OnPointerUp(d);
        Found click = FindHandler(hovered, IPointerHandler::Click);
        // A click needs the release to resolve to the component that was pressed. Liveness is
        // checked again because OnPointerUp may have disabled or destroyed it.
        if (p.eligibleForClick && click.component == p.press.get() && Live(p.press)) press->OnPointerClick(d);
    }
    if (p.dragging)
        if (IPointerHandler* dr = Live(p.drag)) dr->OnEndDrag(d);
}

void EventSystem::Wheel(Vec2 delta) {
    // Uses the last known mouse position, since Handle passes on just the scroll amounts.
    GameObject* hovered = Raycast(mouse_);
    Found f = FindHandler(hovered, IPointerHandler::Scroll);
    if (!f.handler) return;
    PointerEventData d;
    d.pointerId = -1;
    d.position = mouse_;
    d.hovered = hovered;
    d.scrollDelta = delta;
    f.handler->OnScroll(d);
}

GameObject* EventSystem::Raycast(Vec2 p) const {
    GameObject* top = nullptr;
    UILayout::Walk([&](const UINode& n) {
        if (!n.blocksRaycasts) return;
        // Later nodes in the walk lie above earlier ones, so the last hit wins and the walk cannot
        // stop at the first.
        if (Hits(n, p)) top = n.object;
    });
    return top;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 p) const {
    std::vector<GameObject*> hits;
    UILayout::Walk([&](const UINode& n) {
        if (!n.blocksRaycasts) return;
        if (Hits(n, p)) hits.push_back(n.object);
    });
    // Reversed to put the topmost object first, matching what Raycast returns.
    return {hits.rbegin(), hits.rend()};
}

bool EventSystem::IsPointerOverUI() const {
    for (int i = 0; i < Input::touchCount(); ++i)
        if (IsPositionOverUI(Input::GetTouch(i).position)) return true;
    // Until a real mouse has been seen, mouse_ holds no real position and must not count as
    // hovering.
    return mouseSeen_ && IsPositionOverUI(mouse_);
}

bool EventSystem::IsPointerOverUI(int fingerId) const {
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId == fingerId) return IsPositionOverUI(t.position);
    }
    return false;
}

int EventSystem::pressedPointerCount() const {
    int n = 0;
    for (auto& [id, p] : pointers_) n += p.down ? 1 : 0;
    return n;
}

Selectable* EventSystem::selected() const { return selected_.get(); }

void EventSystem::SetSelected(Selectable* s) {
    Selectable* old = selected_.get();
    if (old == s) return;
    // Stored before the callbacks, so selected() already gives the new widget inside OnDeselect
    // and OnSelect.
    selected_ = s;
    if (old) old->OnDeselect();
    if (s) s->OnSelect();
}

}  // namespace haulage
