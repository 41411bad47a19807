/*
 * Checks what ProfileDatabase keeps in memory against what reaches its file. Tests about stored
 * values write through one store, destroy it at the end of an inner scope and open the same path
 * again, so the later assertions read the file and not the first store's memory. The lock tests
 * use a raw sqlite3 connection as the competing program, and the order in which that connection
 * takes and releases its lock decides what the store should report. Tests that need a file make
 * their own TempDir, so no profile carries over from one to the next.
 */
#include "engine/store/ProfileDatabase.h"

#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace haulage {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using Type = ProfileDatabase::Type;

// Opens a profile and records a test failure if the open fails or if a successful open leaves any
// error text. It uses EXPECT because the fatal ASSERT macros cannot be used in a function that
// returns a value, so a failed open still returns the null pointer.
std::unique_ptr<ProfileDatabase> OpenOrFail(const std::filesystem::path& path) {
    std::string error;
    auto db = ProfileDatabase::Open(path, &error);
    EXPECT_TRUE(db) << error;
    EXPECT_EQ(error, "");
    return db;
}

// Each written type, read back as each type: only the written type gives the value.
TEST(ProfileDatabase, TypesAreKeptApart) {
    TempDir dir;
    const auto path = dir / "profile.db";
    {
        auto db = OpenOrFail(path);
        db->SetInt("I", 42);
        db->SetFloat("F", 2.5f);
        db->SetString("S", "text");
    }
    auto db = OpenOrFail(path);
    // Each row lists what all three getters must return for one key. For "I" that is 42 from
    // GetInt but 0.0f from GetFloat, so an int is not converted on the way out.
    struct Case {
        const char* key;
        std::int32_t i;
        float f;
        const char* s;
    } const cases[] = {{"I", 42, 0.0f, ""}, {"F", 0, 2.5f, ""}, {"S", 0, 0.0f, "text"}, {"Absent", 0, 0.0f, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(db->GetInt(c.key), c.i);
        EXPECT_EQ(db->GetFloat(c.key), c.f);
        EXPECT_EQ(db->GetString(c.key), c.s);
        // HasKey separates a stored key from an absent one where a getter's default cannot. The
        // string_view makes this a comparison of characters; two const char pointers would compare
        // addresses.
        EXPECT_EQ(db->HasKey(c.key), std::string_view(c.key) != "Absent");
    }
}

// Writing another type replaces the key with that type, also across a reopen.
TEST(ProfileDatabase, WritingAnotherTypeReplacesTheKey) {
    TempDir dir;
    const auto path = dir / "profile.db";
    {
        auto db = OpenOrFail(path);
        db->SetInt("K", 7);
        db->SetString("K", "seven");
        // Read before the reopen, so the replacement has to show in the live store too, not just
        // in the file.
        EXPECT_EQ(db->GetInt("K"), 0);
        EXPECT_EQ(db->GetString("K"), "seven");
        db->SetFloat("K", 7.0f);
        EXPECT_EQ(db->GetString("K"), "");
        db->SetInt("L", 1);
        db->SetInt("L", 0);  // a zero is a value, not a removal
    }
    auto db = OpenOrFail(path);
    const auto all = db->All();
    // Five writes leave two entries, because K was replaced twice and L once. This is an ASSERT
    // because the lines below index all[0] and all[1].
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].key, "K");
    EXPECT_EQ(all[0].type, Type::Float);
    EXPECT_EQ(all[0].f, 7.0f);
    // The stored 7.0f would convert exactly to 7, yet GetInt still gives 0: the type decides, not
    // whether the value would fit.
    EXPECT_EQ(db->GetInt("K"), 0);
    EXPECT_TRUE(db->HasKey("L"));
    EXPECT_EQ(all[1].type, Type::Int);
    EXPECT_EQ(all[1].i, 0);
}

