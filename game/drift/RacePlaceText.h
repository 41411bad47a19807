#pragma once
// The player's place in the race, as the race ranks it now: "POS 2/5".
#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace haulage {

class RacePlaceText : public Component {
public:
    RacePlaceText() = default;
    RacePlaceText(const RacePlaceText&) = default;

    Ref<Text> text;

    void Update() override;
};

}  // namespace haulage
