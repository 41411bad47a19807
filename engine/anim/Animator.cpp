/*
 * Runs a state machine that animates an object and its children: the controller holds the
 * definition, rt_ this animator's progress through it. Each frame Update calls Step, which fires
 * due events, takes transitions, advances the time and applies the state's properties. States are
 * entered through Enter, which raises rt_.epoch; code that calls out to setters or events compares
 * the epoch to notice a change of state, and checks a life token to learn whether the animator
 * still exists.
 */
#include "engine/anim/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace haulage {

namespace {
// Stops states whose transitions keep holding from looping forever. Each of Step's two loops has
// its own count, so one Step makes at most 16 rounds.
constexpr int kMaxChain = 8;  // transitions (or state changes by events) in one frame
}

// Each call marks the runtime stale, even one that only reads. The rebuild waits for EnsureReady,
// so a run of Add calls costs a single Reset, which also puts the parameters back to their
// defaults.
AnimatorController& Animator::Controller() {
    if (!controller) controller = std::make_shared<AnimatorController>();
    rt_.ready = false;  // the definition changed: start over when next used
    return *controller;
}

AnimatorState& Animator::AddState(std::string name, float duration) { return Controller().AddState(std::move(name), duration); }
AnimatorTransition& Animator::AddTransition(std::string from, std::string to) {
    return Controller().AddTransition(std::move(from), std::move(to));
}
AnimatorTransition& Animator::AddAnyStateTransition(std::string to) { return Controller().AddAnyStateTransition(std::move(to)); }
void Animator::AddBool(std::string name, bool defaultValue) { Controller().AddBool(std::move(name), defaultValue); }
void Animator::AddTrigger(std::string name) { Controller().AddTrigger(std::move(name)); }

void Animator::Reset() {
    rt_.values.clear();
    rt_.isTrigger.clear();
    rt_.targets.clear();
    rt_.state = nullptr;
    rt_.time = 0.0f;
    // Set before Enter, whose setters may call SetBool or Play: with the flag still false,
    // EnsureReady would run Reset again from inside itself.
    rt_.ready = true;
    if (!controller) return;
    for (const auto& p : controller->parameters()) {
        rt_.values[p.name] = p.defaultValue;
        rt_.isTrigger[p.name] = p.type == AnimatorParameterType::Trigger;
    }
    // A parameter a transition tests exists even if nobody declared it.
    for (const auto& t : controller->transitions())
        for (const auto& c : t->conditions)
            if (rt_.values.emplace(c.parameter, false).second)
                rt_.isTrigger[c.parameter] = c.mode == AnimatorCondition::Mode::Trigger;
    // Without a default state this leaves rt_.state null, and Step then does nothing.
    Enter(controller->defaultState(), 0.0f);
}

void Animator::EnsureReady() {
    if (!rt_.ready) Reset();
}

void Animator::OnEnable() { Reset(); }

// Fires no events itself: it opens the window at 0, inclusive, so the next FirePending covers
// events at time 0 and those within a carried-over time. The epoch rises even when the same state
// is entered again, which comparing state pointers would miss.
void Animator::Enter(const AnimatorState* state, float time) {
    rt_.state = state;
    rt_.time = std::max(0.0f, time);
    rt_.fireFrom = 0.0f;
    rt_.fireInclusive = true;
    ++rt_.epoch;
    if (state) Apply();
}

// Only the local time is wrapped or clamped: at time 5 a looping state of length 2 is shown at 1,
// any other holds its end at 2. rt_.time runs on, as events and exit times count whole loops.
void Animator::Apply() {
    const AnimatorState* s = rt_.state;
    if (!s) return;
    const float len = s->length();
    float local = rt_.time;
    if (s->loop)
        local = len > 0.0f ? std::fmod(rt_.time, len) : 0.0f;
    else
        local = std::min(rt_.time, len);
    // Taken before any setter runs, since one may destroy this animator. The token must be tested
    // before rt_ is read again.
    auto life = LifeToken();
    const std::uint64_t epoch = rt_.epoch;
    for (const auto& p : s->properties()) {
        if (GameObject* target = Target(p->path)) p->Apply(*target, local);
        if (!life->alive || rt_.epoch != epoch) return;  // a setter hid or ended us
    }
}

