/*
 * Checks that the static ProfileStore calls act on the database last given to Use(), and that the
 * default save location follows the environment. The first test writes through the store, closes
 * the file, then opens it again to prove that the values reached disk. The store is shared by the
 * whole process, so ResetStore switches it back when a test ends. EnvVar does the same for
 * environment variables.
 */
#include "engine/store/ProfileStore.h"

#include "tests/engine/store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace haulage {
namespace {

// Leaves the store on a fresh in-memory profile whatever the test did.
struct ResetStore {
    ~ResetStore() { ProfileStore::Use(nullptr); }
};

TEST(ProfileStore, ForwardsToTheChosenDatabase) {
    ResetStore reset;
    // Inside namespace haulage, testing:: finds haulage::testing from the support header, not the
    // gtest namespace.
    testing::TempDir dir;
    const auto path = dir / "profile.db";
    std::string error;
    {
        auto db = ProfileDatabase::Open(path, &error);
        ASSERT_TRUE(db) << error;
        ProfileStore::Use(db.get());
        EXPECT_EQ(&ProfileStore::Database(), db.get());
        ProfileStore::SetInt("Coins", 1000);
        ProfileStore::SetFloat("Sensitivity", 1.5f);
        ProfileStore::SetString("PlayerName", "Player 01");
        EXPECT_EQ(db->GetInt("Coins"), 1000);
        EXPECT_TRUE(ProfileStore::HasKey("PlayerName"));
        // Coins holds an integer, and the string getter must not convert it to "1000".
        EXPECT_EQ(ProfileStore::GetString("Coins"), "");
        // Detaches the store before db goes out of scope at the closing brace, as the store was
        // using this very object.
        ProfileStore::Use(nullptr);
    }
    auto db = ProfileDatabase::Open(path, &error);
    ASSERT_TRUE(db) << error;
    ProfileStore::Use(db.get());
    EXPECT_EQ(ProfileStore::GetInt("Coins"), 1000);
    EXPECT_EQ(ProfileStore::GetFloat("Sensitivity"), 1.5f);
    EXPECT_EQ(ProfileStore::GetString("PlayerName"), "Player 01");
}

TEST(ProfileStore, UseNullptrStartsAFreshPrivateProfile) {
    ResetStore reset;
    ProfileStore::Use(nullptr);
    ProfileStore::SetInt("Coins", 5);
    EXPECT_EQ(ProfileStore::GetInt("Coins"), 5);
    EXPECT_TRUE(ProfileStore::Database().Path().empty());
    // A second switch must not bring back the earlier in-memory profile, so Coins is gone.
    ProfileStore::Use(nullptr);
    EXPECT_FALSE(ProfileStore::HasKey("Coins"));
    EXPECT_EQ(ProfileStore::GetInt("Coins"), 0);
}

class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // Copies the old value before setenv or unsetenv can change the storage getenv points to.
        // A variable that was unset leaves saved_ empty, and the destructor then unsets it again.
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvVar() {
        if (saved_) ::setenv(name_, saved_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(ProfileStore, DefaultLocationFollowsTheXdgRules) {
    struct Case {
        std::optional<std::string> xdg;
        const char* expected;
    } const cases[] = {
        {"/data/me", "/data/me/haulage"},
        {std::nullopt, "/home/me/.local/share/haulage"},
        {"", "/home/me/.local/share/haulage"},
        {"relative/dir", "/home/me/.local/share/haulage"},  // relative paths are ignored
    };
    EnvVar home("HOME", "/home/me");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        // Lives for one pass of the loop, so each case starts from the original variable.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DefaultDataDir(), std::filesystem::path(c.expected));
        EXPECT_EQ(DefaultProfilePath(), std::filesystem::path(c.expected) / "profile.db");
    }
}

}  // namespace
}  // namespace haulage
