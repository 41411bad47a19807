#pragma once
// The garage camera: it orbits the stage by itself and follows a horizontal swipe.
#include "engine/core/Core.h"

namespace haulage {

class SelectionCameraRotation : public Component {
public:
    float x = 0.0f;  // current turn, degrees per frame
    Ref<Transform> GunRootPos;  // the stage centre the camera orbits
    float cameraRotateSpeed = 5.0f;

    void Update() override;
};

}  // namespace haulage