TEST(ProfileDatabase, ValuesSurviveReopeningAndAllIsSortedByKey) {
    TempDir dir;
    const auto path = dir / "sub" / "folder" / "profile.db";  // missing folders are created
    {
        auto db = OpenOrFail(path);
        EXPECT_EQ(db->Path(), path);
        EXPECT_TRUE(db->All().empty());
        // Coins goes in first and BestTime3 last, so the sorted order expected below cannot come
        // from insertion order. The second write to Coins must update the entry, not add another.
        db->SetInt("Coins", 1000);
        db->SetInt("Coins", 1250);
        db->SetInt("UnlockTruck0", 1);
        // The ends of the 32-bit range would expose a value passed through a float, which cannot
        // hold 2147483647 exactly.
        db->SetInt("Min", std::numeric_limits<std::int32_t>::min());
        db->SetInt("Max", std::numeric_limits<std::int32_t>::max());
        db->SetString("PlayerName", "Player 01");
        db->SetFloat("BestTime3", 61.25f);
        EXPECT_FALSE(db->LastWriteFailed());
    }
    auto db = OpenOrFail(path);
    const auto all = db->All();
    std::vector<std::string> keys;
    for (const auto& e : all) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"BestTime3", "Coins", "Max", "Min", "PlayerName", "UnlockTruck0"}));
    EXPECT_EQ(db->GetInt("Coins"), 1250);
    EXPECT_EQ(db->GetInt("Min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(db->GetInt("Max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(db->GetString("PlayerName"), "Player 01");
    EXPECT_EQ(db->GetFloat("BestTime3"), 61.25f);
}

TEST(ProfileDatabase, FloatsRoundTripBitForBit) {
    // These values are ones that a decimal or otherwise lossy conversion tends to change:
    // fractions with no exact binary form, negative zero, the smallest denormal, infinities and a
    // NaN. The literal 16777217 is 2^24 + 1, one more than a float can represent exactly, so it is
    // already rounded to 16777216 here.
    const float values[] = {0.1f,
                            1.0f / 3.0f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::bit_cast<float>(0x7fc12345u),  // NaN with a payload
                            16777217.0f};
    TempDir dir;
    const auto path = dir / "profile.db";
    {
        auto db = OpenOrFail(path);
        for (std::size_t n = 0; n < std::size(values); ++n) db->SetFloat("F" + std::to_string(n), values[n]);
        EXPECT_FALSE(db->LastWriteFailed());
    }
    auto db = OpenOrFail(path);
    for (std::size_t n = 0; n < std::size(values); ++n) {
        SCOPED_TRACE(n);
        // Bits are compared because == would accept 0.0 for -0.0 and would reject a NaN even when
        // it came back unchanged.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(db->GetFloat("F" + std::to_string(n))),
                  std::bit_cast<std::uint32_t>(values[n]));
    }
}

TEST(ProfileDatabase, StringsAndKeysKeepEveryByte) {
    using namespace std::string_literals;
    // Quotes and SQL text must be stored as plain data, in keys as well as values. The s suffix
    // gives "a\0b" its full length of 3; a conversion from a C string would stop after the first
    // letter.
    const std::pair<std::string, std::string> cases[] = {
        {"PlayerName", "Jürgen Brückner"},
        {"CompanyName", "運送会社 🚚"},
        {"Quotes", R"(O'Brien "Big Rig" \ %_ ;)"},
        {"'; DROP TABLE entries; --", "'); DELETE FROM entries; --"},
        {"Empty", ""},
        {"WithNul", "a\0b"s},
        {"Long", std::string(200000, 'z')},
        {"", "the empty key"},
    };
    TempDir dir;
    const auto path = dir / "profile.db";
    {
        auto db = OpenOrFail(path);
        for (const auto& [k, v] : cases) db->SetString(k, v);
    }
    auto db = OpenOrFail(path);
    // The keys are all different, so an equal count means none was dropped, merged with another or
    // added.
    EXPECT_EQ(db->All().size(), std::size(cases));
    for (const auto& [k, v] : cases) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(db->HasKey(k));
        EXPECT_EQ(db->GetString(k), v);
    }
}

TEST(ProfileDatabase, InMemoryProfileBehavesAlikeAndHasNoPath) {
    auto db = ProfileDatabase::OpenInMemory();
    EXPECT_TRUE(db->Path().empty());
    EXPECT_FALSE(db->HasKey("Coins"));
    db->SetInt("Coins", 5);
    db->SetString("Coins", "five");
    EXPECT_EQ(db->GetInt("Coins"), 0);
    EXPECT_EQ(db->GetString("Coins"), "five");
    EXPECT_FALSE(db->LastWriteFailed());
}

// Writers on several threads are serialised; nothing is lost or torn.
TEST(ProfileDatabase, WritesFromSeveralThreadsAreSerialised) {
    TempDir dir;
    const auto path = dir / "profile.db";
    constexpr int kThreads = 4, kWrites = 200;
    {
        auto db = OpenOrFail(path);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // t is captured by value because the loop changes it while the threads run. db is
            // captured by reference, which holds because every thread is joined before db leaves
            // its scope.
            threads.emplace_back([&db, t] {
                const std::string key = "T" + std::to_string(t);
                for (int n = 1; n <= kWrites; ++n) {
                    // Only one thread writes this key, so its last value must be kWrites. "Shared"
                    // is written by all of them, and the two reads after it overlap with the other
                    // threads' writes.
                    db->SetInt(key, n);
                    db->SetString("Shared", key + ":" + std::to_string(n));
                    (void)db->GetString("Shared");
                    (void)db->All();
                }
            });
        }
        for (auto& th : threads) th.join();
        EXPECT_FALSE(db->LastWriteFailed());
    }
    auto db = OpenOrFail(path);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(db->GetInt("T" + std::to_string(t)), kWrites);
    const std::string shared = db->GetString("Shared");
    // Whichever thread wrote last, that was its own final write, so the value must end in ":200",
    // as in "T2:200". The thread number is left unchecked because it depends on scheduling.
    EXPECT_EQ(shared.substr(shared.find(':')), ":" + std::to_string(kWrites));
}

