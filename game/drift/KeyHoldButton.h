#pragma once
// Keys for an on-screen button that is held (a pedal, an arrow, the handbrake): while one
// of the keys is down the button acts as if a finger held it, so keyboard players drive the
// touch layout's controls through the same bindings.
#include "engine/core/Core.h"

#include <string>
#include <vector>

namespace haulage {

class KeyHoldButton : public Component {
public:
    KeyHoldButton() = default;
    KeyHoldButton(const KeyHoldButton&) = default;

    std::vector<std::string> keys;  // key names, as the input layer names keys

    void Update() override;
    void OnDisable() override;

private:
    bool held_ = false;
};

}  // namespace haulage
