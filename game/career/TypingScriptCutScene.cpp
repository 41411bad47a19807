/*
 * Types the first phrase on start; later ones need further NextPrahse_Description calls.
 */
#include "game/career/TypingScriptCutScene.h"

namespace haulage {

void TypingScriptCutScene::Start() { NextPrahse_Description(); }

void TypingScriptCutScene::DeactivateNotifyPannel() { gameObject().SetActive(false); }

}  // namespace haulage
