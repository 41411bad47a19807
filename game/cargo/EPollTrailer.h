#pragma once
// On the pipe trailer: where its load of pipes and poles sits and is loaded. Data only.
#include "engine/core/Core.h"

namespace haulage {

class EPollTrailer : public Component {
public:
    Ref<GameObject> ePoll;        // the load
    Ref<Transform> level2Pos;     // where the load stands in the level that loads it
    Ref<GameObject> loadingPoint; // where the loader comes to
};

}  // namespace haulage
