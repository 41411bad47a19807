#pragma once
// A cutscene's subtitle: types its first phrase when it starts and each further phrase
// when the cutscene's timeline asks (CutSceneEvent). It never closes by itself.
#include "game/career/TypingEffect.h"

namespace haulage {

class TypingScriptCutScene : public TypingEffect {
public:
    void Start() override;
    // Hides the subtitle's own object.
    void DeactivateNotifyPannel();
};

}  // namespace haulage
