/*
 * Drives the garage screen through its arrows and its buy button, and checks what is shown, what
 * is stored and which truck is selected for play. The fixture builds five trucks, the buy and next
 * buttons and a notice panel, then runs one frame so that the garage can set itself up. Ownership
 * and coins live in the profile, so tests write them there after that frame and then press the
 * buttons. The selected truck is static menu state and changes only when an owned truck comes on
 * show.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Text.h"
#include "game/frontend/GarageSelection.h"
#include "game/frontend/MainMenuHandler.h"

using namespace haulage;

namespace {

using M = MainMenuHandler;

class GarageTest : public ::testing::Test {
protected:
    void SetUp() override {
        M::ResetPlaySelection();
        ProfileStore::Use(db.get());
        engine.BuildScene([this] {
            menu = GameObject::Create("MainMenuHandler")->AddComponent<MainMenuHandler>();
            menu->allCoinsText.emplace_back(GameObject::Create("allCoinsText0")->AddComponent<Text>());
            garage = GameObject::Create("GarageSelection")->AddComponent<GarageSelection>();
            for (int i = 0; i < 5; ++i) {
                GameObject* truck = GameObject::Create("allPlayerTruck" + std::to_string(i));
                truck->SetActive(i == 0);
                garage->allPlayerTruck.emplace_back(truck);
            }
            // The menu and the garage refer to the same five truck objects.
            menu->allTrucks = garage->allPlayerTruck;
            garage->buyBtn = GameObject::Create("buyBtn");
            // The label has to be the button's first child, since the tests look it up with
            // GetChild(0). The notice text below follows the same layout.
            GameObject::Create("Text", &garage->buyBtn->transform())->AddComponent<Text>();
            garage->nextBtn = GameObject::Create("nextBtn");
            garage->notifyPannel = GameObject::Create("notifyPannel");
            GameObject::Create("NotifyText", &garage->notifyPannel->transform())->AddComponent<Text>();
            garage->notifyPannel->SetActive(false);
        });
        engine.Step();
    }
    void TearDown() override {
        ProfileStore::Use(nullptr);
        M::ResetPlaySelection();
    }
    // Gives the index of the truck on show, or -2 when none or several are active, so a comparison
    // with a real index also proves that the other trucks are hidden.
    int Shown() const {
        int shown = -1, count = 0;
        for (int i = 0; i < 5; ++i)
            if (garage->allPlayerTruck[i]->activeSelf()) shown = i, ++count;
        return count == 1 ? shown : -2;
    }
    std::string Notice() const { return garage->notifyPannel->transform().GetChild(0)->gameObject().GetComponent<Text>()->text; }
    std::unique_ptr<ProfileDatabase> db = ProfileDatabase::OpenInMemory();
    Engine engine;
    Ref<MainMenuHandler> menu;
    Ref<GarageSelection> garage;
};

}  // namespace

TEST_F(GarageTest, FirstFrameShowsTheOwnedFirstTruckAndSelectsIt) {
    EXPECT_EQ(garage->currentTruckIndex, 0);
    // The fixture never sets priceText, so the garage must have found the label under the buy
    // button by itself.
    EXPECT_EQ(garage->priceText.get(), garage->buyBtn->transform().GetChild(0)->gameObject().GetComponent<Text>());
    EXPECT_FALSE(garage->buyBtn->activeSelf());
    EXPECT_TRUE(garage->nextBtn->activeSelf());
    EXPECT_EQ(M::selectedGameplayTruck, 0);
}

TEST_F(GarageTest, ArrowsWrapBothWaysAndShowPrices) {
    // Left from truck 0 wraps to 4, and the right press further down wraps from 4 back to 0.
    garage->LeftArrowTruck();
    EXPECT_EQ(garage->currentTruckIndex, 4);
    EXPECT_EQ(Shown(), 4);
    EXPECT_EQ(garage->priceText->text, "45000");
    EXPECT_TRUE(garage->buyBtn->activeSelf());
    EXPECT_FALSE(garage->nextBtn->activeSelf());
    garage->RightArrowTruck();
    EXPECT_EQ(Shown(), 0);
    for (auto [index, price] : {std::pair{1, "15000"}, std::pair{2, "25000"}, std::pair{3, "35000"}}) {
        garage->RightArrowTruck();
        EXPECT_EQ(Shown(), index);
        EXPECT_EQ(garage->priceText->text, price);
    }
}

TEST_F(GarageTest, BrowsingPastLockedTrucksKeepsTheLastOwnedOneSelected) {
    // Trucks 0 and 2 are now owned. Going right passes 1 (locked, selection stays 0), 2 (owned,
    // selection becomes 2), then 3 and 4 (locked, selection stays 2).
    db->SetInt("UnlockTruck2", 1);
    garage->RightArrowTruck();
    EXPECT_EQ(M::selectedGameplayTruck, 0);
    garage->RightArrowTruck();
    EXPECT_EQ(M::selectedGameplayTruck, 2);
    EXPECT_TRUE(garage->nextBtn->activeSelf());
    garage->RightArrowTruck();
    garage->RightArrowTruck();
    EXPECT_EQ(M::selectedGameplayTruck, 2);
}

TEST_F(GarageTest, ArrowMovesTheSpecificationBarsToTheTruckOnShow) {
    // Each upgrade level is worth 0.2 of a bar, so level 2 gives 0.4 and level 1 gives 0.2.
    garage->LeftArrowTruck();  // truck 4: 2, 2, 1, 2
    EXPECT_EQ(menu->selectedTruckIndex, 4);
    EXPECT_FLOAT_EQ(menu->engineFinalValue, 0.4f);
    EXPECT_FLOAT_EQ(menu->suspensionFinalValue, 0.4f);
    EXPECT_FLOAT_EQ(menu->brakeFinalValue, 0.2f);
    EXPECT_FLOAT_EQ(menu->handlingFinalValue, 0.4f);
    EXPECT_TRUE(menu->canSmoothLerp);
}

TEST_F(GarageTest, BuyingWithExactlyThePriceLeavesNoCoinsAndSelectsTheTruck) {
    // Written after the first frame, so the first start's 1000 coins cannot replace it. The amount
    // equals truck 1's price, the lowest balance that still buys it.
    db->SetInt("Coins", 15000);
    garage->RightArrowTruck();
    garage->BuyTruck();
    EXPECT_EQ(db->GetInt("Coins"), 0);
    EXPECT_EQ(db->GetInt("UnlockTruck1"), 1);
    EXPECT_EQ(menu->allCoinsText[0]->text, "0");
    EXPECT_FALSE(garage->buyBtn->activeSelf());
    EXPECT_TRUE(garage->nextBtn->activeSelf());
    EXPECT_EQ(M::selectedGameplayTruck, 1);
    EXPECT_TRUE(garage->notifyPannel->activeSelf());
    EXPECT_EQ(Notice(), "Congratulation!! You Purchased New Truck Successfully");
}

TEST_F(GarageTest, AFailedPurchaseOnlyShowsItsNoticeForThreeSeconds) {
    // One coin short of the 15000 that truck 1 costs.
    db->SetInt("Coins", 14999);
    garage->RightArrowTruck();
    auto before = db->All();
    garage->BuyTruck();
    EXPECT_EQ(db->All().size(), before.size());
    EXPECT_EQ(db->GetInt("Coins"), 14999);
    EXPECT_EQ(db->GetInt("UnlockTruck1"), 0);
    EXPECT_EQ(M::selectedGameplayTruck, 0);
    EXPECT_TRUE(garage->buyBtn->activeSelf());
    EXPECT_EQ(Notice(), "You Need More Coins To Buy This Truck");
    // The two runs stop at 2.9 and 3.1 seconds, on either side of the limit, so the test does not
    // hang on the exact frame in which the notice ends.
    engine.RunFor(2.9f);
    EXPECT_TRUE(garage->notifyPannel->activeSelf());
    engine.RunFor(0.2f);
    EXPECT_FALSE(garage->notifyPannel->activeSelf());
}

TEST_F(GarageTest, TheNoticeCountsRealSecondsWhilePaused) {
    garage->RightArrowTruck();
    // With game time stopped, only a wait measured in unscaled time can finish. The 1000 starting
    // coins are too few for truck 1, so the press brings up a notice.
    Time::timeScale = 0.0f;
    garage->BuyTruck();
    engine.RunFor(3.1f);
    // The time scale is static and has to be put back for the tests that follow.
    Time::timeScale = 1.0f;
    EXPECT_FALSE(garage->notifyPannel->activeSelf());
}

TEST_F(GarageTest, ASecondNoticeIsHiddenByTheFirstOnesEnd) {
    garage->RightArrowTruck();
    garage->BuyTruck();
    // The first notice ends at 3 seconds. The second press comes at 2, and the check at 3.1 falls
    // well before three seconds have passed since that press.
    engine.RunFor(2.0f);
    garage->BuyTruck();
    engine.RunFor(1.1f);
    EXPECT_FALSE(garage->notifyPannel->activeSelf()) << "the first routine's end hides the panel early";
}
