// The achievement panel's contents: six cards in two columns, each with its goal, bar,
// progress text, reward and claim button.
#include "game/frontend/AchievementsAssigning.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/menu/MenuPanels.h"
#include "scenes/menu/MenuWidgets.h"

#include <string>

namespace haulage::menu_panels {

using namespace menu_widgets;

// Adds the component to the panel, then builds each card under the box and stores its parts in the
// component's fields. The cards start in the unclaimed state: tick, blue background, claim label
// and claimed stamp hidden, bar empty and button disabled.
void BuildAchievementPanel(GameObject* panel, Transform* box) {
    auto* a = panel->AddComponent<AchievementsAssigning>();
    using A = AchievementsAssigning;
    // The component has a separate field for each card, so these tables of member pointers let one
    // loop fill them all. Entry i has to belong to achievements[i], because the same i picks the
    // goal and reward and is passed to the claim handler.
    Ref<Text> A::*texts[6] = {&A::achievement1Text, &A::achievement2Text, &A::achievement3Text,
                              &A::achievement4Text, &A::achievement5Text, &A::achievement6Text};
    Ref<GameObject> A::*bars[6] = {&A::achievement1FillerBar, &A::achievement2FillerBar, &A::achievement3FillerBar,
                                   &A::achievement4FillerBar, &A::achievement5FillerBar, &A::achievement6FillerBar};
    Ref<Button> A::*claims[6] = {&A::achievement1ClaimBtn, &A::achievement2ClaimBtn, &A::achievement3ClaimBtn,
                                 &A::achievement4ClaimBtn, &A::achievement5ClaimBtn, &A::achievement6ClaimBtn};
    Ref<GameObject> A::*claimed[6] = {&A::ach1ClaimedImg, &A::ach2ClaimedImg, &A::ach3ClaimedImg,
                                      &A::ach4ClaimedImg, &A::ach5ClaimedImg, &A::ach6ClaimedImg};
    Ref<GameObject> A::*ticks[6] = {&A::tick1, &A::tick2, &A::tick3, &A::tick4, &A::tick5, &A::tick6};
    const Vec2 card{700.0f, 180.0f};
    for (int i = 0; i < 6; ++i) {
        // Most object names count from 1, but completeBlueBG and OnAchievementClaim use the
        // 0-based i; keep both schemes if names are looked up.
        const std::string n = std::to_string(i + 1);
        const int col = i % 2, row = i / 2;
        Image* c = UIFactory::CreatePanel(box, "AchievementCard" + n, Vec4(0.05f, 0.07f, 0.11f, 0.95f), "rounded");
        // Cards fill left to right, then down. Card 0 sits at x -362, y -140; card 3 is column 1,
        // row 1, at x 362, y -140 - 192 = -332. That leaves 24 units between the columns and 12
        // between the rows.
        RT(c)->Place({0.5f, 1.0f}, {(col == 0 ? -1.0f : 1.0f) * (card.x / 2.0f + 12.0f), -140.0f - row * (card.y + 12.0f)},
                     card);
        // Decoration does not take pointer hits, so taps are left to the claim button.
        c->raycastTarget = false;
        // The row's highlight: a blue background once its goal is reached.
        Image* bg = UIFactory::CreatePanel(T(c), "completeBlueBG" + std::to_string(i), Vec4(0.10f, 0.32f, 0.62f, 0.85f),
                                           "rounded");
        bg->raycastTarget = false;
        bg->gameObject().SetActive(false);
        // Appended in loop order, so the position in this list is the achievement's index, as it
        // is for claimHints below.
        a->completeBlueBG.emplace_back(&bg->gameObject());

        Image* tick = UIFactory::CreateImage(T(c), "tick" + n, "tick", kGo);
        RT(tick)->Place({0.0f, 1.0f}, {18.0f, -18.0f}, {56.0f, 56.0f});
        tick->raycastTarget = false;
        tick->gameObject().SetActive(false);
        a->*ticks[i] = &tick->gameObject();
        Text* goal = Label(T(c), "AchievementGoal" + n, std::string(AchievementsAssigning::achievements[i].goal), 30.0f,
                           {0.0f, 1.0f}, {84.0f, -16.0f}, {384.0f, 60.0f}, TextAnchor::MiddleLeft, kWhite);
        goal->wrap = false;  // one line, shrunk to fit, rather than two cramped ones
        goal->bestFit = true;

        Image* track = UIFactory::CreateImage(T(c), "AchievementTrack" + n, "rounded", Vec4(0.2f, 0.22f, 0.28f, 1.0f));
        track->type = ImageType::Sliced;
        track->preserveAspect = false;
        track->raycastTarget = false;
        RT(track)->Place({0.0f, 0.0f}, {24.0f, 66.0f}, {420.0f, 30.0f});
        Image* fill = UIFactory::CreateFillImage(T(track), "achievement" + n + "FillerBar", "white",
                                                 FillMethod::Horizontal, 0.0f, kOrange);
        // The inset of 3 on each side keeps a rim of the track visible around the fill.
        RT(fill)->Stretch(3, 3, 3, 3);
        fill->raycastTarget = false;
        // The field holds the fill's object, not the track, so the track stays as the background
        // of the bar.
        a->*bars[i] = &fill->gameObject();
        a->*texts[i] = Label(T(c), "achievement" + n + "Text", "0 / 0", 28.0f, {0.0f, 0.0f}, {24.0f, 14.0f},
                             {420.0f, 46.0f}, TextAnchor::MiddleLeft, kMuted, false);

        const int reward = AchievementsAssigning::achievements[i].reward;
        Image* coin = UIFactory::CreateImage(T(c), "RewardCoin" + n, "coin");
        RT(coin)->Place({1.0f, 1.0f}, {-170.0f, -14.0f}, {44.0f, 44.0f});
        coin->raycastTarget = false;
        Label(T(c), "AchievementReward" + n, std::to_string(reward), 32.0f, {1.0f, 1.0f}, {-20.0f, -12.0f},
              {150.0f, 48.0f}, TextAnchor::MiddleLeft, kGold);
        // The claim button's first child is its label, shown once there is something to claim.
        Button* claim = UIFactory::CreateButton(T(c), "OnAchievementClaim" + std::to_string(i), "", kGo, {210.0f, 96.0f});
        RT(claim)->Place({1.0f, 0.0f}, {-20.0f, 16.0f}, {210.0f, 96.0f});
        // The index is bound to the listener here, which lets the six buttons share one handler.
        claim->onClick.AddListener(a, &AchievementsAssigning::OnAchievementClaim, i);
        claim->interactable = false;
        claim->disabledColor = Vec4(0.42f, 0.46f, 0.50f, 1.0f);  // a grey button while there is nothing to claim
        Text* label = Label(T(claim), "ClaimLabel", "CLAIM", 38.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 90.0f});
        // Set outright, so that the label comes first whatever children the button already has.
        label->transform().SetSiblingIndex(0);
        label->gameObject().SetActive(false);
        // Starts visible while the claim label starts hidden; both fill the same spot, so only one
        // of them should be shown at a time.
        Text* hint = Label(T(claim), "ClaimHint", "IN PROGRESS", 26.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {196.0f, 90.0f},
                           TextAnchor::MiddleCenter, kWhite);
        hint->wrap = false;
        hint->bestFit = true;
        a->claimHints.emplace_back(&hint->gameObject());
        a->*claims[i] = claim;
        Image* stamp = UIFactory::CreatePanel(T(c), "ach" + n + "ClaimedImg", kGold, "button");
        // Same anchor, offset and size as the claim button, so the stamp covers it exactly when
        // shown. A change to one needs the same change to the other.
        RT(stamp)->Place({1.0f, 0.0f}, {-20.0f, 16.0f}, {210.0f, 96.0f});
        stamp->raycastTarget = false;
        Label(T(stamp), "ClaimedText", "CLAIMED", 34.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 90.0f},
              TextAnchor::MiddleCenter, kInk);
        stamp->gameObject().SetActive(false);
        a->*claimed[i] = &stamp->gameObject();
    }
}

}  // namespace haulage::menu_panels
