/*
 * Turns a needle by a fixed step each frame while a coroutine reverses the direction.
 */
#include "game/career/NeedleWorking.h"

namespace haulage {

namespace {
constexpr float kFlipSeconds = 6.0f;
// At 60 frames per second this gives 12 degrees per second, or about 72 per swing.
constexpr float kStepDegrees = 0.2f;  // per frame
}  // namespace

void NeedleWorking::Start() {
    isNeedleUp = true;
    StartCoroutine(Flip());
}

Routine NeedleWorking::Flip() {
    for (;;) {
        co_await WaitForSeconds(kFlipSeconds);
        isNeedleUp = !isNeedleUp;
    }
}

void NeedleWorking::Update() {
    if (!needleParent) return;
    const float z = needleParent->eulerAngles().z;
    needleParent->SetEulerAngles(Vec3(0.0f, 0.0f, z + (isNeedleUp ? kStepDegrees : -kStepDegrees)));
}

}  // namespace haulage
