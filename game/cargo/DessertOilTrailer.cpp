/*
 * Switches the coupling object on; without one it does nothing.
 */
#include "game/cargo/DessertOilTrailer.h"

namespace haulage {

void DessertOilTrailer::EnableAttachPoint() {
    if (trailerAttachPoint) trailerAttachPoint->SetActive(true);
}

}  // namespace haulage
