#pragma once
// The mode panel's locks: Snow opens after five Jungle levels, Dessert after five Snow levels.
#include "engine/core/Core.h"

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
};

}  // namespace haulage
