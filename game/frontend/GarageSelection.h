#pragma once
// The garage: one of the five trucks on the stage at a time, browsed with two arrows; a
// truck not yet owned shows its price and can be bought with coins; an owned truck on show
// becomes the play selection's truck.
#include "engine/core/Core.h"

#include <string>
#include <vector>

namespace haulage {

class Text;
class ParticleSystem;
class AudioSource;

class GarageSelection : public Component {
public:
    static constexpr int truckPrices[5] = {0, 15000, 25000, 35000, 45000};
    static constexpr float noticeSeconds = 3.0f;

    std::vector<Ref<GameObject>> allPlayerTruck;  // index = truck 0 to 4
    int currentTruckIndex = 0;
    Ref<GameObject> buyBtn;   // first child carries the price text
    Ref<GameObject> nextBtn;  // on to the mode panel
    Ref<Text> priceText;
    int truckPrice = 0;
    Ref<GameObject> notifyPannel;  // first child carries the notice text
    Ref<ParticleSystem> truckSpawnParticle;
    Ref<AudioSource> swishSound;

    void Start() override;

    void RightArrowTruck();
    void LeftArrowTruck();
    void BuyTruck();
    void CheckIsTruckUnlock();
    void TruckPrice(int indexTruck);
    void DisableAllTruck();
    Routine Notify_Appear(std::string txt);

private:
    void ShowTruck(int index);
};

}  // namespace haulage
