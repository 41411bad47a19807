#pragma once
// What the road traffic knows of the game: the transform of the vehicle the player drives
// (a trailer or load below it counts as part of it). Traffic cars slow down and stop for it.
#include "engine/core/Object.h"

namespace haulage {

class Transform;

class TrafficManager {
public:
    static void SetPlayer(Transform* player);
    static Transform* player();
    // Whether `t` is the player's vehicle or part of it.
    static bool IsPlayer(const Transform* t);

private:
    static inline Ref<Transform> player_;
};

}  // namespace haulage
