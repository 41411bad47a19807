#pragma once
// A key for an on-screen button: pressing the key clicks the button on the same object
// (pause with Escape, the camera with C).
#include "engine/core/Core.h"

#include <string>

namespace haulage {

class RunButton : public Component {
public:
    RunButton() = default;
    RunButton(const RunButton&) = default;

    std::string keyPress;  // key name, as the input layer names keys

    void Update() override;
};

}  // namespace haulage
