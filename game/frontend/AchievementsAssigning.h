#pragma once
// The achievement panel: six rewards for long-term progress, each with a bar, a
// "value / threshold" text, a claim button and a claimed mark. A reward is claimed once;
// the claimed flags are stored, so nothing is offered twice across restarts.
#include "engine/core/Core.h"

#include <array>
#include <string_view>
#include <vector>

namespace haulage {

class Button;
class Text;

class AchievementsAssigning : public Component {
public:
    struct Achievement {
        std::string_view progressKey;
        int threshold;
        int reward;            // coins
        std::string_view goal;  // what the card asks, in the unit its progress counts
    };
    // Row n (1 to 6) is entry n - 1; its claimed flag is "IsAch" + n + "Completed".
    // "TotalKM" holds metres (whole scene units), whatever its name says.
    static constexpr std::array<Achievement, 6> achievements{{{"TotalKM", 1000, 4000, "DRIVE 1000 METRES"},
                                                               {"CityLevels", 5, 6000, "CLEAR 5 CITY LEVELS"},
                                                               {"TotalTrafficPoints", 1500, 8000, "EARN 1500 TRAFFIC POINTS"},
                                                               {"TotalKM", 2000, 10000, "DRIVE 2000 METRES"},
                                                               {"JungleLevels", 5, 12000, "CLEAR 5 JUNGLE LEVELS"},
                                                               {"TotalKM", 5000, 15000, "DRIVE 5000 METRES"}}};

    Ref<Text> achievement1Text, achievement2Text, achievement3Text, achievement4Text, achievement5Text,
        achievement6Text;
    // Bar objects; the fill image is on the object itself.
    Ref<GameObject> achievement1FillerBar, achievement2FillerBar, achievement3FillerBar, achievement4FillerBar,
        achievement5FillerBar, achievement6FillerBar;
    // Claim buttons; the first child of each is its label.
    Ref<Button> achievement1ClaimBtn, achievement2ClaimBtn, achievement3ClaimBtn, achievement4ClaimBtn,
        achievement5ClaimBtn, achievement6ClaimBtn;
    Ref<GameObject> ach1ClaimedImg, ach2ClaimedImg, ach3ClaimedImg, ach4ClaimedImg, ach5ClaimedImg, ach6ClaimedImg;
    Ref<GameObject> tick1, tick2, tick3, tick4, tick5, tick6;
    std::vector<Ref<GameObject>> completeBlueBG;  // one highlight background per row
    // One per row, on its claim button: shown while the button has nothing to claim yet,
    // so that it never stands blank.
    std::vector<Ref<GameObject>> claimHints;

    void OnEnable() override { AchievementAtStart(); }

    // Refreshes the six rows from the stored statistics and claimed flags.
    void AchievementAtStart();
    // Claim index 0 to 5; other values do nothing.
    void OnAchievementClaim(int index);

private:
    struct Row {
        Text* text;
        GameObject* bar;
        Button* claim;
        GameObject* claimed;
        GameObject* tick;
        GameObject* background;
        GameObject* hint;
    };
    void ShowHint(const Row& row, bool claimedFlag);
    Row RowAt(int index);
};

}  // namespace haulage
