#pragma once
// A yes/no pop-up that asks before rating the game, visiting the other games, opening the
// privacy policy or quitting. The pop-up itself is the first child of this object.
#include "engine/core/Core.h"

#include <string>

namespace haulage {

class Button;
class Text;

class PopUpManager : public Component {
public:
    static inline Ref<PopUpManager> instance;  // the last one started

    Ref<Button> rateButton, moreButton, exitButton, privacyButton;  // open the pop-up
    Ref<Button> yes, no;
    Ref<Text> heading, description;
    std::string moreGamesLink;      // empty unless set in the scene
    std::string privacyPolicyLink;  // empty unless set in the scene

    void Start() override;

    // A topic ("Rate", "More", "Privacy", "Exit") opens the pop-up; an answer ("RateYes",
    // "MoreNo", ...) acts on it. Other strings do nothing.
    void onMainButtonClicked(std::string val);
    void UpdatePopUpStatus(std::string val);

private:
    void ShowPopUp(bool visible);
};

}  // namespace haulage
