#pragma once
// The scene's registry of the player's vehicle and camera. Registering a vehicle makes it
// the one the on-screen controls drive, the dashboard shows and the follow camera
// follows; the vehicle left behind gets its driver input released. The first VehicleRig
// to start in a scene registers itself when none is registered (autoRegisterAsPlayer).
// One registry per scene, made on first use when the scene has none.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace haulage {

class VehicleRig;
class RigCamera;
class RigControls;
class RigDashboard;

class RigRegistry : public Component {
public:
    static RigRegistry& Get();

    static VehicleRig* activePlayerVehicle();
    static RigCamera* activePlayerCamera();
    static void RegisterPlayerVehicle(VehicleRig* rig);
    static void RegisterPlayerCamera(RigCamera* camera);
    // The scene's on-screen controls and dashboard announce themselves here.
    static void RegisterControls(RigControls* controls);
    static void RegisterDashboard(RigDashboard* dashboard);
    static RigControls* controls();
    static RigDashboard* dashboard();
    // Driver input reaches the player vehicle unless the dashboard is switched off.
    static bool PlayerInputAllowed();

    void Awake() override;

private:
    static RigRegistry* Existing();
    Ref<VehicleRig> vehicle_;
    Ref<RigCamera> camera_;
    Ref<RigControls> controls_;
    Ref<RigDashboard> dashboard_;
    static inline Ref<RigRegistry> instance_;
};

}  // namespace haulage
