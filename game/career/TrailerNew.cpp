#include "game/career/TrailerNew.h"

// The marker has no behaviour; this file keeps the header/source pair.
