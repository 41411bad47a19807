/*
 * Closes the panel through the manager's OK handler; without a manager nothing happens.
 */
#include "game/career/TypingScript.h"

#include "game/career/GameManager.h"

namespace haulage {

void TypingScript::CloseByItself() {
    if (GameManager* gm = GameManager::instance) gm->ObjectiveOKBtnPress();
}

}  // namespace haulage
