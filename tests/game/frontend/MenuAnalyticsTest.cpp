/*
 * Checks which analytics events the menu sends at its start, along the chain of panels, for each
 * mode card and for each chosen level. The menu's button handlers are called directly, the event
 * log collects what they send, and Sent flattens it into strings that can be compared in order.
 * Most steps report twice, as a progression event with a readable name and as a named event with
 * underscores. Tests clear the log before the presses they want to look at.
 */
#include "support/ServicesFixture.h"

#include "game/frontend/MainMenuHandler.h"
#include "packages/analytics/EventLog.h"

#include <string>
#include <vector>

using namespace haulage;

namespace {

using M = MainMenuHandler;

// "kind status name" of every event sent since the last clear.
std::vector<std::string> Sent() {
    // An empty field still leaves its space: a named event has no status and reads "named  X" with
    // two spaces, and the session event has no name and ends in a space.
    std::vector<std::string> out;
    for (const auto& e : EventLog::Events()) out.push_back(e.kind + " " + e.status + " " + e.name);
    return out;
}

class MenuAnalyticsTest : public test::ServicesTest {
protected:
    MenuAnalyticsTest() {
        M::ResetPlaySelection();
        // The scene is only built here. Each test runs the first Step itself, so the start events
        // arrive inside the test.
        engine.BuildScene(
            [this] {
                menu = GameObject::Create("MainMenuHandler")->AddComponent<MainMenuHandler>();
                for (auto* field : {&menu->mainMenuPannel, &menu->garagePannel, &menu->modePannel, &menu->levelPannel,
                                    &menu->loadingPannel}) {
                    *field = GameObject::Create("panel");
                    (*field)->SetActive(false);
                }
                menu->mainMenuPannel->SetActive(true);
            },
            "Menu", 1);
    }
    ~MenuAnalyticsTest() override { M::ResetPlaySelection(); }
    Ref<MainMenuHandler> menu;
};

}  // namespace

TEST_F(MenuAnalyticsTest, MenuStartAndTheChainSendEachEventInBothForms) {
    engine.Step();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"session start ", "progression start Main Menu Started",
                                                "named  Main_Menu_Started"}));
    // Drops the start events, so the next comparison holds only those of the two presses.
    EventLog::ClearEvents();
    menu->MainMenuNextBtn();
    menu->GarageNextBtn();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"progression start Car Selection", "named  Car_Selection",
                                                "progression start Mode Selection", "named  Mode_Selection"}));
}

TEST_F(MenuAnalyticsTest, ModeCardsNameTheirModeAndOffroadNamesItsTerrain) {
    engine.Step();
    // Opens the two locked modes. This has to follow the Step, because the first start stores 0
    // for both.
    ProfileStore::SetInt("SnowMode", 1);
    ProfileStore::SetInt("DessertMode", 1);
    struct Case {
        // A null pointer here means that OffroadModeBtnPress is called with the terrain instead.
        void (MainMenuHandler::*press)();
        int offroad;  // > 0: the Offroad card with this terrain
        const char* mode;  // nullptr: no event
    };
    const Case cases[] = {
        {&M::CityModeBtnPress, 0, "City"},     {&M::JungleModeBtnPress, 0, "Jungle"},
        {&M::SnowModeBtnPress, 0, "Snow"},     {&M::DessertModeBtnPress, 0, "Dessert"},
        {&M::DriftModeBtnPress, 0, "Drift"},   {&M::ModeNextBtn, 0, "City"},
        {nullptr, 1, "Jungle"},                {nullptr, 2, "Snow"},
        {nullptr, 3, nullptr},
    };
    for (const Case& c : cases) {
        EventLog::ClearEvents();
        if (c.press) (menu.get()->*c.press)();
        else menu->OffroadModeBtnPress(c.offroad);
        std::vector<std::string> expected;
        if (c.mode)
            expected = {std::string("progression start ") + c.mode + " Mode Selected",
                        std::string("named  ") + c.mode + "_Mode_Selected"};
        EXPECT_EQ(Sent(), expected) << (c.mode ? c.mode : "offroad 3");
        EXPECT_TRUE(menu->levelPannel->activeSelf());
        EXPECT_FALSE(menu->modePannel->activeSelf());
    }
}

TEST_F(MenuAnalyticsTest, LevelChosenEventsFollowTheModeAndTerrain) {
    engine.Step();
    struct Case {
        // Levels count from 0 while the event names count from 1, so level 2 is reported as
        // ModeLevel3.
        int mode, offroad, level;
        std::vector<std::string> expected;
    };
    // The terrain matters only in mode 5, where 1, 2 and 3 report Jungle, Snow and Dessert. Modes
    // 2, 3 and 4 send nothing.
    const Case cases[] = {
        {1, 1, 2, {"progression start City ModeLevel3", "named  City_Mode_Level_3_Selected"}},
        {6, 1, 9, {"progression start Drift ModeLevel10", "named  Drift_Mode_Level_10_Selected"}},
        {5, 1, 0, {"progression start Jungle ModeLevel1", "named  Jungle_Mode_Level_1_Selected"}},
        {5, 2, 4, {"progression start Snow ModeLevel5", "named  Snow_Mode_Level_5_Selected"}},
        {5, 3, 1, {"progression start Dessert ModeLevel2", "named  Dessert_Mode_Level_2_Selected"}},
        {2, 1, 3, {}},
        {3, 1, 3, {}},
        {4, 1, 3, {}},
    };
    for (const Case& c : cases) {
        // Hidden again for each case, so that every press has to open the loading panel itself.
        menu->loadingPannel->SetActive(false);
        EventLog::ClearEvents();
        M::selectedMode = c.mode;
        M::selectedOffroadTexture = c.offroad;
        M::selectedLevel = c.level;
        menu->LevelNextBtn();
        EXPECT_EQ(Sent(), c.expected) << "mode " << c.mode << " terrain " << c.offroad;
        EXPECT_TRUE(menu->loadingPannel->activeSelf()) << "the level loads in every case";
    }
}
