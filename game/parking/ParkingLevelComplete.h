#pragma once
// The win screen: the number of the course just won and a progress track of ten steps in
// two groups of five (courses 1 to 5, 6 to 10). Earlier steps of the group show done, the
// won step's bar fills in about a second and its tick comes 1.5 s after the screen opens.
// Winning the fifth course gives truck 1, the tenth truck 2.
#include "engine/core/Core.h"

namespace haulage {

class Image;
class Text;

class ParkingLevelComplete : public Component {
public:
    Ref<GameObject> filler1, filler2, filler3, filler4, filler5, filler6, filler7, filler8, filler9, filler10;
    Ref<GameObject> tick1, tick2, tick3, tick4, tick5, tick6, tick7, tick8, tick9, tick10;
    Ref<Image> currentFiller;
    Ref<GameObject> currentTick;
    float fillSpeed = 0.01f;  // kept for the scene; the bar fills by the frame time
    Ref<Text> levelNoText;
    Ref<GameObject> outerRotater1, outerRotater2;

    static constexpr float tickDelay = 1.5f;

    void OnEnable() override;
    void Update() override;
    void TickAppear();
    void FillerLerp();

    // Step k (1 to 10) of the track, or null.
    GameObject* Filler(int k) const;
    GameObject* Tick(int k) const;
};

}  // namespace haulage
