#pragma once

namespace haulage {

// Who drives a drift truck: the player, or the race logic of an opponent (the player's
// truck turns into one when the race is over).
enum class VehicleMode { Player = 0, AICar = 1 };

}  // namespace haulage
