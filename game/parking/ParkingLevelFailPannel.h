#pragma once
// The failure screen: the number of the course just lost and the same ten-step track,
// the steps passed before it in yellow and the lost step filling in red.
#include "engine/core/Core.h"

namespace haulage {

class AudioSource;
class Image;
class Text;

class ParkingLevelFailPannel : public Component {
public:
    Ref<GameObject> yellowFiller1, yellowFiller2, yellowFiller3, yellowFiller4, yellowFiller5, yellowFiller6,
        yellowFiller7, yellowFiller8, yellowFiller9, yellowFiller10;
    Ref<GameObject> redFiller1, redFiller2, redFiller3, redFiller4, redFiller5, redFiller6, redFiller7, redFiller8,
        redFiller9, redFiller10;
    Ref<Image> currentFiller;
    Ref<Text> levelNoText;
    float fillSpeed = 0.01f;  // kept for the scene; the bar fills by the frame time
    Ref<GameObject> outerRotater1, outerRotater2;
    Ref<AudioSource> gameLoseSound;

    void OnEnable() override;
    void Update() override;
    void FillerLerp();

    GameObject* YellowFiller(int k) const;
    GameObject* RedFiller(int k) const;
};

}  // namespace haulage
