#pragma once
// The create-account panel's picture side: the driver picture or the company logo chosen
// from a fixed set, its highlight and the large picture on display, the switch between the
// choice and the name fields, and the key-click sound while a name is typed.
#include "engine/core/Core.h"

#include <vector>

namespace haulage {

class AudioSource;

class CreateAccountPannel : public Component {
public:
    int profile = 0;  // 0: this instance edits the driver picture; anything else: the company logo
    Ref<GameObject> AvatarPannel;    // the picture and logo choices
    Ref<GameObject> enterDataPannel;  // the name fields
    std::vector<Ref<GameObject>> driver_Hover, company_Hover;            // index = picture or logo
    std::vector<Ref<GameObject>> front_DriverAvatars, front_CompanyLogo;  // the large ones on display
    Ref<AudioSource> typingSound;

    static constexpr float typingSoundSeconds = 0.3f;

    void OnEnable() override { CompanyDataAtStart(); }

    // Highlights and displays the stored choice of this instance's kind.
    void CompanyDataAtStart();
    void DriverAvatarBtn(int index);
    void CompanyLogoBtn(int index);
    void SaveBtn();
    void BrowseBtn();
    void Display_FrontAvatarLogo();
    // A name field's text changed: clicks while keys follow within 0.3 s.
    void OnValueChange();
    void TypingSoundStop();
};

}  // namespace haulage
