#pragma once
// Plays an AnimatorController on its object: one current state at a time, moved on by
// bool parameters, triggers and exit times, or jumped to with Play. Every frame it
// advances the state's time (scaled time, or real time with UnscaledTime), writes the
// state's properties and calls the events whose time has come, once each.
// Showing the object again starts over from the default state with default parameters.
//
//   auto* anim = popUp->AddComponent<Animator>();
//   anim->AddState("Hidden");
//   anim->AddState("Popup Move IN", 0.4f).MoveLocal("", {0, 300, 0}, {0, 0, 0}, Ease::OutBack);
//   anim->AddState("Popup Move OUT", 0.3f).MoveLocal("", {0, 0, 0}, {0, 300, 0}, Ease::InQuad);
//   anim->AddTransition("Popup Move IN", "Popup Move OUT").OnTrigger("out");
//   ... game code: anim->Play("Popup Move IN"); later anim->SetTrigger("out");
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace haulage {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator final : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    float speed = 1.0f;

    // --- building (makes the controller on first use) ---------------------------------
    AnimatorState& AddState(std::string name, float duration = 0.0f);
    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to);
    void AddBool(std::string name, bool defaultValue = false);
    void AddTrigger(std::string name);

    // --- playing -------------------------------------------------------------------------
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);   // stays set until a transition uses it
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;
    // Jumps to a state, from its start (or a normalized time), whatever the transitions say.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);

    bool IsInState(std::string_view name) const;
    const std::string& currentStateName() const;
    // Time in the current state over its length: 0.5 half way, 1 at the end of a single
    // pass (it keeps growing past 1: a looping state counts its passes).
    float normalizedTime() const;
    float stateTime() const { return rt_.time; }

    // Advances by `seconds` as a frame would (Update calls it with the frame's time).
    void Step(float seconds);

    void OnEnable() override;
    void Update() override;

private:
    struct Runtime {
        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
        const AnimatorState* state = nullptr;
        float time = 0.0f;
        std::unordered_map<std::string, bool> values;  // bools and triggers
        std::unordered_map<std::string, bool> isTrigger;
        std::unordered_map<std::string, Ref<Transform>> targets;
        std::vector<std::string> warned;
        std::uint64_t epoch = 0;  // bumps at every state change
        float fireFrom = 0.0f;    // events from here up to `time` are due
        bool fireInclusive = true;
        bool ready = false;
    };
    enum class Fired { Done, StateChanged, Dead };
    AnimatorController& Controller();
    void Reset();
    void EnsureReady();
    // Makes `state` current at `time`, writes its properties; its events from its start
    // are due at the next step.
    void Enter(const AnimatorState* state, float time);
    void Apply();
    // Calls the current state's events in (from, to] of its time ([from, to] when
    // `inclusive`), passes of a loop included; stops early if an event changed the state.
    Fired FireEvents(float from, float to, bool inclusive);
    Fired FirePending();
    bool CheckTransitions();  // true when it moved to another state
    bool ConditionsHold(const AnimatorTransition& t) const;
    GameObject* Target(const std::string& path);
    void WarnOnce(const std::string& what);

    Runtime rt_;
};

}  // namespace haulage
