#pragma once
// On a cutscene: the timeline calls CurPhraseIncrement to type the next subtitle phrase.
#include "engine/core/Core.h"

namespace haulage {

class TypingScriptCutScene;

class CutSceneEvent : public Component {
public:
    Ref<TypingScriptCutScene> typingScriptCutScene;

    void CurPhraseIncrement();
};

}  // namespace haulage
