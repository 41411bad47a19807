/*
 * Runs one yes/no pop-up for four topics out of a fixed table. Start binds each menu button to
 * onMainButtonClicked with a topic name; that fills in the texts, binds yes and no to the topic's
 * own answer strings and shows the pop-up. The answers return through the same method, which opens
 * a link, quits or just hides the pop-up.
 */
#include "game/frontend/PopUpManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frontend/MenuServices.h"

#include <array>
#include <string_view>

namespace haulage {

namespace {
// The two answers are the strings that yes and no send back, so they must match the ones compared
// in onMainButtonClicked.
struct Topic {
    std::string_view name, heading, description, yesAnswer, noAnswer;
};
constexpr std::array<Topic, 4> kTopics{{
    {"Rate", "RATE US", "DO YOU WANT TO RATE THIS GAME?", "RateYes", "RateNo"},
    {"More", "MORE GAMES", "DO YOU WANT TO VISIT OUR MORE GAMES", "MoreYes", "MoreNo"},
    {"Privacy", "PRIVACY POLICY", "DO YOU WANT TO VISIT OUR PRIVACY POLICY?", "PrivacyYes", "PrivacyNo"},
    {"Exit", "EXIT GAME", "DO YOU WANT TO QUIT THE GAME?", "ExitYes", "ExitNo"},
}};
const Topic* FindTopic(std::string_view name) {
    for (const Topic& t : kTopics)
        if (t.name == name) return &t;
    return nullptr;
}
}  // namespace

void PopUpManager::Start() {
    auto wire = [this](const Ref<Button>& button, const char* topic) {
        if (button) button->onClick.AddListener(this, &PopUpManager::onMainButtonClicked, std::string(topic));
    };
    wire(rateButton, "Rate");
    wire(moreButton, "More");
    wire(exitButton, "Exit");
    wire(privacyButton, "Privacy");
    instance = this;
}

void PopUpManager::ShowPopUp(bool visible) {
    if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(visible);
}

void PopUpManager::onMainButtonClicked(std::string val) {
    // Topics are looked up first. "Rate" is in the table and opens the pop-up; "RateYes" is not,
    // so it goes on to the answers below.
    if (FindTopic(val)) {
        UpdatePopUpStatus(val);
        ShowPopUp(true);
        return;
    }
    auto openAndClose = [this](std::string_view url) {
        MenuServices::OpenURL(url);
        ShowPopUp(false);
        // A further press of yes then does nothing until UpdatePopUpStatus binds it again.
        if (yes) yes->onClick.RemoveAllListeners();
    };
    if (val == "RateYes") openAndClose(MenuServices::StorePageAddress());
    else if (val == "MoreYes") openAndClose(moreGamesLink);
    else if (val == "PrivacyYes") openAndClose(privacyPolicyLink);
    else if (val == "ExitYes") MenuServices::Quit();
    else if (val == "RateNo" || val == "MoreNo" || val == "PrivacyNo" || val == "ExitNo") ShowPopUp(false);
}

void PopUpManager::UpdatePopUpStatus(std::string val) {
    const Topic* topic = FindTopic(val);
    // An unknown name leaves the texts and listeners as they were.
    if (!topic) return;
    if (heading) heading->text = std::string(topic->heading);
    if (description) description->text = std::string(topic->description);
    // Only this topic's answers stay wired: a pop-up reopened on another topic must not
    // carry the previous one's.
    if (yes) {
        yes->onClick.RemoveAllListeners();
        yes->onClick.AddListener(this, &PopUpManager::onMainButtonClicked, std::string(topic->yesAnswer));
    }
    if (no) {
        no->onClick.RemoveAllListeners();
        no->onClick.AddListener(this, &PopUpManager::onMainButtonClicked, std::string(topic->noAnswer));
    }
}

}  // namespace haulage
