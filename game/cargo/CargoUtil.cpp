#include "game/cargo/CargoUtil.h"

#include <cmath>

namespace haulage::cargo {

void PutInSlot(Transform& load, Transform& slot, bool level) {
    load.SetParent(nullptr);
    load.SetParent(&slot);
    load.SetLocalPosition(Vec3(0.0f));
    if (!level) {
        load.SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    // The heading is the forward vector's angle in the ground plane: forward (1, 0, 0) gives
    // atan2(1, 0), a yaw of 90 degrees.
    Vec3 f = load.forward();
    float yaw = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    // Looking straight up or down the heading is lost; keep the slot's then.
    if (std::fabs(f.x) + std::fabs(f.z) < 1e-4f) {
        Vec3 s = slot.forward();
        yaw = std::atan2(s.x, s.z) * Mathf::Rad2Deg;
    }
    load.SetRotation(Euler(0.0f, yaw, 0.0f));
}

}  // namespace haulage::cargo
