// Counters that saturate, values outside their key's range that are repaired one by one, and a
// key whose row could not be read that gets its first-start value back: every other value kept.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/ProfileDatabase.h"
#include "engine/store/ProfileStore.h"
#include "game/profile/FirstStartProfile.h"
#include "game/profile/ProfileValues.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

using namespace haulage;

namespace {

// The value rules are tested against an in-memory database placed behind ProfileStore, with
// results read back from the database directly. The arithmetic comes first, then Repair, which
// goes over a profile written by FirstStartProfile and returns how many values it changed. The
// last test needs a real file, because it damages a row through SQLite itself. A LogCapture has to
// exist before the call whose log lines are checked.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// db is opened as the fixture is constructed, before SetUp hands its raw pointer to the store.
// TearDown detaches it while it is still alive.
class ProfileValuesTest : public ::testing::Test {
protected:
    void SetUp() override { ProfileStore::Use(db.get()); }
    void TearDown() override { ProfileStore::Use(nullptr); }
    std::unique_ptr<ProfileDatabase> db = ProfileDatabase::OpenInMemory();
};

}  // namespace

TEST_F(ProfileValuesTest, AddingSaturatesAtTheIntLimits) {
    struct Case {
        std::int32_t a;
        std::int64_t b;
        std::int32_t expected;
    };
    // The addend is 64 bits wide, so it can lie far outside the int range itself. The cases reach
    // both limits from inside and from the limit itself, and the last one, -5 + 10, only crosses
    // zero and must not be clamped.
    for (Case c : {Case{1000, 200, 1200}, Case{kMax - 100, 1000, kMax}, Case{kMax, 1, kMax}, Case{kMin, -1, kMin},
                   Case{0, std::numeric_limits<std::int64_t>::max(), kMax},
                   Case{5, std::numeric_limits<std::int64_t>::min(), kMin}, Case{-5, 10, 5}}) {
        EXPECT_EQ(ProfileValues::SaturatingAdd(c.a, c.b), c.expected) << c.a << " + " << c.b;
    }
    db->SetInt("Coins", kMax - 100);
    LogCapture log;
    // The stored value is 100 below the limit, so the sum is 900 too high. The clamp leaves a log
    // line naming the key.
    ProfileValues::Add("Coins", 1000);
    EXPECT_EQ(db->GetInt("Coins"), kMax) << "a reward on a full purse keeps it full, never negative";
    EXPECT_TRUE(log.Contains("\"Coins\""));
    ProfileValues::Add("TotalKM", 7);
    EXPECT_EQ(db->GetInt("TotalKM"), 7) << "an absent counter starts at 0";
}

TEST_F(ProfileValuesTest, WholeUnitsOfAFloatStayInsideTheIntRange) {
    struct Case {
        double v;
        std::int32_t expected;
    };
    // Fractions are cut towards zero, so -7.8 gives -7 and not -8. Infinity and 1e12 have to be
    // clamped before the cast, since converting an out-of-range double to an int is undefined in
    // C++; NaN has no nearest limit and becomes 0.
    for (Case c : {Case{1234.9, 1234}, Case{-7.8, -7}, Case{1e12, kMax}, Case{-1e12, kMin},
                   Case{std::numeric_limits<double>::infinity(), kMax}, Case{std::nan(""), 0}}) {
        EXPECT_EQ(ProfileValues::WholeUnits(c.v), c.expected) << c.v;
    }
}

TEST_F(ProfileValuesTest, AFreshFirstStartProfileNeedsNoRepair) {
    FirstStartProfile::WriteIfAbsent();
    const auto before = db->All();
    EXPECT_EQ(ProfileValues::Repair(), 0);
    EXPECT_EQ(db->All().size(), before.size());
}

