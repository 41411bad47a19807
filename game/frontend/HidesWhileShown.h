#pragma once
// Put on a panel that needs the room of other widgets (the paint shop over the garage's
// arrows, name plate and bars): while the panel shows, they hide; when it goes, they are back.
#include "engine/core/Core.h"

#include <vector>

namespace haulage {

class HidesWhileShown : public Component {
public:
    std::vector<Ref<GameObject>> makeWay;

    void OnEnable() override { Set(false); }
    void OnDisable() override { Set(true); }

private:
    void Set(bool shown) {
        for (auto& o : makeWay)
            if (o) o->SetActive(shown);
    }
};

}  // namespace haulage