// Fires the events after from and up to to, plus those exactly at from if inclusive. With a loop
// of length 1, an event at 0.25 and a window from 0.9 to 2.3, it fires at 1.25 and 2.25.
Animator::Fired Animator::FireEvents(float from, float to, bool inclusive) {
    const AnimatorState* s = rt_.state;
    if (!s || s->events().empty()) return Fired::Done;
    auto life = LifeToken();
    const std::uint64_t epoch = rt_.epoch;
    const float len = s->length();
    const bool loop = s->loop && len > 0.0f;
    const long first = loop ? static_cast<long>(std::floor(from / len)) : 0;
    // Bounds the work when a very short loop meets a long step. Events of loops beyond the cap are
    // dropped, as FirePending then moves the window on to the current time.
    const long last = loop ? std::min(static_cast<long>(std::floor(to / len)), first + 1000) : 0;
    for (long k = first; k <= last; ++k) {
        const float base = loop ? float(k) * len : 0.0f;
        for (const AnimationEvent& e : s->events()) {
            const float at = base + e.time;
            if ((inclusive ? at < from : at <= from) || at > to) continue;
            if (e.fn) e.fn(gameObject());
            if (!life->alive) return Fired::Dead;
            if (rt_.epoch != epoch) return Fired::StateChanged;
        }
    }
    return Fired::Done;
}

Animator::Fired Animator::FirePending() {
    Fired f = FireEvents(rt_.fireFrom, rt_.time, rt_.fireInclusive);
    // Only a completed pass moves the window. After a state change Enter has already opened one
    // for the new state, and after Dead the members must not be touched.
    if (f == Fired::Done) {
        rt_.fireFrom = rt_.time;
        rt_.fireInclusive = false;
    }
    return f;
}

// An unknown parameter counts as false, and an empty list holds, which lets a transition depend on
// its exit time alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        auto it = rt_.values.find(c.parameter);
        bool v = it != rt_.values.end() && it->second;
        if (c.mode == AnimatorCondition::Mode::IfFalse ? v : !v) return false;
    }
    return true;
}

bool Animator::CheckTransitions() {
    const AnimatorState* cur = rt_.state;
    if (!controller || !cur) return false;
    const float len = cur->length();
    // Not wrapped, so an exit time of 2 on a looping state means after two full loops. A state
    // without length counts as finished at once.
    const float normalized = len > 0.0f ? rt_.time / len : 1.0f;
    for (int pass = 0; pass < 2; ++pass) {  // any-state transitions come first
        for (const auto& t : controller->transitions()) {
            if (pass == 0 ? !t->from.empty() : t->from != cur->name) continue;
            if (t->conditions.empty() && !t->hasExitTime) continue;  // nothing to wait for
            const AnimatorState* target = controller->FindState(t->to);
            if (!target) {
                WarnOnce("no state '" + t->to + "' for the transition from '" + (t->from.empty() ? "any state" : t->from) + "'");
                continue;
            }
            // Without this, an any-state transition on a bool that stays true would restart its
            // own target again and again.
            if (pass == 0 && target == cur && !t->canTransitionToSelf) continue;
            if (t->hasExitTime && normalized < t->exitTime) continue;
            if (!ConditionsHold(*t)) continue;
            // Triggers are used up before Enter, so one that a setter raises during Enter survives
            // for the next check.
            for (const auto& c : t->conditions)
                if (c.mode == AnimatorCondition::Mode::Trigger) rt_.values[c.parameter] = false;
            // Leaving at an exit time keeps the time that ran past it.
            float carry = t->hasExitTime ? std::max(0.0f, rt_.time - t->exitTime * len) : 0.0f;
            // With length 2, exit time 0.75 and time 1.6, the new state starts at 0.1. Enter may
            // end this animator, so nothing is touched after it and Step checks the life token.
            Enter(target, carry);
            return true;
        }
    }
    return false;
}

