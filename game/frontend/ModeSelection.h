#pragma once
// The mode panel's locks: Snow opens after five Jungle levels, Dessert after five Snow levels.
#include "engine/core/Core.h"

#include <string_view>

namespace haulage {

class Text;

class ModeSelection : public Component {
public:
    Ref<GameObject> snowModeLock, dessertModeLock;  // lock overlays on the mode cards
    Ref<GameObject> modeLockPannelNotify;           // lock notice
    Ref<Text> modeLockPannelText;

    void Start() override { ModesLockingUnlocking(); }

    void ModesLockingUnlocking();
    void SnowModeLockPannel();
    void DessertModeLockPannel();
    void modeLockPannelBack();
    // Shows any message on the lock notice.
    void Notify(std::string_view message);
};

}  // namespace haulage
