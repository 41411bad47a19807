#pragma once

namespace haulage {

// How the player drives in a drift race: keyboard and controller (Simple), or the
// on-screen layout of touch buttons or tilt (Mobile).
enum class ControlModeDrift { Simple = 1, Mobile = 2 };

}  // namespace haulage
