/*
 * Switches the two gear pictures as a pair, skipping one that is unset.
 */
#include "game/career/GearSprite.h"

namespace haulage {

void GearSprite::ChangeGearSprite(int index) {
    const bool forward = index == 1;
    if (gearUp) gearUp->SetActive(forward);
    if (gearDown) gearDown->SetActive(!forward);
}

}  // namespace haulage
