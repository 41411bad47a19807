// The garage's performance bars and the upgrade panel: levels, prices, the maximum
// markers, the rule that the panel works on truck 0, and the bars' smoothing.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuHandler.h"

#include <array>
#include <string>

using namespace haulage;

namespace {

using M = MainMenuHandler;

// One part's row of the panel and its stored key, seen from a test.
struct Part {
    const char* key;  // of truck 0
    // Pointers to members let the same checks run for all four parts without naming the fields of
    // each.
    void (M::*upgrade)();
    Ref<Image> M::*slider;
    Ref<Text> M::*level;
    Ref<Text> M::*price;
    Ref<Button> M::*button;
    Ref<GameObject> M::*max;
    // The garage's performance bar, which moves gradually towards the value in target. It is
    // separate from slider, the panel's own filler, which shows a new level at once.
    Ref<Image> M::*bar;
    float M::*target;
};
// The order matters: the tests index their expected levels and prices, and the handler's
// allUpgradingClips, by position in this table.
const std::array<Part, 4> kParts{{
    {"EngineLvl0", &M::EngineUpgrade, &M::engineSliderFiller, &M::engineLvlText, &M::enginePrice, &M::engineBtn,
     &M::engineMaxLvl, &M::engineSpecFiller, &M::engineFinalValue},
    {"SuspensionLvl0", &M::SuspensionUpgrade, &M::suspensionSliderFiller, &M::suspensionLvlText, &M::suspensionPrice,
     &M::suspensionBtn, &M::suspensionMaxLvl, &M::suspensionSpecFiller, &M::suspensionFinalValue},
    {"BrakeLvl0", &M::BrakeUpgrade, &M::brakeSliderFiller, &M::brakeLvlText, &M::brakePrice, &M::brakeBtn,
     &M::brakeMaxLvl, &M::brakeSpecFiller, &M::brakeFinalValue},
    {"HandlingLvl0", &M::HandlingUpgrade, &M::handlingSliderFiller, &M::handlingLvlText, &M::handlingPrice,
     &M::handlingBtn, &M::handlingMaxLvl, &M::handlingSpecFiller, &M::handlingFinalValue},
}};

class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        M::ResetPlaySelection();
        // The store must be in place before the scene's first step, which writes the starting
        // levels into it.
        ProfileStore::Use(db.get());
        engine.BuildScene([this] {
            menu = GameObject::Create("MainMenuHandler")->AddComponent<MainMenuHandler>();
            menu->allCoinsText.emplace_back(GameObject::Create("allCoinsText0")->AddComponent<Text>());
            menu->upgradePannel = GameObject::Create("upgradePannel");
            menu->upgradePannel->SetActive(false);
            for (int i = 0; i < 5; ++i) {
                GameObject* truck = GameObject::Create("allPlayerTruck" + std::to_string(i));
                truck->SetActive(i == 0);
                menu->allTrucks.emplace_back(truck);
            }
            for (const Part& p : kParts) {
                (menu.get()->*p.slider) = GameObject::Create("slider")->AddComponent<Image>();
                (menu.get()->*p.level) = GameObject::Create("level")->AddComponent<Text>();
                (menu.get()->*p.price) = GameObject::Create("price")->AddComponent<Text>();
                (menu.get()->*p.button) = GameObject::Create("button")->AddComponent<Button>();
                GameObject* max = GameObject::Create("max");
                max->SetActive(false);
                (menu.get()->*p.max) = max;
                Image* bar = GameObject::Create("bar")->AddComponent<Image>();
                // Starting from empty gives the smoothing test a known first value.
                bar->fillAmount = 0.0f;
                (menu.get()->*p.bar) = bar;
            }
            menu->upgradeUpLvlSound = GameObject::Create("upgradeUpLvlSound")->AddComponent<AudioSource>();
            menu->upgradeUpLvlSound->playOnAwake = false;
            // Four separate clips, so comparing the clip on the source tells which part's upgrade
            // played it.
            for (float hz : {400.0f, 500.0f, 600.0f, 700.0f})
                menu->allUpgradingClips.push_back(ClipFactory::Tone(hz, 0.2f));
        });
        engine.Step();  // first start written
    }
    void TearDown() override {
        ProfileStore::Use(nullptr);
        M::ResetPlaySelection();
    }
    M& m() { return *menu; }
    // Changes only which truck object is active. Tests call ArrowPressCall() afterwards to make
    // the handler take up that truck's values.
    void ShowTruck(int index) {
        for (int i = 0; i < 5; ++i) menu->allTrucks[i]->SetActive(i == index);
    }
    std::unique_ptr<ProfileDatabase> db = ProfileDatabase::OpenInMemory();
    Engine engine;
    Ref<MainMenuHandler> menu;
};

}  // namespace

