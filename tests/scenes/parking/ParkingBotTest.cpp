#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "game/frontend/MainMenuHandler.h"
#include "scenes/Scenes.h"
#include "scenes/parking/ParkingBot.h"
#include "tests/support/ServicesFixture.h"

#include <sstream>

using namespace haulage;

namespace {

class ParkingBotTest : public test::ServicesTest, public ::testing::WithParamInterface<int> {
protected:
    ParkingBotTest() {
        MainMenuHandler::ResetPlaySelection();
        ProfileStore::Use(db.get());
        ProfileStore::SetInt("Coins", 1000);
        ProfileStore::SetInt("UnlockTruck0", 1);
        RegisterScenes();
        AddGameSubsystems(engine, false);
    }
    ~ParkingBotTest() override {
        ProfileStore::Use(nullptr);
        MainMenuHandler::ResetPlaySelection();
    }
    std::unique_ptr<ProfileDatabase> db = ProfileDatabase::OpenInMemory();
};

}  // namespace

TEST_P(ParkingBotTest, DrivesTheCourseIntoTheBay) {
    std::ostringstream out;
    int rc = PlayParkingLevel(engine, GetParam(), out);
    std::cerr << out.str();
    EXPECT_EQ(rc, 0) << out.str();
    EXPECT_NE(out.str().find("result: completed parking:" + std::to_string(GetParam())), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Courses, ParkingBotTest, ::testing::Values(1));
