/*
 * Exercises the mode cards and the level panel: which modes open, which level is preselected,
 * which locks and icons show, and which radio plays. The fixture wires the menu to both panels by
 * hand and runs one frame, which writes the first-start profile and selects City. Tests then
 * change progress or mode flags in the database, press a card or tab, and read back the static
 * selection and the active markers. Mode numbers run through it all: 1 City, 2 Jungle, 3 Snow, 4
 * Dessert, 5 Offroad, 6 Drift.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Core.h"
#include "engine/ui/Text.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MainMenuHandler.h"
#include "game/frontend/ModeSelection.h"

using namespace haulage;

namespace {

using M = MainMenuHandler;

// Creates a row of numbered objects, all switched off, so that any marker found active later was
// switched on by the code under test. Without a parent they stand at the top of the scene.
std::vector<Ref<GameObject>> Markers(const std::string& name, int count, Transform* parent = nullptr) {
    std::vector<Ref<GameObject>> out;
    for (int i = 0; i < count; ++i) {
        GameObject* o = GameObject::Create(name + std::to_string(i), parent);
        o->SetActive(false);
        out.emplace_back(o);
    }
    return out;
}

// The mode and level panels as the menu holds them: each level card's second child is the
// lock marker of that level (none for the first level, which is always open).
class ModeAndLevelPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        M::ResetPlaySelection();
        ProfileStore::Use(db.get());
        engine.BuildScene([this] {
            menu = GameObject::Create("MainMenuHandler")->AddComponent<MainMenuHandler>();
            menu->modePannel = GameObject::Create("modePannel");
            modes = menu->modePannel->AddComponent<ModeSelection>();
            modes->snowModeLock = GameObject::Create("snowModeLock", &menu->modePannel->transform());
            modes->dessertModeLock = GameObject::Create("dessertModeLock", &menu->modePannel->transform());
            modes->modeLockPannelNotify = GameObject::Create("modeLockPannelNotify", &menu->modePannel->transform());
            modes->modeLockPannelNotify->SetActive(false);
            menu->modeSelectionScript = modes;

            menu->levelPannel = GameObject::Create("levelPannel");
            levels = menu->levelPannel->AddComponent<LevelSelection>();
            Transform* panel = &menu->levelPannel->transform();
            for (int i = 0; i < 10; ++i) {
                GameObject* card = GameObject::Create("all_LevelBtns" + std::to_string(i), panel);
                GameObject::Create("LevelBtnPress" + std::to_string(i), &card->transform());
                // Every card gets a lock as its second child, but the first card's lock stays out
                // of the menu's list. The list therefore has nine entries, and entry k covers
                // level index k + 1.
                GameObject* lock = GameObject::Create(i == 0 ? "LevelLock" : "allLevelsLock" + std::to_string(i - 1),
                                                      &card->transform());
                lock->SetActive(false);
                if (i > 0) menu->allLevelsLock.emplace_back(lock);
                levels->all_LevelBtns.emplace_back(card);
            }
            levels->all_HoverParent = Markers("all_HoverParent", 10, panel);
            levels->modeBigIcons = Markers("modeBigIcons", 5, panel);
            menu->allAvailable_Img = Markers("allAvailable_Img", 10, panel);
            menu->selectedMode_RedIcon = Markers("selectedMode_RedIcon", 4, panel);
            // Both scripts refer to the same four icons, so a change made through one is seen
            // through the other.
            levels->allModes_RedIcon = menu->selectedMode_RedIcon;
            levels->modeScroll = GameObject::Create("modeScroll", panel);
            levels->countryScroll = GameObject::Create("countryScroll", panel);
            levels->countryScroll->SetActive(false);
            levels->allCountry_RedIcon = Markers("allCountry_RedIcon", 4, panel);
            menu->hover_Countries = Markers("hover_Countries", 4, panel);
            menu->bgmMusic = GameObject::Create("bgmMusic")->AddComponent<AudioSource>();
            // Keeps the source silent until the radio code starts it, which gives the later
            // isPlaying check its meaning.
            menu->bgmMusic->playOnAwake = false;
            // Each country gets two half-second tones, at 200 and 250 Hz, so that the first
            // station is a real choice out of several.
            for (auto* list : {&menu->worldBGM, &menu->brazilBGM, &menu->indiaBGM, &menu->pakistanBGM})
                for (int k = 0; k < 2; ++k) list->push_back(ClipFactory::Tone(200.0f + 50.0f * k, 0.5f));
            // The loop goes over pointers to the menu's fields, so each assignment fills the field
            // itself.
            for (Ref<GameObject>* lock : {&menu->jungleModeLock, &menu->jungleModeLevelLock, &menu->snowModeLevelLock,
                                          &menu->dessertModeLock, &menu->dessertModeLevelLock})
                *lock = GameObject::Create("lock", panel);
            modes->modeLockPannelText = GameObject::Create("modeLockPannelText")->AddComponent<Text>();
            // The panel starts closed, so finding it open later shows that a press opened it.
            menu->levelPannel->SetActive(false);
        });
        // The first frame runs the menu's start. Database writes in the tests come after it, so
        // the defaults do not overwrite them.
        engine.Step();
    }
    void TearDown() override {
        ProfileStore::Use(nullptr);
        M::ResetPlaySelection();
    }
    // Lists the indices of the active objects in ascending order. It reads each object's own
    // switch, so a closed parent panel does not affect the result.
    static std::vector<int> Shown(const std::vector<Ref<GameObject>>& list) {
        std::vector<int> out;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    std::unique_ptr<ProfileDatabase> db = ProfileDatabase::OpenInMemory();
    Engine engine;
    Ref<MainMenuHandler> menu;
    Ref<ModeSelection> modes;
    Ref<LevelSelection> levels;
};

}  // namespace

TEST_F(ModeAndLevelPanelTest, LockedSnowAndDessertShowTheirNoticeAndChangeNothing) {
    for (auto press : {&M::SnowModeBtnPress, &M::DessertModeBtnPress}) {
        // Hidden before each press, so the second mode cannot pass on the notice left by the
        // first.
        modes->modeLockPannelNotify->SetActive(false);
        (menu.get()->*press)();
        EXPECT_TRUE(menu->modePannel->activeSelf());
        EXPECT_FALSE(menu->levelPannel->activeSelf());
        EXPECT_TRUE(modes->modeLockPannelNotify->activeSelf());
        EXPECT_EQ(M::selectedMode, 1) << "still the menu start's City";
    }
}

TEST_F(ModeAndLevelPanelTest, JungleAndDriftNeverCheckALock) {
    // Jungle is open on a first start, so its flag is cleared here to show that the card opens
    // regardless.
    db->SetInt("JungleMode", 0);
    for (auto [press, mode] : {std::pair{&M::JungleModeBtnPress, 2}, std::pair{&M::DriftModeBtnPress, 6}}) {
        // Puts both panels back as they were before the first press, so each mode has to open the
        // level panel by itself.
        menu->modePannel->SetActive(true);
        menu->levelPannel->SetActive(false);
        (menu.get()->*press)();
        EXPECT_TRUE(menu->levelPannel->activeSelf());
        EXPECT_EQ(M::selectedMode, mode);
    }
}

TEST_F(ModeAndLevelPanelTest, LevelPanelPreselectsTheNewestOpenLevelAndLocksTheRest) {
    // The stored number is also the index of the newest open level: 3 leaves indices 0 to 3 open.
    // Lock entry k covers index k + 1, so the closed indices 4 to 9 appear as entries 3 to 8.
    db->SetInt("CityLevels", 3);
    menu->CityModeBtnPress();
    EXPECT_EQ(M::selectedLevel, 3);
    EXPECT_EQ(Shown(levels->all_HoverParent), std::vector<int>{3});
    EXPECT_EQ(Shown(menu->allAvailable_Img), std::vector<int>{3});
    // Locks cover levels 5 to 10 (indices 4 to 9).
    EXPECT_EQ(Shown(menu->allLevelsLock), (std::vector<int>{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Shown(levels->modeBigIcons), std::vector<int>{0});
    EXPECT_EQ(Shown(menu->selectedMode_RedIcon), std::vector<int>{0});

    // Index 6 lies beyond the newest open level, 3, while index 1 below lies within it.
    levels->LevelBtnPress(6);
    EXPECT_EQ(M::selectedLevel, 3) << "a locked level ignores the press";
    levels->LevelBtnPress(1);
    EXPECT_EQ(M::selectedLevel, 1);
    EXPECT_EQ(Shown(levels->all_HoverParent), std::vector<int>{1});
}

TEST_F(ModeAndLevelPanelTest, TenthLevelOpenShowsNoLockAndDriftUsesItsOwnProgress) {
    // Index 9 is the tenth and last level, so nothing is left to lock.
    db->SetInt("CityLevels", 9);
    db->SetInt("DriftLevels", 2);
    menu->CityModeBtnPress();
    EXPECT_TRUE(Shown(menu->allLevelsLock).empty());
    EXPECT_EQ(Shown(menu->allAvailable_Img), std::vector<int>{9});
    menu->DriftModeBtnPress();
    // The level comes from DriftLevels, so City's 9 does not carry over when the mode changes.
    EXPECT_EQ(M::selectedLevel, 2);
    EXPECT_EQ(Shown(levels->modeBigIcons), std::vector<int>{4});
    EXPECT_TRUE(Shown(menu->selectedMode_RedIcon).empty()) << "drift has no career tab";
}

TEST_F(ModeAndLevelPanelTest, OffroadShowsNoLocksAndKeepsTheChosenLevel) {
    // With no City progress, a preselection taken from there would give level 0, so the 7 set
    // below can survive only if Offroad leaves the choice alone.
    db->SetInt("CityLevels", 0);
    M::selectedLevel = 7;
    menu->OffroadModeBtnPress(2);
    EXPECT_EQ(M::selectedMode, 5);
    EXPECT_EQ(M::selectedOffroadTexture, 2);
    EXPECT_EQ(M::selectedLevel, 7);
    EXPECT_TRUE(Shown(menu->allLevelsLock).empty());
    EXPECT_TRUE(Shown(levels->all_HoverParent).empty());
}

TEST_F(ModeAndLevelPanelTest, ModeTabsSwitchCareerModesButKeepTheModeLocks) {
    // Progress and access are stored separately: four Snow levels are recorded here while the
    // SnowMode flag is still 0, and the tab goes by the flag.
    db->SetInt("SnowLevels", 4);
    db->SetInt("JungleLevels", 2);
    menu->CityModeBtnPress();
    // The argument is the mode number, and the icon index is one less: mode 1 lights icon 0 and
    // mode 3 lights icon 2.
    levels->ModeLevelBtnPress(3);
    EXPECT_EQ(M::selectedMode, 1) << "Snow is still locked: the tab is no way round its card's lock";
    EXPECT_EQ(Shown(levels->allModes_RedIcon), std::vector<int>{0});
    levels->ModeLevelBtnPress(4);
    EXPECT_EQ(M::selectedMode, 1);
    levels->ModeLevelBtnPress(2);
    EXPECT_EQ(M::selectedMode, 2);
    EXPECT_EQ(M::selectedLevel, 2);
    EXPECT_EQ(Shown(levels->allModes_RedIcon), std::vector<int>{1});

    // The same tab works once the flag is set. Snow's progress of 4 leaves indices 5 to 9 closed,
    // which are lock entries 4 to 8.
    db->SetInt("SnowMode", 1);
    levels->ModeLevelBtnPress(3);
    EXPECT_EQ(M::selectedMode, 3);
    EXPECT_EQ(M::selectedLevel, 4);
    EXPECT_EQ(Shown(levels->allModes_RedIcon), std::vector<int>{2});
    EXPECT_EQ(Shown(menu->allLevelsLock), (std::vector<int>{4, 5, 6, 7, 8}));
    // 6 is Drift's mode number, which its card accepts but the tabs ignore.
    levels->ModeLevelBtnPress(6);
    EXPECT_EQ(M::selectedMode, 3) << "only the four career tabs exist";
}

TEST_F(ModeAndLevelPanelTest, FirstStartEveryModeOpensOnLevelOneWithTheRestLocked) {
    // Snow and Dessert would otherwise stop at their lock notice. Only the access flags change, so
    // progress stays 0 in all five modes.
    db->SetInt("SnowMode", 1);
    db->SetInt("DessertMode", 1);
    for (auto press : {&M::CityModeBtnPress, &M::JungleModeBtnPress, &M::SnowModeBtnPress, &M::DessertModeBtnPress,
                       &M::DriftModeBtnPress}) {
        menu->modePannel->SetActive(true);
        (menu.get()->*press)();
        EXPECT_EQ(M::selectedLevel, 0);
        EXPECT_EQ(Shown(levels->all_HoverParent), std::vector<int>{0});
        EXPECT_EQ(Shown(menu->allAvailable_Img), std::vector<int>{0});
        EXPECT_EQ(Shown(menu->allLevelsLock).size(), 9u) << "levels 2 to 10";
    }
}

TEST_F(ModeAndLevelPanelTest, CityShowsTheCountryStripAndPlaysTheChosenRadio) {
    // After the menu's creation the country is Pakistan.
    ASSERT_EQ(M::selectedCountry, 3);
    menu->CityModeBtnPress();
    // Swaps the strips to suit the current mode: countries for City, mode tabs for the others. The
    // test calls it after each card press.
    levels->CheckCountryOrModeSide();
    EXPECT_TRUE(levels->countryScroll->activeSelf());
    EXPECT_FALSE(levels->modeScroll->activeSelf());
    EXPECT_EQ(Shown(levels->allCountry_RedIcon), std::vector<int>{3});
    EXPECT_EQ(Shown(menu->hover_Countries), std::vector<int>{3});
    // Country 3 belongs to the Pakistan list. Clips are compared as pointers, so the check asks
    // for the very same clip and not just one that sounds alike.
    EXPECT_EQ(menu->radioBGM, menu->pakistanBGM.front());
    EXPECT_EQ(menu->bgmMusic->clip, menu->pakistanBGM.front());
    EXPECT_TRUE(menu->bgmMusic->isPlaying());

    // The order matches the country numbers 0 to 3.
    const std::vector<std::shared_ptr<AudioClip>>* lists[4] = {&menu->worldBGM, &menu->brazilBGM, &menu->indiaBGM,
                                                               &menu->pakistanBGM};
    // The loop ends on country 3, which is the value the out-of-range presses below must leave in
    // place.
    for (int c = 0; c < 4; ++c) {
        levels->CountryLevelBtnPress(c);
        EXPECT_EQ(M::selectedCountry, c);
        EXPECT_EQ(Shown(levels->allCountry_RedIcon), std::vector<int>{c});
        EXPECT_EQ(Shown(menu->hover_Countries), std::vector<int>{c});
        EXPECT_EQ(menu->bgmMusic->clip, lists[c]->front()) << "the country's first station";
    }
    // These are the nearest values on either side of the valid range 0 to 3.
    for (int other : {-1, 4}) {
        levels->CountryLevelBtnPress(other);
        EXPECT_EQ(M::selectedCountry, 3) << other;
        EXPECT_EQ(Shown(levels->allCountry_RedIcon), std::vector<int>{3});
    }

    // Other modes show the tabs instead.
    menu->LevelBackBtn();
    menu->JungleModeBtnPress();
    levels->CheckCountryOrModeSide();
    EXPECT_TRUE(levels->modeScroll->activeSelf());
    EXPECT_FALSE(levels->countryScroll->activeSelf());
}

TEST_F(ModeAndLevelPanelTest, ModeLockOverlaysFollowTheStoredModeFlags) {
    menu->CheckModeLockUnlockAtStart();  // first start: Jungle open, Snow and Dessert locked
    EXPECT_FALSE(menu->jungleModeLock->activeSelf());
    EXPECT_FALSE(menu->jungleModeLevelLock->activeSelf());
    EXPECT_TRUE(menu->snowModeLevelLock->activeSelf());
    EXPECT_TRUE(menu->dessertModeLock->activeSelf());
    EXPECT_TRUE(menu->dessertModeLevelLock->activeSelf());
    // All three flags are reversed, so each overlay has to change state on the second call.
    db->SetInt("DessertMode", 1);
    db->SetInt("SnowMode", 1);
    db->SetInt("JungleMode", 0);
    menu->CheckModeLockUnlockAtStart();
    EXPECT_TRUE(menu->jungleModeLock->activeSelf());
    EXPECT_TRUE(menu->jungleModeLevelLock->activeSelf());
    EXPECT_FALSE(menu->snowModeLevelLock->activeSelf());
    EXPECT_FALSE(menu->dessertModeLock->activeSelf());
    EXPECT_FALSE(menu->dessertModeLevelLock->activeSelf());
}

TEST_F(ModeAndLevelPanelTest, TheSnowNoticeNamesTheModeThatOpensIt) {
    // The modes open in a chain: Jungle progress opens Snow, and Snow progress opens Dessert.
    menu->SnowModeBtnPress();
    EXPECT_EQ(modes->modeLockPannelText->text, "Play 5 Levels of Jungle Mode to Unlock");
    menu->DessertModeBtnPress();
    EXPECT_EQ(modes->modeLockPannelText->text, "Play 5 Levels of Snow Mode to Unlock");
}

TEST_F(ModeAndLevelPanelTest, FiveJungleLevelsOpenSnowForGood) {
    // Five is exactly the number the notice asks for.
    db->SetInt("JungleLevels", 5);
    modes->ModesLockingUnlocking();
    // The unlock is written to the profile as a flag, which is what the Snow card checks further
    // down.
    EXPECT_EQ(db->GetInt("SnowMode"), 1);
    EXPECT_FALSE(modes->snowModeLock->activeSelf());
    // Dessert depends on Snow's levels, which are still at 0.
    EXPECT_TRUE(modes->dessertModeLock->activeSelf());
    menu->SnowModeBtnPress();
    EXPECT_TRUE(menu->levelPannel->activeSelf());
    EXPECT_EQ(M::selectedMode, 3);
}

TEST_F(ModeAndLevelPanelTest, ParkingCardLoadsTheNextCourseOnceTheSceneExists) {
    // Scene registrations are static, so any left over from elsewhere must go before the case
    // without a parking scene can be tried.
    SceneManager::ClearRegistry();
    menu->ParkingModeBtnPress();
    engine.Step();
    EXPECT_TRUE(modes->modeLockPannelNotify->activeSelf()) << "no parking scene yet: a notice";
    // The reference still points to a live menu, so the menu scene was not replaced.
    EXPECT_TRUE(menu) << "and no load";

    // Once a scene is registered at build index 4, the same press loads it during the next Step.
    SceneManager::Register(4, "ParkingTest", [](SceneLoader&) { GameObject::Create("Course"); });
    db->SetInt("ParkingLevels", 3);
    // Neither the starting truck 0 nor the parking progress of 3, so the last check can tell a
    // kept choice from one that was reset or overwritten.
    M::selectedGameplayTruck = 2;
    menu->ParkingModeBtnPress();
    engine.Step();
    // The load replaces the menu scene, so from here on the checks use only static state.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 4);
    EXPECT_EQ(M::selectedLevel, 3);
    EXPECT_EQ(M::selectedGameplayTruck, 2) << "the garage's truck drives";
    // TearDown does not clear the registry, so the test removes its own scene.
    SceneManager::ClearRegistry();
}