// A file locked by another process must be reported, never mistaken for damage and set aside.
TEST(ProfileDatabase, LockedFileIsReportedAndLeftAlone) {
    TempDir dir;
    const auto path = dir / "profile.db";
    // The temporary store is destroyed at the end of this statement, so it has let go of the file
    // before the other connection asks for its lock.
    OpenOrFail(path)->SetInt("Coins", 10);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // With a write-ahead log, BEGIN EXCLUSIVE alone still lets other connections read. The
    // exclusive locking mode shuts readers out as well, so even opening the profile fails.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::string error;
    EXPECT_EQ(ProfileDatabase::Open(path, &error), nullptr);
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find("locked"), std::string::npos) << error;
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode the COMMIT does not give up the file lock; closing the connection
    // does.
    sqlite3_close(other);

    EXPECT_TRUE(dir.NamesStartingWith("profile.db.bad-").empty());
    EXPECT_EQ(OpenOrFail(path)->GetInt("Coins"), 10);
}

// Another program holding the profile's write lock must not hold up the game: each write returns
// at once (the value kept in memory), the failure is counted once, and the store saves everything
// by itself once the lock is gone, without waiting for another write.
TEST(ProfileDatabase, WritesUnderAnotherWritersLockDoNotWaitAndAreSavedOnceTheLockGoes) {
    TempDir dir;
    const auto path = dir / "profile.db";
    auto db = OpenOrFail(path);
    db->SetInt("Coins", 10);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes the write lock at once, without writing anything, and leaves readers free.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    for (int n = 1; n <= 10; ++n) db->SetInt("Coins", 10 + n);
    db->SetString("PlayerName", "Ann");
    // Waiting for the lock took a second a write; ten writes must not take ten seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_TRUE(db->LastWriteFailed());
    // Eleven writes have failed to reach the file by now, ten to Coins and one to PlayerName, yet
    // they count as a single failure.
    EXPECT_EQ(db->SaveFailureCount(), 1) << "one failure, however many writes wait";
    EXPECT_NE(db->LastSaveFailure().find("locked"), std::string::npos) << db->LastSaveFailure();
    // The getter answers from memory: 20 is the last of the values 11 to 20, while the file still
    // holds 10.
    EXPECT_EQ(db->GetInt("Coins"), 20);
    const auto lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("could not save") != std::string::npos; }), 1)
        << "one error line, not one a write";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The save happens on the store's own time, so the test polls for it. The deadline only bounds
    // a failing run; a working store ends the loop early.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (db->LastWriteFailed() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(db->LastWriteFailed()) << "saved by the store itself, with no further write";
    EXPECT_TRUE(log.Contains("saving works again"));
    // A second store reads the file while db is still open. Asking db would prove nothing, since
    // it returned 20 before anything was saved.
    auto reader = ProfileDatabase::OpenForReading(path, nullptr);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetInt("Coins"), 20);
    EXPECT_EQ(reader->GetString("PlayerName"), "Ann");
}

// Reading a profile for a listing touches nothing: no folder, file or side file is made, and a
// profile that is missing or damaged is reported, never replaced or moved.
TEST(ProfileDatabase, OpenForReadingCreatesAndMovesNothing) {
    TempDir dir;
    std::string error;
    EXPECT_EQ(ProfileDatabase::OpenForReading(dir / "missing" / "profile.db", &error), nullptr);
    EXPECT_NE(error.find("no profile"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    EXPECT_EQ(ProfileDatabase::OpenForReading(dir / "profile.db", &error), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "profile.db"));
    // A path that exists but is a folder must be refused as well.
    EXPECT_EQ(ProfileDatabase::OpenForReading(dir.Path(), &error), nullptr);

    const auto path = dir / "profile.db";
    OpenOrFail(path)->SetInt("Coins", 42);
    // The listing is taken after the writing store has closed, then compared while the reader is
    // still open, when a side file would be present.
    const auto before = dir.NamesStartingWith("");
    auto db = ProfileDatabase::OpenForReading(path, &error);
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(db->GetInt("Coins"), 42);
    db->SetInt("Coins", 1);  // memory only
    EXPECT_EQ(dir.NamesStartingWith(""), before) << "no side file appeared";
    db.reset();
    // Finding 42 and not 1 shows that the reader's SetInt did not reach the file, even when the
    // reader was destroyed.
    EXPECT_EQ(OpenOrFail(path)->GetInt("Coins"), 42);

    testing::WriteBytes(path, "not a profile at all, just some bytes that are long enough");
    const std::string damaged = ReadBytes(path);
    EXPECT_EQ(ProfileDatabase::OpenForReading(path, &error), nullptr);
    EXPECT_NE(error.find("not a readable profile"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(path), damaged);
    EXPECT_TRUE(dir.NamesStartingWith("profile.db.bad-").empty());
}

}  // namespace
}  // namespace haulage
