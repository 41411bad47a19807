#pragma once
// The definition an Animator plays: states, parameters (bools and triggers) and the
// transitions between states. Built once by the scene builder and shared by every
// animator (and copy) that uses it.
#include "engine/anim/AnimatorState.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

struct AnimatorCondition {
    enum class Mode { IfTrue, IfFalse, Trigger };
    std::string parameter;
    Mode mode = Mode::IfTrue;
};

class AnimatorTransition {
public:
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of `from` after which the transition may happen
    bool canTransitionToSelf = false;  // any-state transitions only

    AnimatorTransition& When(std::string parameter, bool value);
    AnimatorTransition& OnTrigger(std::string parameter);
    // Waits until the state has played to `normalized` (1 = its end); with no
    // condition, the state simply moves on when it finishes.
    AnimatorTransition& AfterExitTime(float normalized = 1.0f);
};

class AnimatorController {
public:
    // The first state added is where the animator starts, unless SetDefaultState says otherwise.
    AnimatorState& AddState(std::string name, float duration = 0.0f);
    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to);
    void AddBool(std::string name, bool defaultValue = false);
    void AddTrigger(std::string name);
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

    const AnimatorState* FindState(std::string_view name) const;
    const AnimatorState* defaultState() const;
    const AnimatorParameter* FindParameter(std::string_view name) const;
    const std::vector<std::unique_ptr<AnimatorState>>& states() const { return states_; }
    const std::vector<std::unique_ptr<AnimatorTransition>>& transitions() const { return transitions_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }

private:
    void Declare(const std::string& name, AnimatorParameterType type, bool defaultValue);
    std::vector<std::unique_ptr<AnimatorState>> states_;
    std::vector<std::unique_ptr<AnimatorTransition>> transitions_;
    std::vector<AnimatorParameter> parameters_;
    std::string defaultState_;
};

}  // namespace haulage
