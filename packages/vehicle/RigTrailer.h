#pragma once
// The trailer component. Enabled while the trailer is coupled: it seats the kingpin on the
// towing vehicle's coupling point (the joint's anchor, and the trailer moved onto it, so
// coupling a little off does not leave it hanging askew), folds the landing gear away
// (the trailer then rides on its RigTrailerWheels) and brakes those wheels with the
// towing vehicle's brake. Disabled, the landing gear is down, so a trailer whose wheels
// are off rests on it. The towing vehicle is the rig of the joint's connected body.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace haulage {

class Collider;
class ConfigurableJoint;
class RigTrailerWheel;
class VehicleRig;

class RigTrailer : public Component {
public:
    Ref<ConfigurableJoint> joint;  // its own when empty
    Ref<Collider> landingGear;     // may be empty
    // Seat the kingpin (the joint's anchor) on the towing vehicle's coupling point.
    bool seatOnCoupling = true;
    float brakeTorque = 4000.0f;   // N·m per wheel at the towing vehicle's full brake
    float holdBrakeTorque = 2000.0f;  // while the towing vehicle stands held

    VehicleRig* towingVehicle() const;
    const std::vector<Ref<RigTrailerWheel>>& wheels() const { return wheels_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    std::vector<Ref<RigTrailerWheel>> wheels_;
};

}  // namespace haulage