TEST_F(UpgradeTest, FirstStartPanelShowsTruckZerosLevelsAndPrices) {
    m().UpgradeBtnPress();
    EXPECT_TRUE(m().upgradePannel->activeSelf());
    // A level n fills n/5 of the bar and its next step costs n x 500. Suspension starts at 2,
    // hence 0.4 and "1000", while the others show 0.2 and "500".
    const int levels[4] = {1, 2, 1, 1};
    const char* prices[4] = {"500", "1000", "500", "500"};
    for (int i = 0; i < 4; ++i) {
        const Part& p = kParts[i];
        SCOPED_TRACE(p.key);
        EXPECT_EQ((m().*p.level)->text, "LEVEL " + std::to_string(levels[i]) + "/5");
        EXPECT_FLOAT_EQ((m().*p.slider)->fillAmount, levels[i] / 5.0f);
        EXPECT_FLOAT_EQ(m().*p.target, levels[i] / 5.0f);
        EXPECT_EQ((m().*p.price)->text, prices[i]);
        EXPECT_TRUE((m().*p.button)->interactable);
        EXPECT_FALSE((m().*p.max)->activeSelf());
    }
}

TEST_F(UpgradeTest, EachPartRisesOneLevelForItsLevelTimesFiveHundred) {
    // More than enough: the four upgrades below cost 500 + 1000 + 500 + 500 = 2500.
    db->SetInt("Coins", 100000);
    int coins = 100000;
    for (int i = 0; i < 4; ++i) {
        const Part& p = kParts[i];
        SCOPED_TRACE(p.key);
        m().UpgradeBtnPress();
        // Read before the press, because the price depends on the level being left. For
        // suspension, level 2 costs 1000, and the panel then shows level 3, a fill of 0.6 and a
        // next price of 1500.
        const int before = db->GetInt(p.key);
        (m().*p.upgrade)();
        coins -= before * 500;
        EXPECT_EQ(db->GetInt("Coins"), coins);
        EXPECT_EQ(m().allCoinsText[0]->text, std::to_string(coins));
        EXPECT_EQ(db->GetInt(p.key), before + 1);
        EXPECT_EQ((m().*p.level)->text, "LEVEL " + std::to_string(before + 1) + "/5");
        EXPECT_FLOAT_EQ((m().*p.slider)->fillAmount, (before + 1) / 5.0f);
        EXPECT_FLOAT_EQ(m().*p.target, (before + 1) / 5.0f);
        EXPECT_EQ((m().*p.price)->text, std::to_string((before + 1) * 500));
        EXPECT_EQ(m().upgradeUpLvlSound->clip, m().allUpgradingClips[i]) << "each part has its own clip";
        EXPECT_TRUE(m().upgradeUpLvlSound->isPlaying());
    }
    // The other parts' keys were untouched by each press.
    EXPECT_EQ(db->GetInt("EngineLvl0"), 2);
    EXPECT_EQ(db->GetInt("SuspensionLvl0"), 3);
}

