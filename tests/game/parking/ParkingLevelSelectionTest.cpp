// The menu's parking card leads to the list of courses and trucks; a pressed course starts.
#include "tests/game/parking/ParkingSceneFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/ScreenNotice.h"
#include "game/parking/ParkingLevelSelection.h"
#include "scenes/parking/ParkingCourseLoader.h"

#include <cstdlib>
#include <filesystem>

using namespace haulage;
using namespace haulage::test;

namespace {

// Starts from a saved profile, opens the course list through the menu and taps buttons by name.
// Profile values must be written before OpenFromMenu, since the list shows locks and owned trucks
// from them. Button, course and truck numbers count from 0, while events, messages and file names
// count courses from 1.
class ParkingLevelSelectionTest : public ParkingSceneTest {
protected:
    // The menu, then its parking card, as a player gets there.
    ParkingLevelSelection& OpenFromMenu() {
        engine.LoadSceneNow(1);
        engine.Step();
        MainMenuHandler::instance->ParkingModeBtnPress();
        // Frames have to pass between the press and the lookup, because the list exists only once
        // its scene has replaced the menu.
        engine.Step();
        engine.Step();
        ParkingLevelSelection* list = Scene::FindObjectOfType<ParkingLevelSelection>();
        EXPECT_NE(list, nullptr);
        return *list;
    }
    // Returns the indices of courses that are open by both signs, a button that can be pressed and
    // a hidden lock. A course where the two disagree is left out, so the comparison with the
    // expected list fails.
    static std::vector<int> Open(const ParkingLevelSelection& list) {
        std::vector<int> out;
        for (std::size_t i = 0; i < list.all_LevelBtns.size(); ++i)
            if (list.all_LevelBtns[i]->interactable && !list.allLevelsLock[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
};

TEST_F(ParkingLevelSelectionTest, TheCardOpensTheListWithCoursesUpToOnePastTheWins) {
    ProfileStore::SetInt("IsGameStartedFirstTime", 1);  // a profile that has been played
    ProfileStore::SetInt("ParkingLevels", 3);
    ParkingLevelSelection& list = OpenFromMenu();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 4);
    EXPECT_EQ(ParkingManager::instance.get(), nullptr) << "no course runs under the list";
    // Three wins open courses 0 to 2 and the next one, 3.
    EXPECT_EQ(Open(list), (std::vector<int>{0, 1, 2, 3}));
    Tap("LevelBtnPress5");  // locked
    EXPECT_EQ(Scene::FindObjectOfType<ParkingLevelSelection>(), &list);
    Tap("LevelBtnPress2");
    engine.Step();
    // The list and the course share build index 4, so the index alone cannot show that a course
    // started; the ParkingManager instance does.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 4);
    ASSERT_NE(ParkingManager::instance.get(), nullptr);
    EXPECT_EQ(M::selectedLevel, 2);
    EXPECT_TRUE(Manager().allParkingLevels[2]->activeSelf());
    EXPECT_EQ(Sent("progression").back(), "Parking Mode Level3Started");
}

TEST_F(ParkingLevelSelectionTest, AnyOwnedTruckCanDrive) {
    ProfileStore::SetInt("IsGameStartedFirstTime", 1);
    // Truck 2 is unlocked and truck 1 is not, so ownership need not be contiguous. Truck 0 is
    // selected without a key being set for it.
    ProfileStore::SetInt("UnlockTruck2", 1);
    ParkingLevelSelection& list = OpenFromMenu();
    EXPECT_TRUE(list.allTrucksSelected[0]->activeSelf());
    EXPECT_FALSE(list.all_TruckBtns[1]->interactable);
    EXPECT_TRUE(list.allTrucksLock[1]->activeSelf());
    Tap("TruckBtnPress1");  // not owned
    EXPECT_EQ(M::selectedGameplayTruck, 0);
    Tap("TruckBtnPress2");
    EXPECT_EQ(M::selectedGameplayTruck, 2);
    EXPECT_TRUE(list.allTrucksSelected[2]->activeSelf());
    EXPECT_FALSE(list.allTrucksSelected[0]->activeSelf());
    Tap("LevelBtnPress0");
    engine.Step();
    ASSERT_NE(ParkingManager::instance.get(), nullptr);
    EXPECT_TRUE(Manager().allTruckPlayers[2]->activeSelf());
    EXPECT_FALSE(Manager().allTruckPlayers[0]->activeSelf());
}

TEST_F(ParkingLevelSelectionTest, AllTenOpenOnceAllAreWonAndHomeLeadsBack) {
    ProfileStore::SetInt("IsGameStartedFirstTime", 1);
    ProfileStore::SetInt("ParkingLevels", 10);
    ParkingLevelSelection& list = OpenFromMenu();
    // Ten wins would open index 10 by the one-past rule, but the courses end at 9. IsOpen takes
    // the course first and the wins second: with 9 wins course 9 is open, with 0 wins course 1 is
    // not.
    EXPECT_EQ(Open(list).size(), 10u);
    EXPECT_TRUE(ParkingLevelSelection::IsOpen(9, 9));
    EXPECT_FALSE(ParkingLevelSelection::IsOpen(10, 10)) << "there is no eleventh course";
    EXPECT_FALSE(ParkingLevelSelection::IsOpen(1, 0));
    Tap("BackBtnPress");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

}  // namespace

// A course whose file cannot be played costs that course alone: the list says why and stays,
// and its scene, reached another way (a result screen's next button), goes back to the menu
// saying why instead of an empty course.
TEST_F(ParkingLevelSelectionTest, ACourseThatCannotBePlayedIsToldAndNeverAnEmptyCourse) {
    const auto assets = dir / "assets";
    std::filesystem::create_directories(assets / "levels" / "parking");
    // The course files are copied while HAULAGE_ASSETS still has its old value. Only course 2 is
    // then overwritten, so the other courses remain playable from the new folder.
    for (const auto& e : std::filesystem::directory_iterator(ParkingCourseLoader::Directory()))
        std::filesystem::copy_file(e.path(), assets / "levels" / "parking" / e.path().filename());
    // 1e39 is a well-formed JSON number but lies above the largest float, about 3.4e38, so the
    // file parses and the bay position is still refused.
    WriteText(assets / "levels" / "parking" / "course02.json", R"({"course": 2, "bay": {"at": [1e39, 0]}})");
    ::setenv("HAULAGE_ASSETS", assets.c_str(), 1);
    ProfileStore::SetInt("IsGameStartedFirstTime", 1);
    // Three wins unlock buttons 1 and 2 alike, so the refusal of course 1 comes from its file and
    // not from a lock.
    ProfileStore::SetInt("ParkingLevels", 3);
    ParkingLevelSelection& list = OpenFromMenu();
    Tap("LevelBtnPress1");
    engine.Step();
    EXPECT_EQ(Scene::FindObjectOfType<ParkingLevelSelection>(), &list) << "the list stays";
    EXPECT_NE(ScreenNotice::Current().find("Parking course 2 cannot be played: course02.json: bay.at"), std::string::npos)
        << ScreenNotice::Current();
    Tap("LevelBtnPress2");
    engine.Step();
    ASSERT_NE(ParkingManager::instance.get(), nullptr) << "the next course plays";

    // Selecting the course by hand and building its scene directly goes around the list's own
    // check, so the scene itself has to notice the bad file and return to the menu.
    M::selectedLevel = 1;
    engine.BuildScene([] { ParkingSceneBuilder::BuildCourseScene(); }, ParkingSceneBuilder::sceneName,
                      ParkingSceneBuilder::buildIndex);
    engine.Step();
    engine.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1) << "back to the menu";
    EXPECT_NE(ScreenNotice::Current().find("Parking course 2 cannot be played"), std::string::npos);
    ::unsetenv("HAULAGE_ASSETS");
}
