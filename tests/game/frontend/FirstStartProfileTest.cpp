/*
 * Checks what the menu's first start writes into an empty profile and that later starts leave the
 * stored values alone. Each test prepares an in-memory database, runs StartMenu and compares the
 * result with a handwritten table or an earlier dump. The IsGameStartedFirstTime key decides the
 * outcome: without it the whole set of defaults is written, with it nothing is. Database changes
 * made before StartMenu therefore imitate an interrupted or damaged profile, and changes made
 * after it imitate play.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "game/frontend/MainMenuHandler.h"

#include <fmt/format.h>

#include <map>
#include <string>

using namespace haulage;

namespace {

// The whole first-start profile, written out by hand: key -> "type value".
const std::map<std::string, std::string> kFirstStart = {
    {"BrakeLvl0", "int 1"},         {"BrakeLvl1", "int 1"},         {"BrakeLvl2", "int 2"},
    {"BrakeLvl3", "int 1"},         {"BrakeLvl4", "int 1"},         {"CityLevels", "int 0"},
    {"CityMode", "int 1"},          {"Coins", "int 1000"},          {"CompanyLogo", "int 0"},
    {"CompanyName", "string Company 01"},                           {"Controls", "int 0"},
    {"DessertLevels", "int 0"},     {"DessertMode", "int 0"},       {"DriftLevels", "int 0"},
    {"DriftMode", "int 1"},         {"DriverAvatar", "int 0"},      {"EngineLvl0", "int 1"},
    {"EngineLvl1", "int 2"},        {"EngineLvl2", "int 1"},        {"EngineLvl3", "int 2"},
    {"EngineLvl4", "int 2"},        {"FrontLock0", "int 1"},        {"FrontLock1", "int 0"},
    {"FrontLock2", "int 0"},        {"FrontLock3", "int 0"},        {"FrontLock4", "int 0"},
    {"HandlingLvl0", "int 1"},      {"HandlingLvl1", "int 1"},      {"HandlingLvl2", "int 2"},
    {"HandlingLvl3", "int 2"},      {"HandlingLvl4", "int 2"},      {"IsAch1Completed", "int 0"},
    {"IsAch2Completed", "int 0"},   {"IsAch3Completed", "int 0"},   {"IsAch4Completed", "int 0"},
    {"IsAch5Completed", "int 0"},   {"IsAch6Completed", "int 0"},   {"IsGameStartedFirstTime", "int 1"},
    {"JungleLevels", "int 0"},      {"JungleMode", "int 1"},        {"Music", "int 1"},
    {"OffroadLevels", "int 0"},     {"OffroadMode", "int 1"},       {"ParkingLevels", "int 0"},
    {"ParkingMode", "int 1"},       {"PlayerName", "string Player 01"},                             
    {"PropLock0", "int 1"},         {"PropLock1", "int 0"},         {"PropLock2", "int 0"},
    {"PropLock3", "int 0"},         {"PropLock4", "int 0"},         {"PropLock5", "int 0"},
    {"RimLock0", "int 1"},          {"RimLock1", "int 0"},          {"RimLock2", "int 0"},
    {"RimLock3", "int 0"},          {"RimLock4", "int 0"},          {"RimLock5", "int 0"},
    {"RimLock6", "int 0"},          {"RimLock7", "int 0"},          {"RimLock8", "int 0"},
    {"RimLock9", "int 0"},          {"SelectedFront", "int 0"},     {"SelectedProp", "int 0"},
    {"SelectedRim", "int 0"},       {"SelectedTexture", "int 0"},   {"SelectedTop", "int 0"},
    {"SnowLevels", "int 0"},        {"SnowMode", "int 0"},          {"Sound", "int 1"},
    {"SuspensionLvl0", "int 2"},    {"SuspensionLvl1", "int 1"},    {"SuspensionLvl2", "int 1"},
    {"SuspensionLvl3", "int 1"},    {"SuspensionLvl4", "int 2"},    {"TextureLock0", "int 1"},
    {"TextureLock1", "int 0"},      {"TextureLock2", "int 0"},      {"TextureLock3", "int 0"},
    {"TextureLock4", "int 0"},      {"TextureLock5", "int 0"},      {"TopLock0", "int 1"},
    {"TopLock1", "int 0"},          {"TopLock2", "int 0"},          {"TopLock3", "int 0"},
    {"TotalKM", "int 0"},           {"TotalTrafficPoints", "int 0"},
    {"UnlockTruck0", "int 1"},      {"UnlockTruck1", "int 0"},      {"UnlockTruck2", "int 0"},
    {"UnlockTruck3", "int 0"},      {"UnlockTruck4", "int 0"},
};

// Turns every stored row into the same "type value" text as the table above. Comparing whole maps
// then catches a missing key, an extra key, a wrong type and a wrong value in one check, and the
// order of the rows does not matter.
std::map<std::string, std::string> Dump(const ProfileDatabase& db) {
    std::map<std::string, std::string> out;
    for (const auto& e : db.All()) {
        switch (e.type) {
            case ProfileDatabase::Type::Int: out[e.key] = fmt::format("int {}", e.i); break;
            case ProfileDatabase::Type::Float: out[e.key] = fmt::format("float {}", e.f); break;
            case ProfileDatabase::Type::String: out[e.key] = "string " + e.s; break;
        }
    }
    return out;
}

class FirstStartProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The play selection is static and would carry over from one test to the next, so it is
        // reset both before and after.
        MainMenuHandler::ResetPlaySelection();
        ProfileStore::Use(db.get());
    }
    void TearDown() override {
        ProfileStore::Use(nullptr);
        MainMenuHandler::ResetPlaySelection();
    }
    // A bare menu controller: creation and start, nothing of the scene around it.
    void StartMenu() {
        // Calling this again builds the menu scene anew over the same database, which is how a
        // test plays a later launch.
        engine.BuildScene([] { GameObject::Create("MainMenuHandler")->AddComponent<MainMenuHandler>(); }, "Menu", 1);
        engine.Step();
    }
    std::unique_ptr<ProfileDatabase> db = ProfileDatabase::OpenInMemory();
    Engine engine;
};

}  // namespace

TEST_F(FirstStartProfileTest, FreshProfileHoldsExactlyTheFirstStartValues) {
    StartMenu();
    EXPECT_EQ(Dump(*db), kFirstStart);
}

TEST_F(FirstStartProfileTest, LaterStartsChangeNothingEvenAfterSpending) {
    StartMenu();
    MainMenuHandler::instance->DeductCoins(400);
    db->SetInt("UnlockTruck1", 1);
    // The copy is taken after the spending and the unlock, so it holds values that differ from the
    // defaults.
    auto before = Dump(*db);
    // 1000 - 400 = 600. Stopping here if the deduction was not stored keeps the comparison below
    // from passing on an untouched balance.
    ASSERT_EQ(before.at("Coins"), "int 600");

    StartMenu();
    // A repeated first start would put Coins back to 1000 and UnlockTruck1 back to 0, and so
    // differ from the copy.
    EXPECT_EQ(Dump(*db), before);
}

TEST_F(FirstStartProfileTest, AFirstStartCutShortIsRedoneWhole) {
    // A first start killed half-way: some defaults written, the marker not.
    db->SetInt("Coins", 7);
    // Both values differ from their defaults, 7 against 1000 and 0 against 1, so the test passes
    // only if keys already present are overwritten and not merely the absent ones filled in.
    db->SetInt("UnlockTruck0", 0);
    StartMenu();
    EXPECT_EQ(Dump(*db), kFirstStart);
}

TEST_F(FirstStartProfileTest, OnceMarkedAMissingKeyIsNotRepaired) {
    // The marker alone is enough to make the start skip every default.
    db->SetInt("IsGameStartedFirstTime", 1);
    StartMenu();
    EXPECT_FALSE(db->HasKey("UnlockTruck0"));
    EXPECT_EQ(db->GetInt("UnlockTruck0"), 0) << "without the key truck 0 reads as unowned";
    // The single row is the marker written above.
    EXPECT_EQ(db->All().size(), 1u);
}
