#pragma once
// The objective panel's typing: once the text is complete the panel closes by itself
// 2 s later (real time), as its OK button would, unless the player confirmed it first.
#include "game/career/TypingEffect.h"

namespace haulage {

class TypingScript : public TypingEffect {
public:
    static constexpr float autoCloseDelay = 2.0f;

protected:
    float AutoCloseDelay() const override { return autoCloseDelay; }
    void CloseByItself() override;
};

}  // namespace haulage
