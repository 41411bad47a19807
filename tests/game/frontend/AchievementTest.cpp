// The six achievements: progress from the stored statistics, claimable once, and the
// claimed flags and rewards kept across restarts.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/AchievementsAssigning.h"
#include "game/frontend/MainMenuHandler.h"

#include <string>

using namespace haulage;

namespace {

using M = MainMenuHandler;
using A = AchievementsAssigning;

// One row of the panel as pointers to members. The fixture and its helpers can then treat the six
// numbered sets of fields as a table, without repeating the same code for every row.
struct RowFields {
    Ref<Text> A::*text;
    Ref<GameObject> A::*bar;
    Ref<Button> A::*claim;
    Ref<GameObject> A::*claimed;
    Ref<GameObject> A::*tick;
};
// The order matters: entry 0 is achievement 1, and so on. R(n) and the order in which the fixture
// adds the backgrounds both depend on it.
const RowFields kRows[6] = {
    {&A::achievement1Text, &A::achievement1FillerBar, &A::achievement1ClaimBtn, &A::ach1ClaimedImg, &A::tick1},
    {&A::achievement2Text, &A::achievement2FillerBar, &A::achievement2ClaimBtn, &A::ach2ClaimedImg, &A::tick2},
    {&A::achievement3Text, &A::achievement3FillerBar, &A::achievement3ClaimBtn, &A::ach3ClaimedImg, &A::tick3},
    {&A::achievement4Text, &A::achievement4FillerBar, &A::achievement4ClaimBtn, &A::ach4ClaimedImg, &A::tick4},
    {&A::achievement5Text, &A::achievement5FillerBar, &A::achievement5ClaimBtn, &A::ach5ClaimedImg, &A::tick5},
    {&A::achievement6Text, &A::achievement6FillerBar, &A::achievement6ClaimBtn, &A::ach6ClaimedImg, &A::tick6},
};

// Builds a small menu with an achievements panel on top of an in-memory profile. The database is a
// member of the fixture, not of the scene, so a test can start the menu twice on the same profile.
// Declared before the engine, it is also destroyed after it.
class AchievementTest : public ::testing::Test {
protected:
    // The play selection is static and outlives a test, so it is reset here as well as at the end.
    // The store gets a plain pointer; the fixture keeps ownership of the database.
    void SetUp() override {
        M::ResetPlaySelection();
        ProfileStore::Use(db.get());
    }
    // The store must let go of the database here, because the members are destroyed after TearDown
    // and it would otherwise keep a dangling pointer.
    void TearDown() override {
        ProfileStore::Use(nullptr);
        M::ResetPlaySelection();
    }
    // A menu start (first start written on the first one) with the panel closed.
    void StartMenu() {
        // A real restart begins with fresh static state, so the selection is cleared on every call
        // while the database keeps its contents.
        M::ResetPlaySelection();
        engine.BuildScene([this] {
            menu = GameObject::Create("MainMenuHandler")->AddComponent<MainMenuHandler>();
            menu->allCoinsText.emplace_back(GameObject::Create("allCoinsText0")->AddComponent<Text>());
            GameObject* panel = GameObject::Create("achievementPannel");
            panel->SetActive(false);
            a = panel->AddComponent<AchievementsAssigning>();
            for (const RowFields& r : kRows) {
                // The ->* operator is applied to the raw pointer from a.get(), and the member
                // pointer from the table picks the field of this row.
                a.get()->*r.text = GameObject::Create("text", &panel->transform())->AddComponent<Text>();
                GameObject* bar = GameObject::Create("bar", &panel->transform());
                bar->AddComponent<Image>()->fillAmount = 0.0f;
                a.get()->*r.bar = bar;
                Button* claim = GameObject::Create("claim", &panel->transform())->AddComponent<Button>();
                // Button, label, marks and background all start switched off and the bar starts
                // empty. Whatever a test later finds switched on was therefore set by the panel's
                // own code.
                claim->interactable = false;
                // The label has to be the button's first child, since LabelShown reads child 0.
                GameObject::Create("label", &claim->transform())->SetActive(false);
                a.get()->*r.claim = claim;
                for (auto hidden : {r.claimed, r.tick}) {
                    GameObject* o = GameObject::Create("mark", &panel->transform());
                    o->SetActive(false);
                    a.get()->*hidden = o;
                }
                GameObject* bg = GameObject::Create("bg", &panel->transform());
                bg->SetActive(false);
                a->completeBlueBG.emplace_back(bg);
            }
            menu->achievementPannel = panel;
        });
        engine.Step();
    }
    void Open() {
        menu->AchivementBtnPress();
        engine.Step();
    }
    // Rows are numbered from 1 here, like the field names, while OnAchievementClaim counts from 0:
    // row 3 is claimed with 2.
    const RowFields& R(int n) const { return kRows[n - 1]; }
    std::string TextOf(int n) { return (a.get()->*R(n).text)->text; }
    float Fill(int n) { return (a.get()->*R(n).bar)->GetComponent<Image>()->fillAmount; }
    bool Claimable(int n) { return (a.get()->*R(n).claim)->interactable; }
    bool LabelShown(int n) { return (a.get()->*R(n).claim)->transform().GetChild(0)->gameObject().activeSelf(); }
    bool Claimed(int n) { return (a.get()->*R(n).claimed)->activeSelf(); }
    bool Tick(int n) { return (a.get()->*R(n).tick)->activeSelf(); }
    bool Background(int n) { return a->completeBlueBG[n - 1]->activeSelf(); }
    int Coins() { return db->GetInt("Coins"); }

