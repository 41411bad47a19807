#include "game/career/TrailerLRPoint.h"

// Data only: the guide line reads trailerLR.
