#include <gtest/gtest.h>

#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "game/profile/LevelProgress.h"

using namespace haulage;

namespace {

class LevelProgressTest : public ::testing::Test {
protected:
    void SetUp() override { ProfileStore::Use(db.get()); }
    void TearDown() override { ProfileStore::Use(nullptr); }
    std::unique_ptr<ProfileDatabase> db = ProfileDatabase::OpenInMemory();
};

}  // namespace

TEST_F(LevelProgressTest, StoredValueMovesOnlyForwardAndStaysAtNineAfterTheTenthLevel) {
    struct Case {
        int completed;
        int stored;
        int expected;
    };
    const Case cases[] = {
        {0, 0, 1},  // first level of a fresh profile opens the second
        {3, 2, 4},  // a newer level opens the one after it
        {3, 6, 6},  // replaying an old level never lowers the progress
        {4, 5, 5},  // the next index equal to the stored value rewrites the same value
        {8, 8, 9},  // the ninth level opens the tenth
        {9, 9, 9},  // the tenth level leads to index 0, which is below 9: stays
        {9, 0, 0},  // ... and 0 against 0 is written again, still 0
    };
    for (const Case& c : cases) {
        db->SetInt("CityLevels", c.stored);
        LevelProgress::Unlock("CityLevels", LevelProgress::NextLevelIndex(c.completed));
        EXPECT_EQ(db->GetInt("CityLevels"), c.expected) << "completed " << c.completed << " with " << c.stored;
        EXPECT_EQ(LevelProgress::StoredAfterUnlock(c.stored, LevelProgress::NextLevelIndex(c.completed)), c.expected);
    }
}

TEST_F(LevelProgressTest, UnlockWritesAnAbsentKeyButNoKeyForModesWithoutProgress) {
    LevelProgress::Unlock(LevelProgress::KeyOfMode(LevelProgress::Drift), 1);
    EXPECT_EQ(db->GetInt("DriftLevels"), 1);
    LevelProgress::Unlock(LevelProgress::KeyOfMode(LevelProgress::Offroad), 3);
    EXPECT_EQ(db->All().size(), 1u) << "Offroad has no progress key";
}

TEST(LevelProgressKeys, EachModeNumberHasItsOwnKey) {
    EXPECT_EQ(LevelProgress::KeyOfMode(1), "CityLevels");
    EXPECT_EQ(LevelProgress::KeyOfMode(2), "JungleLevels");
    EXPECT_EQ(LevelProgress::KeyOfMode(3), "SnowLevels");
    EXPECT_EQ(LevelProgress::KeyOfMode(4), "DessertLevels");
    EXPECT_EQ(LevelProgress::KeyOfMode(5), "");
    EXPECT_EQ(LevelProgress::KeyOfMode(6), "DriftLevels");
    EXPECT_EQ(LevelProgress::KeyOfMode(0), "");
}

TEST(LevelProgressChain, NextSelectionWalksTheLevelsAndChainsTheCareerModes) {
    using S = LevelProgress::Selection;
    struct Case {
        S won;
        S next;
    };
    const Case cases[] = {
        {{1, 0}, {1, 1}}, {{1, 8}, {1, 9}},
        {{1, 9}, {2, 0}},  // tenth City level -> first Jungle level
        {{2, 9}, {3, 0}},  // Jungle -> Snow, whatever the Snow lock says
        {{3, 9}, {4, 0}},  // Snow -> Dessert
        {{4, 9}, {1, 0}},  // Dessert -> back to City
        {{6, 4}, {6, 5}},
        {{6, 9}, {6, 0}},  // the drift races begin again, still drift
    };
    for (const Case& c : cases) {
        S got = LevelProgress::NextSelection(c.won);
        EXPECT_EQ(got, c.next) << "won mode " << c.won.mode << " level " << c.won.level << " -> " << got.mode << "/"
                               << got.level;
    }
}