TEST_F(UpgradeTest, ThePanelWorksOnTruckZeroWhicheverTruckIsOnShow) {
    db->SetInt("Coins", 5000);
    ShowTruck(4);
    m().ArrowPressCall();  // truck 4: 2, 2, 1, 2
    EXPECT_FLOAT_EQ(m().engineFinalValue, 0.4f);
    EXPECT_FLOAT_EQ(m().brakeFinalValue, 0.2f);
    // Opening the panel sets the selected index to 0, so the levels shown and bought from here on
    // are truck 0's although truck 4 is the active object.
    m().UpgradeBtnPress();
    EXPECT_EQ(m().selectedTruckIndex, 0);
    EXPECT_EQ(m().engineLvlText->text, "LEVEL 1/5") << "truck 0's engine, not truck 4's";
    m().EngineUpgrade();
    EXPECT_EQ(db->GetInt("EngineLvl0"), 2);
    EXPECT_EQ(db->GetInt("EngineLvl4"), 2) << "truck 4 keeps its level";
    EXPECT_EQ(db->GetInt("Coins"), 4500);
    m().UpgradeBtnBack();
    EXPECT_FALSE(m().upgradePannel->activeSelf());
    EXPECT_TRUE(m().canSmoothLerp);
    // Truck 0's values: engine 2, suspension 2, brake 1, handling 1.
    const float expected[4] = {0.4f, 0.4f, 0.2f, 0.2f};
    // Closing the panel turned smoothing on again. The bars close in at a rate of 2 a second, so
    // after five seconds only about e^-10 of the distance is left, well inside the tolerance.
    engine.RunFor(5.0f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR((m().*kParts[i].bar)->fillAmount, expected[i], 1e-3f) << kParts[i].key;
}

TEST_F(UpgradeTest, TooFewCoinsChangeNothingAndOnlyLeaveALogLine) {
    // One coin short of the 1000 that suspension level 2 costs, to test the edge of the price
    // check.
    db->SetInt("Coins", 999);
    m().UpgradeBtnPress();
    // The capture has to exist before the call whose log line it is meant to hold.
    LogCapture log;
    m().SuspensionUpgrade();  // level 2 costs 1000
    EXPECT_EQ(db->GetInt("Coins"), 999);
    EXPECT_EQ(db->GetInt("SuspensionLvl0"), 2);
    EXPECT_EQ(m().suspensionLvlText->text, "LEVEL 2/5");
    EXPECT_EQ(m().suspensionPrice->text, "1000");
    EXPECT_FALSE(m().upgradeUpLvlSound->isPlaying());
    EXPECT_TRUE(log.Contains("You Don't have Enough Coins"));
    // DeductCoinsUpgradePannel returns 0 and takes nothing when the coins fall short, and returns
    // 1 after paying. Having exactly the price is enough, so 999 out of 999 succeeds and leaves 0.
    EXPECT_EQ(m().DeductCoinsUpgradePannel(1000), 0);
    EXPECT_EQ(m().DeductCoinsUpgradePannel(999), 1);
    EXPECT_EQ(db->GetInt("Coins"), 0);
}

TEST_F(UpgradeTest, BuyingTheFifthLevelLeavesTheButtonOnUntilTheNextPressShowsTheMarker) {
    db->SetInt("Coins", 2500);
    // The step from 4 to 5 costs 4 x 500 = 2000, which leaves 500 of the 2500 coins.
    db->SetInt("BrakeLvl0", 4);
    m().UpgradeBtnPress();
    m().BrakeUpgrade();
    EXPECT_EQ(db->GetInt("BrakeLvl0"), 5);
    EXPECT_EQ(db->GetInt("Coins"), 500);
    // The purchase refreshes the level and price but not the button or the marker, so the price
    // reads 5 x 500 = 2500 although no sixth level exists. The next press finds level 5 and shows
    // the marker instead of buying.
    EXPECT_TRUE(m().brakeBtn->interactable);
    EXPECT_FALSE(m().brakeMaxLvl->activeSelf());
    EXPECT_EQ(m().brakePrice->text, "2500");
    m().BrakeUpgrade();
    EXPECT_TRUE(m().brakeMaxLvl->activeSelf());
    EXPECT_EQ(db->GetInt("BrakeLvl0"), 5);
    EXPECT_EQ(db->GetInt("Coins"), 500) << "nothing charged at the top";
    EXPECT_FLOAT_EQ(m().brakeFinalValue, 1.0f);
    // Opened again, the panel disables the finished part only.
    m().UpgradeBtnBack();
    m().UpgradeBtnPress();
    EXPECT_FALSE(m().brakeBtn->interactable);
    EXPECT_TRUE(m().brakeMaxLvl->activeSelf());
    EXPECT_TRUE(m().engineBtn->interactable);
    EXPECT_FALSE(m().engineMaxLvl->activeSelf());
}

TEST_F(UpgradeTest, AMissingLevelKeyIsRaisedForNothing) {
    db->SetInt("Coins", 0);
    // Overwrites the level written at first start. The price is 0 x 500 = 0, so even an empty
    // purse can pay for the step to level 1.
    db->SetInt("HandlingLvl0", 0);
    m().UpgradeBtnPress();
    EXPECT_EQ(m().handlingPrice->text, "0");
    m().HandlingUpgrade();
    EXPECT_EQ(db->GetInt("HandlingLvl0"), 1);
    EXPECT_EQ(db->GetInt("Coins"), 0);
}

TEST_F(UpgradeTest, BarsMoveOnlyWhileSmoothingIsOnAndApproachWithoutSnapping) {
    ShowTruck(4);
    m().ArrowPressCall();
    // The targets are already set by ArrowPressCall(), so a bar that stays at 0 for a second
    // proves the flag holds it, not a missing target.
    m().CheckSmoothLerpToFalse();
    engine.RunFor(1.0f);
    EXPECT_FLOAT_EQ(m().engineSpecFiller->fillAmount, 0.0f) << "smoothing off: the bars hold still";

    m().canSmoothLerp = true;
    // With dt = 0.1 a bar covers 0.2 of the remaining distance. The engine bar heads for 0.4 and
    // goes from 0 to 0.08, then to 0.08 + 0.32 x 0.2 = 0.144. Its steps shrink as it nears the
    // target.
    engine.Step(0.1f);
    // One frame moves a bar by 2 x dt of the way to its target.
    EXPECT_NEAR(m().engineSpecFiller->fillAmount, 0.4f * 0.2f, 1e-4f);
    engine.Step(0.1f);
    EXPECT_NEAR(m().engineSpecFiller->fillAmount, 0.08f + (0.4f - 0.08f) * 0.2f, 1e-4f);
    EXPECT_LT(m().engineSpecFiller->fillAmount, 0.4f);

    // Opening the panel also changes the engine target to truck 0's 0.2. The bar stands at 0.144,
    // so it would visibly move during the next half second if smoothing were still on.
    m().UpgradeBtnPress();
    EXPECT_FALSE(m().canSmoothLerp) << "the panel stops the bars while it is open";
    const float held = m().engineSpecFiller->fillAmount;
    engine.RunFor(0.5f);
    EXPECT_FLOAT_EQ(m().engineSpecFiller->fillAmount, held);
}
