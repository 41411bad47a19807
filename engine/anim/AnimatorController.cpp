/*
 * Builds and looks up the graph of states, transitions and parameters that animators play. The Add
 * calls append to lists the controller owns and return the new entry, so the caller can chain
 * further settings onto it. Names are not checked when a transition is added, so it may be
 * declared before its states.
 */
#include "engine/anim/AnimatorController.h"

namespace haulage {

AnimatorTransition& AnimatorTransition::When(std::string parameter, bool value) {
    conditions.push_back({std::move(parameter), value ? AnimatorCondition::Mode::IfTrue : AnimatorCondition::Mode::IfFalse});
    return *this;
}

AnimatorTransition& AnimatorTransition::OnTrigger(std::string parameter) {
    conditions.push_back({std::move(parameter), AnimatorCondition::Mode::Trigger});
    return *this;
}

AnimatorTransition& AnimatorTransition::AfterExitTime(float normalized) {
    hasExitTime = true;
    exitTime = normalized;
    return *this;
}

AnimatorState& AnimatorController::AddState(std::string name, float duration) {
    // Each state is its own heap object, so references handed out earlier stay valid when the
    // vector grows.
    states_.push_back(std::make_unique<AnimatorState>(std::move(name), duration));
    return *states_.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    auto t = std::make_unique<AnimatorTransition>();
    t->from = std::move(from);
    t->to = std::move(to);
    transitions_.push_back(std::move(t));
    return *transitions_.back();
}

// Goes into the same list as ordinary transitions, so insertion order spans both kinds.
AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) { return AddTransition("", std::move(to)); }

// A name has one entry: AddBool("x", true) followed by AddTrigger("x") leaves a single trigger
// that defaults to false.
void AnimatorController::Declare(const std::string& name, AnimatorParameterType type, bool defaultValue) {
    for (auto& p : parameters_)
        if (p.name == name) {
            p.type = type;
            p.defaultValue = defaultValue;
            return;
        }
    parameters_.push_back({name, type, defaultValue});
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
    Declare(name, AnimatorParameterType::Bool, defaultValue);
}

void AnimatorController::AddTrigger(std::string name) { Declare(name, AnimatorParameterType::Trigger, false); }

// With duplicate names the first state added wins.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

// A default name that matches no state falls back to the first state; the result is null only when
// there are no states.
const AnimatorState* AnimatorController::defaultState() const {
    if (!defaultState_.empty())
        if (const AnimatorState* s = FindState(defaultState_)) return s;
    return states_.empty() ? nullptr : states_.front().get();
}

// Parameters are stored by value, so declaring a new one can invalidate a pointer returned here.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace haulage
