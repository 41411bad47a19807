/*
 * Passes the timeline's call on to the typing script; an unset reference ignores it.
 */
#include "game/career/CutSceneEvent.h"

#include "game/career/TypingScriptCutScene.h"

namespace haulage {

void CutSceneEvent::CurPhraseIncrement() {
    if (typingScriptCutScene) typingScriptCutScene->NextPrahse_Description();
}

}  // namespace haulage