void Animator::Step(float seconds) {
    EnsureReady();
    if (!rt_.state) return;
    auto life = LifeToken();
    // Transitions whose conditions came true since the last frame.
    for (int i = 0; i < kMaxChain; ++i) {
        // Events come before transitions because Enter resets the window, and the old state's
        // remaining events would be lost.
        if (FirePending() == Fired::Dead) return;
        if (!CheckTransitions()) break;
        if (!life->alive) return;
    }
    if (!rt_.state) return;
    // Time never runs backwards, as the event window only moves forward; a negative speed just
    // holds the pose.
    rt_.time += std::max(0.0f, seconds * speed * rt_.state->speed);
    Apply();
    if (!life->alive) return;
    for (int i = 0; i < kMaxChain; ++i) {
        Fired f = FirePending();
        if (f == Fired::Dead) return;
        // Goes round again so that the new state's first events fire before its transitions are
        // tested.
        if (f == Fired::StateChanged) continue;
        if (!CheckTransitions()) break;
        if (!life->alive) return;
    }
}

void Animator::Update() { Step(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

void Animator::Play(std::string_view stateName, float normalizedTime) {
    // Has to come first: a Reset left for later would replace the state played here with the
    // default one.
    EnsureReady();
    const AnimatorState* s = controller ? controller->FindState(stateName) : nullptr;
    if (!s) {
        WarnOnce("no state '" + std::string(stateName) + "' to play");
        return;
    }
    float start = std::max(0.0f, normalizedTime) * s->length();
    Enter(s, start);
    rt_.fireFrom = start;  // only events at the starting time, not the ones skipped
}

// Only stores the value; the next Step acts on it. Names that neither the controller nor a
// condition mentions are refused with a warning.
void Animator::SetBool(std::string_view name, bool value) {
    EnsureReady();
    auto it = rt_.values.find(std::string(name));
    if (it == rt_.values.end()) {
        WarnOnce("no parameter '" + std::string(name) + "'");
        return;
    }
    it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
    auto it = rt_.values.find(std::string(name));
    return it != rt_.values.end() && it->second;
}

// A trigger is a bool that stays true until a transition testing it is taken, or until it is
// reset.
void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }

void Animator::ResetTrigger(std::string_view name) {
    EnsureReady();
    auto it = rt_.values.find(std::string(name));
    if (it != rt_.values.end()) it->second = false;
}

bool Animator::GetTrigger(std::string_view name) const { return GetBool(name); }

bool Animator::IsInState(std::string_view name) const { return rt_.state && rt_.state->name == name; }

const std::string& Animator::currentStateName() const {
    // Static, so that the returned reference stays valid when there is no state.
    static const std::string none;
    return rt_.state ? rt_.state->name : none;
}

float Animator::normalizedTime() const {
    if (!rt_.state) return 0.0f;
    const float len = rt_.state->length();
    return len > 0.0f ? rt_.time / len : 1.0f;
}

// Found children are cached by path. A failed search is not, so a child added later is still
// picked up.
GameObject* Animator::Target(const std::string& path) {
    if (path.empty()) return &gameObject();
    Ref<Transform>& ref = rt_.targets[path];
    if (!ref) {
        ref = transform().Find(path);
        if (!ref) {
            WarnOnce("no child '" + path + "' to animate");
            return nullptr;
        }
    }
    return &ref->gameObject();
}

// Needed because the same problem comes up every frame. Reset keeps the list, so enabling the
// object again does not repeat a warning.
void Animator::WarnOnce(const std::string& what) {
    if (std::find(rt_.warned.begin(), rt_.warned.end(), what) != rt_.warned.end()) return;
    rt_.warned.push_back(what);
    Log::Warn("animator on '{}': {}", name(), what);
}

}  // namespace haulage
