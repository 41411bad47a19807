/*
 * Draws the achievement rows from stored progress and pays out a claim. Each time the panel is
 * enabled, AchievementAtStart reads every row's progress and claimed flag and sets its text, bar,
 * button and marks. OnAchievementClaim then updates the one row on screen, adds the coins and
 * stores the flag that the next refresh reads. Both reach the widgets through RowAt, which turns
 * the separately named fields into one indexed row.
 */
#include "game/frontend/AchievementsAssigning.h"

#include "engine/store/ProfileStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/profile/ProfileKeys.h"

#include <algorithm>
#include <string>

namespace haulage {

namespace {
void Show(GameObject* o, bool visible) {
    if (o) o->SetActive(visible);
}
GameObject* FirstChild(Button* b) {
    return b && b->transform().childCount() > 0 ? &b->transform().GetChild(0)->gameObject() : nullptr;
}
}  // namespace

// The index must be 0 to 5, as the six-entry arrays are read unchecked. The two vectors may be
// shorter; a row past their end gets null, which Show ignores.
AchievementsAssigning::Row AchievementsAssigning::RowAt(int index) {
    Ref<Text>* texts[6] = {&achievement1Text, &achievement2Text, &achievement3Text,
                           &achievement4Text, &achievement5Text, &achievement6Text};
    Ref<GameObject>* bars[6] = {&achievement1FillerBar, &achievement2FillerBar, &achievement3FillerBar,
                                &achievement4FillerBar, &achievement5FillerBar, &achievement6FillerBar};
    Ref<Button>* claims[6] = {&achievement1ClaimBtn, &achievement2ClaimBtn, &achievement3ClaimBtn,
                              &achievement4ClaimBtn, &achievement5ClaimBtn, &achievement6ClaimBtn};
    Ref<GameObject>* claimed[6] = {&ach1ClaimedImg, &ach2ClaimedImg, &ach3ClaimedImg,
                                   &ach4ClaimedImg, &ach5ClaimedImg, &ach6ClaimedImg};
    Ref<GameObject>* ticks[6] = {&tick1, &tick2, &tick3, &tick4, &tick5, &tick6};
    GameObject* background = index < static_cast<int>(completeBlueBG.size()) ? completeBlueBG[index].get() : nullptr;
    GameObject* hint = index < static_cast<int>(claimHints.size()) ? claimHints[index].get() : nullptr;
    return {*texts[index], *bars[index], *claims[index], *claimed[index], *ticks[index], background, hint};
}

// Reads whether the button's label is active, so call it after the label has been switched. A
// button with no label counts as blank and gets the hint until claimed.
void AchievementsAssigning::ShowHint(const Row& row, bool claimedFlag) {
    GameObject* label = FirstChild(row.claim);
    Show(row.hint, !claimedFlag && !(label && label->activeSelf()));
}

void AchievementsAssigning::AchievementAtStart() {
    for (int i = 0; i < static_cast<int>(achievements.size()); ++i) {
        const Achievement& a = achievements[i];
        Row row = RowAt(i);
        const int value = ProfileStore::GetInt(a.progressKey);
        const bool claimed = ProfileStore::GetInt(ProfileKeys::AchievementCompleted(i + 1)) == 1;
        if (row.text) row.text->text = std::to_string(value) + " / " + std::to_string(a.threshold);
        // The casts avoid integer division. With 2300 stored under "TotalKM", the 2000 row clamps
        // to 1 and can be claimed, while the 5000 row fills to 0.46.
        const float fill = std::clamp(static_cast<float>(value) / static_cast<float>(a.threshold), 0.0f, 1.0f);
        if (row.bar)
            if (auto* image = row.bar->GetComponent<Image>()) image->fillAmount = fill;
        if (fill >= 1.0f && ProfileStore::GetInt(ProfileKeys::AchievementCompleted(i + 1)) == 0) {
            if (row.claim) row.claim->interactable = true;
            Show(FirstChild(row.claim), true);
            Show(row.tick, true);
            Show(row.background, true);
            ShowHint(row, false);
            continue;
        }
        // Both unfinished and claimed rows arrive here, and neither may be clicked.
        if (row.claim) row.claim->interactable = false;
        if (claimed) {
            // A claimed row shows its goal as reached, however far the value has gone since.
            Show(row.claimed, true);
            if (row.text) row.text->text = std::to_string(a.threshold) + " / " + std::to_string(a.threshold);
            Show(FirstChild(row.claim), true);
            Show(row.tick, true);
            Show(row.background, true);
        }
        ShowHint(row, claimed);
    }
}

// Expects a finished, unclaimed row: progress and flag are not checked again here, and
// AchievementAtStart enables the button for such rows alone. Disabling it first stops a second
// click from paying twice.
void AchievementsAssigning::OnAchievementClaim(int index) {
    if (index < 0 || index >= static_cast<int>(achievements.size())) return;
    Row row = RowAt(index);
    if (row.claim) row.claim->interactable = false;
    Show(FirstChild(row.claim), false);
    Show(row.claimed, true);
    ShowHint(row, true);
    if (MainMenuHandler::instance) MainMenuHandler::instance->AddCoins(achievements[index].reward);
    ProfileStore::SetInt(ProfileKeys::AchievementCompleted(index + 1), 1);
}

}  // namespace haulage
