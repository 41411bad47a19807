// The cab camera's mirror glances: while a mirror button is held the cab view eases
// toward that mirror's angle, and back to straight ahead once released.
#include "game/career/GameManager.h"

namespace haulage {

void GameManager::InsideCamLerp() {
    if (allCameras.size() < 2 || !allCameras[1]) return;
    Transform* target = isLeftInsideDown    ? targetLeftSideAngle.get()
                        : isRightInsideDown ? targetRightSideAngle.get()
                                            : backMirrorTransform.get();
    if (!target) return;
    Transform& cam = allCameras[1]->transform();
    cam.SetRotation(Slerp(cam.rotation(), target->rotation(), Time::deltaTime * lerpSpeed));
}

}  // namespace haulage