TEST_F(ProfileValuesTest, ValuesOutsideTheirRangeAreRepairedOneByOneWithALogLine) {
    FirstStartProfile::WriteIfAbsent();
    db->SetInt("CityLevels", 4);
    db->SetInt("EngineLvl1", 3);
    db->SetFloat("BestTime3", 61.5f);
    // Taken after three valid values were set and before any damage, so it is the reference for
    // what Repair must leave alone.
    const auto good = db->All();

    struct IntCase {
        const char* key;
        std::int32_t stored, expected;
    };
    // The key decides how a value is repaired. Negative numbers all become 0 here, but values that
    // are too high differ: EngineLvl2 goes from 99 to its top of 5 and ParkingLevels from 11 to
    // 10, while UnlockTruck1, Controls, SelectedRim and Music fall back to 0.
    const IntCase ints[] = {
        {"Coins", -50, 0},         {"EngineLvl2", 99, 5},      {"BrakeLvl4", -3, 0},   {"UnlockTruck1", 7, 0},
        {"TextureLock3", 5, 1},    {"Controls", 9, 0},         {"SelectedRim", 10, 0}, {"JungleLevels", -1, 0},
        {"ParkingLevels", 11, 10}, {"Music", 2, 0},            {"IsAch3Completed", -1, 0}, {"LevelStar3", 9, 3},
        {"TotalKM", kMin, 0},      {"DailyRewardDaysAdvanced", -4, 0}, {"MusicActive", 3, 1},
    };
    for (const IntCase& c : ints) db->SetInt(c.key, c.stored);
    db->SetFloat("BestTime4", std::nanf(""));
    db->SetFloat("BestTime5", -2.0f);
    db->SetFloat("Sensitivity", std::numeric_limits<float>::infinity());
    // The string is split because a hex escape takes every hex digit after it, and "e" would
    // become part of \xff. The control characters and the byte that is not valid UTF-8 are
    // dropped, which leaves "Anne".
    db->SetString("PlayerName", std::string("Ann\x01\n\xff") + "e");
    db->SetString("CompanyName", std::string(5000, 'x'));
    db->SetString("UnlockTruck2", "yes");  // a key of the wrong type

    LogCapture log;
    // Fifteen ints and six more: three floats, two strings and the key of the wrong type, 21 in
    // all.
    const int expectedFixes = static_cast<int>(std::size(ints)) + 6;
    EXPECT_EQ(ProfileValues::Repair(), expectedFixes);
    for (const IntCase& c : ints) {
        EXPECT_EQ(db->GetInt(c.key), c.expected) << c.key;
        // Searched with its quotes, so that the line for "MusicActive" cannot pass as the one for
        // "Music".
        EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\"")) << c.key << " has its log line";
    }
    EXPECT_EQ(db->GetFloat("BestTime4"), 0.0f);
    EXPECT_EQ(db->GetFloat("BestTime5"), 0.0f);
    EXPECT_EQ(db->GetFloat("Sensitivity"), 0.0f);
    EXPECT_EQ(db->GetString("PlayerName"), "Anne");
    EXPECT_EQ(db->GetString("CompanyName"), std::string(256, 'x'));
    EXPECT_EQ(db->GetInt("UnlockTruck2"), 0) << "its first-start value, as an int again";

    // Every value in range is exactly as it was.
    for (const auto& e : good) {
        // Keys damaged on purpose are left out; they have their own checks above.
        bool touched = e.key == "UnlockTruck2" || e.key == "PlayerName" || e.key == "CompanyName";
        for (const IntCase& c : ints) touched = touched || e.key == c.key;
        if (touched) continue;
        SCOPED_TRACE(e.key);
        EXPECT_TRUE(db->HasKey(e.key));
        EXPECT_EQ(db->GetInt(e.key), e.i);
        EXPECT_EQ(db->GetFloat(e.key), e.f);
        EXPECT_EQ(db->GetString(e.key), e.s);
    }
    EXPECT_EQ(ProfileValues::Repair(), 0) << "a repaired profile stays as it is";
}

// A row that could not be read (text under "UnlockTruck0") costs that key alone, and the key
// comes back with its first-start value: truck 0 stays owned, nothing else changes.
TEST_F(ProfileValuesTest, AnUnreadableRowGetsItsFirstStartValueBackAndEverythingElseIsKept) {
    haulage::testing::TempDir dir;
    const auto path = dir / "profile.db";
    std::string error;
    {
        auto file = ProfileDatabase::Open(path, &error);
        ASSERT_TRUE(file) << error;
        ProfileStore::Use(file.get());
        FirstStartProfile::WriteIfAbsent();
        ProfileStore::SetInt("Coins", 4321);
        ProfileStore::SetInt("CityLevels", 6);
        // Points the store back to the fixture's database before file is destroyed at the end of
        // the block, which also closes the file for the raw edit below.
        ProfileStore::Use(db.get());
    }
    // Read back from disk before the damage, so it still holds the good UnlockTruck0.
    const auto written = ProfileDatabase::OpenForReading(path, &error)->All();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // SetString would store a proper string entry, the case tested above. Raw SQL changes the
    // value column alone and leaves the rest of the row as it was.
    ASSERT_EQ(sqlite3_exec(raw, "UPDATE entries SET value = 'owned' WHERE key = 'UnlockTruck0'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    auto file = ProfileDatabase::Open(path, &error);
    // One bad row must not keep the whole profile from opening.
    ASSERT_TRUE(file) << error;
    ProfileStore::Use(file.get());
    EXPECT_EQ(ProfileValues::Repair(), 1);
    EXPECT_EQ(file->GetInt("UnlockTruck0"), 1);
    const auto now = file->All();
    ASSERT_EQ(now.size(), written.size());
    // Pairs entries by index, which relies on All() giving both lists in the same order.
    // UnlockTruck0 is compared too, since its first-start value equals the one written.
    for (std::size_t i = 0; i < now.size(); ++i) {
        EXPECT_EQ(now[i].key, written[i].key);
        EXPECT_EQ(now[i].i, written[i].i) << now[i].key;
        EXPECT_EQ(now[i].s, written[i].s) << now[i].key;
    }
    EXPECT_EQ(file->GetInt("Coins"), 4321);
    // file is destroyed when this body ends, before TearDown runs, so the store must let go of it
    // here.
    ProfileStore::Use(db.get());
}
