#pragma once
// A level point reached by driving into it: the player's vehicle entering its trigger
// volume shows the point's notice (if it has one) and advances the route. The advance
// hides the point, so it fires once.
#include "engine/core/Core.h"

#include <string>

namespace haulage {

class PointChecker : public Component {
public:
    std::string notifyText;
    bool willPannelCome = true;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace haulage
