#pragma once
// Small helpers the load components share: moving a load into a slot and levelling it.
#include "engine/core/Core.h"

#include <string_view>

namespace haulage::cargo {

// Makes `load` a child of `slot` at the slot's origin. With `level`, pitch and roll go to
// zero in the world while the load keeps its heading; otherwise it takes the slot's rotation.
void PutInSlot(Transform& load, Transform& slot, bool level);

}  // namespace haulage::cargo
