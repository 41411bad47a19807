/*
 * Hands the address bound to the pressed button straight to MenuServices.
 */
#include "game/frontend/OpenURL.h"

#include "game/frontend/MenuServices.h"

namespace haulage {

void OpenURL::OpenTab(std::string url) { MenuServices::OpenURL(url); }

}  // namespace haulage
