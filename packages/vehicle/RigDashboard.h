#pragma once
// The dashboard display of the player's vehicle. Kinds: 0 full (gauges and driving
// controls), 1 gauges only, 2 controls only, 3 off (nothing shown). Without the controls
// (kinds 1 and 3) the player's vehicle takes no driving input. The component stays on a
// shown object and hides its two groups, so a scene search always finds it.
// Gauges: speed in km/h, engine rpm (fill and needle), gear, fuel (fill).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace haulage {

class GameObject;
class Image;
class RectTransform;
class Text;

enum class DashboardDisplay { Full = 0, GaugesOnly = 1, ControlsOnly = 2, Off = 3 };

class RigDashboard : public Component {
public:
    DashboardDisplay displayType = DashboardDisplay::Full;
    Ref<GameObject> gauges;
    Ref<GameObject> controls;
    Ref<Text> speedText;
    Ref<Text> gearText;
    Ref<Image> rpmGauge;   // fill amount = rpm / max rpm
    Ref<RectTransform> rpmNeedle;
    float needleMinAngle = 120.0f;   // z angle at 0 rpm
    float needleMaxAngle = -120.0f;  // z angle at max rpm
    Ref<Image> fuelGauge;  // fill amount = tank fraction

    void SetDisplayType(int kind);
    int displayTypeIndex() const { return static_cast<int>(displayType); }
    bool TakesDrivingInput() const {
        return displayType == DashboardDisplay::Full || displayType == DashboardDisplay::ControlsOnly;
    }
    // The scene's dashboard, hidden ones included.
    static RigDashboard* Find();

    void Awake() override;
    void LateUpdate() override;

private:
    void Apply();
    int applied_ = -1;
};

}  // namespace haulage
