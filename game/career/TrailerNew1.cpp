/*
 * Shows woodPack when selectedLevel is 2, since levels count from zero.
 */
#include "game/career/TrailerNew1.h"

#include "game/frontend/MainMenuHandler.h"

namespace haulage {

void TrailerNew1::Start() {
    if (MainMenuHandler::selectedLevel == 2 && woodPack) woodPack->SetActive(true);
}

}  // namespace haulage
