#pragma once
// Marks a trailer of the newer kind; it carries no data and does nothing.
#include "engine/core/Core.h"

namespace haulage {

class TrailerNew : public Component {};

}  // namespace haulage
