// A profile file that cannot be read is set aside, never overwritten; a location that cannot be
// written is reported, never a crash.
#include "engine/store/ProfileDatabase.h"

#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace haulage {
namespace {

using testing::RandomBytes;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Damages profile files in many ways and checks what ProfileDatabase::Open makes of them. Each
// kDamage entry builds one bad file, and the parameterized test expects Open to move it away with
// its side files and start an empty profile. The other tests cover an empty file, repeated damage,
// single mistyped rows and paths that cannot be written. RawSql changes a file through SQLite
// directly, past ProfileDatabase, and its callers do so while no ProfileDatabase holds the file
// open.
void RawSql(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // A non-fatal check, so that the message is still freed and the connection closed when the SQL
    // fails. The message comes from SQLite's allocator and needs sqlite3_free, which accepts null.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// A profile large enough to span many pages, closed cleanly.
void WriteValidProfile(const std::filesystem::path& path) {
    std::string error;
    auto db = ProfileDatabase::Open(path, &error);
    ASSERT_TRUE(db) << error;
    // The tests below rely on these exact 600 entries: IntN holds N, and TextN holds 100 copies of
    // a letter that repeats every 26, so Text7 is all 'h' and Text27 all 'b'. The texts alone come
    // to 30000 bytes, which leaves room for the offsets damaged below.
    for (int n = 0; n < 300; ++n) {
        db->SetInt("Int" + std::to_string(n), n);
        db->SetString("Text" + std::to_string(n), std::string(100, static_cast<char>('a' + n % 26)));
    }
}

void Overwrite(const std::filesystem::path& path, std::size_t offset, const std::string& bytes) {
    std::string all = ReadBytes(path);
    // Replacing within the old bounds keeps the file size unchanged, so the content is the only
    // thing damaged.
    ASSERT_LE(offset + bytes.size(), all.size());
    all.replace(offset, bytes.size(), bytes);
    WriteBytes(path, all);
}

// The damage function gets a path where nothing exists yet and must create the file itself.
struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
};

const DamageCase kDamage[] = {
    {"truncated to half",
     [](const std::filesystem::path& p) {
         WriteValidProfile(p);
         std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
     }},
    {"truncated inside a page",
     [](const std::filesystem::path& p) {
         WriteValidProfile(p);
         // 1000 is not a multiple of a page size, so the file ends partway through its last page.
         std::filesystem::resize_file(p, std::filesystem::file_size(p) - 1000);
     }},
    {"shorter than its header",
     [](const std::filesystem::path& p) {
         WriteValidProfile(p);
         // An SQLite header takes 100 bytes, so even that is cut short.
         std::filesystem::resize_file(p, 60);
     }},
    {"garbage bytes", [](const std::filesystem::path& p) { WriteBytes(p, RandomBytes(20000, 1)); }},
    {"garbage over the header",
     [](const std::filesystem::path& p) {
         WriteValidProfile(p);
         // Covers exactly the 100-byte header and leaves the pages' remaining content intact.
         Overwrite(p, 0, RandomBytes(100, 2));
     }},
    {"garbage over a table page",
     [](const std::filesystem::path& p) {
         WriteValidProfile(p);
         // With 4096-byte pages this covers bytes 12296 to 16295, inside the fourth page. The file
         // header stays valid, so the damage shows only when that page is looked at.
         Overwrite(p, 4096 * 3 + 8, RandomBytes(4000, 3));
     }},
    {"another program's database",
     [](const std::filesystem::path& p) { RawSql(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);"); }},
    {"a newer layout",
     [](const std::filesystem::path& p) {
         WriteValidProfile(p);
         // The file stays a sound SQLite database; only its version number makes it unusable here.
         RawSql(p, "PRAGMA user_version = 2;");
     }},
    {"our id without our table",
     [](const std::filesystem::path& p) {
         WriteValidProfile(p);
         // The header still marks the file as a profile, so Open has to look for the table as
         // well.
         RawSql(p, "ALTER TABLE entries RENAME TO something_else;");
     }},
};

class DamagedProfile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedProfile, IsSetAsideAndAFreshProfileStarts) {
    TempDir dir;
    const auto path = dir / "profile.db";
    GetParam().damage(path);
    // A fatal assertion inside a helper returns from that helper alone, so the test has to stop
    // itself here.
    if (::testing::Test::HasFatalFailure()) return;
    // Side files of the damaged file must travel with it: a stale log replayed into the fresh
    // profile would bring the damage back.
    const std::string wal = RandomBytes(5000, 7), shm = RandomBytes(32768, 8);
    // Written after the damage step has closed its connections, because SQLite uses these same
    // names for its own side files and could replace or remove them.
    WriteBytes(dir / "profile.db-wal", wal);
    WriteBytes(dir / "profile.db-shm", shm);
    // Read before Open moves the file, for the byte comparison below.
    const std::string damaged = ReadBytes(path);

    // Capturing has to begin before Open, which writes the line looked for below.
    LogCapture log;
    std::string error;
    auto db = ProfileDatabase::Open(path, &error);
    ASSERT_TRUE(db) << error;
    EXPECT_TRUE(db->All().empty());

    const auto bad = dir.NamesStartingWith("profile.db.bad-");
    // The indexes below need the names in sorted order: the bare name, then "-shm", then "-wal".
    ASSERT_EQ(bad.size(), 3u);  // the file and its two side files
    const auto badPath = dir / bad[0];
    EXPECT_EQ(ReadBytes(badPath), damaged);
    EXPECT_EQ(bad[1], bad[0] + "-shm");
    EXPECT_EQ(bad[2], bad[0] + "-wal");
    EXPECT_EQ(ReadBytes(dir / bad[2]), wal);
    // "profile.db.bad-YYYYMMDDTHHMMSSZ"
    EXPECT_EQ(bad[0].size(), std::string("profile.db.bad-").size() + 16) << bad[0];
    EXPECT_EQ(bad[0].back(), 'Z');

    bool named = false;
    for (const std::string& line : log.Lines()) {
        // Both paths must stand in the same line; two lines with one path each do not count.
        named |= line.find(path.string()) != std::string::npos && line.find(badPath.string()) != std::string::npos;
    }
    EXPECT_TRUE(named) << "no line names both the file and where it went";

    // The fresh profile is a normal one.
    db->SetInt("Coins", 1000);
    // Closes the profile first, so the value read next comes from the file and not from the open
    // object.
    db.reset();
    db = ProfileDatabase::Open(path, &error);
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(db->GetInt("Coins"), 1000);
    // Still three: reopening the fresh profile set nothing further aside.
    EXPECT_EQ(dir.NamesStartingWith("profile.db.bad-").size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedProfile, ::testing::ValuesIn(kDamage),
                         [](const ::testing::TestParamInfo<DamageCase>& param) {
                             std::string n;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "another program's database" becomes
                             // "another_program_s_database". Case names must stay distinct after
                             // this. The cast matters because isalnum is undefined for negative
                             // char values.
                             for (char c : std::string(param.param.name)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

// An empty file holds nothing to lose: it simply becomes the profile.
TEST(ProfileDatabase, EmptyFileBecomesTheProfile) {
    TempDir dir;
    const auto path = dir / "profile.db";
    WriteBytes(path, "");
    std::string error;
    auto db = ProfileDatabase::Open(path, &error);
    ASSERT_TRUE(db) << error;
    db->SetInt("Coins", 3);
    db.reset();
    EXPECT_EQ(ProfileDatabase::Open(path, &error)->GetInt("Coins"), 3);
    EXPECT_TRUE(dir.NamesStartingWith("profile.db.bad-").empty());
}

TEST(ProfileDatabase, SecondDamageOnTheSameSecondGetsItsOwnName) {
    TempDir dir;
    const auto path = dir / "profile.db";
    std::string error;
    for (unsigned n = 0; n < 2; ++n) {
        // A different seed each round gives different garbage, which lets the comparison at the
        // end tell the two files apart. The profile opened below is a temporary and is closed
        // before the next round overwrites the path.
        WriteBytes(path, RandomBytes(8192, 20 + n));
        ASSERT_TRUE(ProfileDatabase::Open(path, &error)) << error;
    }
    // Usually "X" and "X-2"; two distinct files whichever second each one fell in.
    const auto bad = dir.NamesStartingWith("profile.db.bad-");
    // One file per round: no side files lie beside the garbage, so none are moved with it.
    ASSERT_EQ(bad.size(), 2u);
    EXPECT_NE(ReadBytes(dir / bad[0]), ReadBytes(dir / bad[1]));
}

// One value that does not match its type (an edit by hand, a tool of another program) costs
// that key alone: every other key of the profile is kept and nothing is set aside.
TEST(ProfileDatabase, AMistypedRowResetsThatKeyAloneAndKeepsEveryOtherKey) {
    struct Case {
        const char* what;
        const char* sql;
        const char* key;
    };
    // The numbers sit just outside their types: 4294967296 is 2^32, one more than 32 bits can
    // hold, and 5000000000 exceeds the int maximum of 2147483647.
    const Case cases[] = {
        {"text under an int key", "UPDATE entries SET value = 'a lot' WHERE key = 'Int7';", "Int7"},
        {"a float pattern out of range", "INSERT INTO entries VALUES('BestTime1', 1, 4294967296);", "BestTime1"},
        {"an int beyond 32 bits", "UPDATE entries SET value = 5000000000 WHERE key = 'Int8';", "Int8"},
        {"a number under a string key", "UPDATE entries SET value = 12 WHERE key = 'Text3';", "Text3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto path = dir / "profile.db";
        WriteValidProfile(path);
        RawSql(path, c.sql);
        LogCapture log;
        std::string error;
        auto db = ProfileDatabase::Open(path, &error);
        ASSERT_TRUE(db) << error;
        EXPECT_FALSE(db->HasKey(c.key));
        // Exactly one key may be reported, so a reset that spreads to neighbours fails here.
        EXPECT_EQ(db->ResetKeys(), std::vector<std::string>{c.key});
        for (int n = 0; n < 300; ++n) {
            const std::string i = "Int" + std::to_string(n), t = "Text" + std::to_string(n);
            if (i != c.key) {
                EXPECT_EQ(db->GetInt(i), n) << i;
            }
            if (t != c.key) {
                EXPECT_EQ(db->GetString(t), std::string(100, static_cast<char>('a' + n % 26))) << t;
            }
        }
        // The quotes keep a longer key such as Int70 from passing for Int7.
        EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\"")) << "the log names the key";
        EXPECT_TRUE(dir.NamesStartingWith("profile.db.bad-").empty()) << "the profile is not set aside";
        db.reset();
        // The bad row left the file with it: the next run starts clean.
        LogCapture again;
        db = ProfileDatabase::Open(path, &error);
        ASSERT_TRUE(db) << error;
        EXPECT_TRUE(db->ResetKeys().empty());
        EXPECT_FALSE(again.Contains(c.key));
        // The profile starts with 600 entries. The updates spoil one of them, leaving 599; the
        // BestTime1 case inserts an extra row that is then dropped, leaving all 600.
        EXPECT_EQ(db->All().size(), 599u + (std::string(c.key) == "BestTime1" ? 1u : 0u));
    }
}

TEST(ProfileDatabase, UnwritableLocationGivesAnErrorNotACrash) {
    TempDir dir;
    WriteBytes(dir / "a-file", "not a folder");
    std::filesystem::create_directories(dir / "a-folder");
    const std::filesystem::path cases[] = {
        dir / "a-file" / "profile.db",           // the parent is a regular file
        dir / "a-file" / "deeper" / "profile.db",
        dir / "a-folder",                        // the path is a folder
        "/proc/haulage-no-such-dir/profile.db",  // a folder that cannot be created
        "/proc/profile.db",                      // a folder where files cannot be created
        "",
    };
    for (const auto& path : cases) {
        SCOPED_TRACE(path.string());
        std::string error;
        EXPECT_EQ(ProfileDatabase::Open(path, &error), nullptr);
        EXPECT_FALSE(error.empty());
        // The error has to fit on a single line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
        // An empty path has no parent folder for the message to name.
        if (!path.empty()) {
            EXPECT_NE(error.find(path.parent_path().string()), std::string::npos) << error;
        }
        // The error pointer is optional: the same failure without one must also return null.
        EXPECT_EQ(ProfileDatabase::Open(path, nullptr), nullptr);
    }
    // The file standing where a folder was needed must not be replaced or changed by the attempts.
    EXPECT_EQ(ReadBytes(dir / "a-file"), "not a folder");
}

}  // namespace
}  // namespace haulage