    std::unique_ptr<ProfileDatabase> db = ProfileDatabase::OpenInMemory();
    Engine engine;
    Ref<MainMenuHandler> menu;
    Ref<AchievementsAssigning> a;
};

}  // namespace

TEST_F(AchievementTest, FirstStartShowsEveryRowEmptyAndNothingToClaim) {
    StartMenu();
    Open();
    const char* texts[6] = {"0 / 1000", "0 / 5", "0 / 1500", "0 / 2000", "0 / 5", "0 / 5000"};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(TextOf(n), texts[n - 1]);
        EXPECT_FLOAT_EQ(Fill(n), 0.0f);
        EXPECT_FALSE(Claimable(n));
        EXPECT_FALSE(LabelShown(n) || Claimed(n) || Tick(n) || Background(n)) << n;
    }
}

TEST_F(AchievementTest, ADistanceJustShortOfFiveThousandOpensTheFirstTwoDistanceRowsOnly) {
    StartMenu();
    // The statistics are written after the menu has started, so the panel cannot pass by showing
    // values read at the start.
    db->SetInt("TotalKM", 4999);
    db->SetInt("CityLevels", 5);
    db->SetInt("JungleLevels", 4);
    db->SetInt("TotalTrafficPoints", 742);
    Open();
    struct Case {
        int n;
        const char* text;
        float fill;
        bool claimable;
    };
    // TotalKM feeds rows 1, 4 and 6 with goals of 1000, 2000 and 5000. The text shows the raw
    // number, but the bar stops at full: 4999 / 1000 would be 4.999 and is expected as 1. Row 6
    // gets 4999 / 5000 = 0.9998 and stays closed.
    for (Case c : {Case{1, "4999 / 1000", 1.0f, true}, Case{2, "5 / 5", 1.0f, true}, Case{3, "742 / 1500", 742.0f / 1500, false},
                   Case{4, "4999 / 2000", 1.0f, true}, Case{5, "4 / 5", 0.8f, false},
                   Case{6, "4999 / 5000", 0.9998f, false}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(TextOf(c.n), c.text);
        // The tolerance is half of the 0.0002 that row 6 lacks, so a bar rounded up to full would
        // fail.
        EXPECT_NEAR(Fill(c.n), c.fill, 1e-4f);
        EXPECT_EQ(Claimable(c.n), c.claimable);
        EXPECT_EQ(LabelShown(c.n), c.claimable);
        EXPECT_EQ(Tick(c.n), c.claimable);
        EXPECT_EQ(Background(c.n), c.claimable);
        EXPECT_FALSE(Claimed(c.n));
    }
    EXPECT_LT(Fill(6), 1.0f) << "the last distance row is just short";
}

TEST_F(AchievementTest, AClaimPaysOnceAndIsNotOfferedAgain) {
    StartMenu();
    // Exactly the goal of row 3, which shows that reaching it is enough and it need not be
    // exceeded.
    db->SetInt("TotalTrafficPoints", 1500);
    Open();
    ASSERT_TRUE(Claimable(3));
    a->OnAchievementClaim(2);
    // The first start gives 1000 coins and this claim adds 8000.
    EXPECT_EQ(Coins(), 1000 + 8000);
    EXPECT_EQ(menu->allCoinsText[0]->text, "9000");
    EXPECT_EQ(db->GetInt("IsAch3Completed"), 1);
    EXPECT_FALSE(Claimable(3));
    EXPECT_FALSE(LabelShown(3)) << "the label gives way to the claimed mark";
    EXPECT_TRUE(Claimed(3));

    // Closing and reopening makes the panel work out the row again from the profile, where the
    // points still meet the goal. Only the stored flag keeps the claim from being offered a second
    // time.
    menu->AchivementBtnBack();
    Open();
    EXPECT_FALSE(Claimable(3));
    EXPECT_TRUE(Claimed(3));
    EXPECT_EQ(TextOf(3), "1500 / 1500");
    EXPECT_EQ(Coins(), 9000);
    // Out-of-range claim numbers do nothing.
    for (int other : {-1, 6, 7}) a->OnAchievementClaim(other);
    EXPECT_EQ(Coins(), 9000);
}

TEST_F(AchievementTest, ClaimedAndUnclaimedRowsKeepTheirStateAcrossRestarts) {
    StartMenu();
    db->SetInt("TotalKM", 1200);
    db->SetInt("JungleLevels", 5);
    Open();
    a->OnAchievementClaim(0);
    // The 1000 coins of the first start plus a reward of 4000.
    EXPECT_EQ(Coins(), 5000);

    // Another run of the app: the distance has grown, row 5 was never claimed.
    db->SetInt("TotalKM", 3000);
    StartMenu();
    Open();
    EXPECT_EQ(TextOf(1), "1000 / 1000") << "a claimed row shows its goal, not the distance";
    EXPECT_FALSE(Claimable(1));
    EXPECT_TRUE(Claimed(1) && Tick(1) && Background(1) && LabelShown(1));
    EXPECT_TRUE(Claimable(5)) << "complete and unclaimed: still offered";
    EXPECT_TRUE(Claimable(4));
    a->OnAchievementClaim(4);
    // Still counted from 5000: the second menu start on the same profile has not paid the starting
    // coins again.
    EXPECT_EQ(Coins(), 5000 + 12000);
    EXPECT_EQ(db->GetInt("IsAch5Completed"), 1);
    // Row 4 is complete too, at 3000 of 2000, but claiming row 5 must not set its flag.
    EXPECT_EQ(db->GetInt("IsAch4Completed"), 0);
}
