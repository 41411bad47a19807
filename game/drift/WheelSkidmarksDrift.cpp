/*
 * Turns the sideways slip of one wheel into a strip of skid marks. Start looks up the truck, the
 * wheel and the scene's mark owner once; each physics step then adds a mark or ends the strip.
 */
#include "game/drift/WheelSkidmarksDrift.h"

#include "engine/physics/Rigidbody.h"
#include "game/drift/SkidmarksDrift.h"

#include <cmath>

namespace haulage {

void WheelSkidmarksDrift::Start() {
    skidCaller = &transform().root().gameObject();
    wheel_col = GetComponent<WheelCollider>();
    SkidmarksDrift* owner = Scene::FindObjectOfType<SkidmarksDrift>();
    if (!owner) Log::Info("No skidmarks object found. Skidmarks will not be drawn");
    skidmarks = owner;
}

void WheelSkidmarksDrift::FixedUpdate() {
    WheelCollider* w = wheel_col.get();
    if (!w) return;
    WheelHit hit;
    const bool grounded = w->GetGroundHit(hit);
    const float s = grounded ? std::fabs(hit.sidewaysSlip) : 0.0f;
    SkidmarksDrift* owner = skidmarks.get();
    if (s > startSlipValue && owner) {
        Vec3 velocity(0.0f);
        if (GameObject* caller = skidCaller.get())
            if (Rigidbody* body = caller->GetComponent<Rigidbody>()) velocity = body->velocity();
        // Laid a little ahead, where the contact will be when the frame is drawn.
        const Vec3 at = hit.point + Time::deltaTime * (2.0f * velocity);
        // The returned index is handed back on the next step, which joins the marks into one
        // strip; a slip of -0.5 gives a strength of 0.25.
        lastSkidmark = owner->AddSkidMark(at, hit.normal, s * 0.5f, lastSkidmark);
    } else {
        lastSkidmark = -1;  // the strip ends
    }
}

}  // namespace haulage
