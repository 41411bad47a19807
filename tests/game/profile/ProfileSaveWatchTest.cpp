// The player is told on screen, once, when progress cannot be saved; the notice clears itself.
#include "support/ServicesFixture.h"

#include "engine/store/ProfileDatabase.h"
#include "engine/ui/ScreenNotice.h"
#include "engine/ui/UI.h"
#include "game/profile/ProfileSaveWatch.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace haulage;

namespace {

// A second SQLite connection holds the write lock on the profile file, so that writes through
// ProfileStore really fail. ProfileSaveWatch runs as an engine subsystem and turns such a failure
// into a ScreenNotice during Step, so each check of the notice follows a step. The notice gives
// the text now on screen, while the captured log tells how often the player was told.
class ProfileSaveWatchTest : public test::ServicesTest {
protected:
    ProfileSaveWatchTest() {
        UISystem::Install(engine);
        engine.AddSubsystem(std::make_unique<ProfileSaveWatch>());
        std::string error;
        db = ProfileDatabase::Open(dir / "profile.db", &error);
        EXPECT_TRUE(db) << error;
        ProfileStore::Use(db.get());
        engine.BuildScene([] { GameObject::Create("Something"); }, "Menu", 1);
        engine.Step();
    }
    // The lock goes first, so the database is not left blocked when it closes. The store is
    // detached here because db, a member, is destroyed only after this body.
    ~ProfileSaveWatchTest() override {
        Unlock();
        ProfileStore::Use(nullptr);
    }
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without a write of its own, and keeps it
    // until Unlock commits.
    void Lock() {
        ASSERT_EQ(sqlite3_open((dir / "profile.db").c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    // Does nothing without an open lock, so the destructor can call it whether or not the test has
    // already unlocked.
    void Unlock() {
        if (!other) return;
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        other = nullptr;
    }
    // Counts log lines because the current notice text cannot show whether the same message was
    // raised twice.
    static int Shown(const LogCapture& log) {
        const auto lines = log.Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("on screen: Progress cannot be saved") != std::string::npos;
        }));
    }
    Engine engine;
    std::unique_ptr<ProfileDatabase> db;
    sqlite3* other = nullptr;
};

}  // namespace

TEST_F(ProfileSaveWatchTest, ThePlayerIsToldOnceWhenProgressCannotBeSavedAndTheNoticeClears) {
    LogCapture log;
    ProfileStore::SetInt("Coins", 5);
    engine.Step();
    EXPECT_EQ(ScreenNotice::Current(), "") << "nothing to tell while saving works";

    Lock();
    ProfileStore::SetInt("Coins", 6);
    engine.Step();
    EXPECT_NE(ScreenNotice::Current().find("Progress cannot be saved"), std::string::npos) << ScreenNotice::Current();
    EXPECT_NE(ScreenNotice::Current().find("locked"), std::string::npos) << ScreenNotice::Current();
    for (int i = 0; i < 20; ++i) {
        ProfileStore::SetInt("Coins", 7 + i);
        engine.Step();
    }
    EXPECT_EQ(Shown(log), 1) << "told once, not at every write";
    // The notice stays a few seconds of real time, also in a paused game, then goes.
    Time::timeScale = 0.0f;
    engine.RunFor(9.0f);
    Time::timeScale = 1.0f;
    EXPECT_EQ(ScreenNotice::Current(), "");

    // It takes no touch: a tap reaches what lies beneath.
    GameObject* notice = GameObject::Find(ScreenNotice::kObjectName);
    // The object is still found after its text has cleared, so it must not block touches while it
    // shows nothing.
    ASSERT_NE(notice, nullptr);
    for (Graphic* g : notice->GetComponentsInChildren<Graphic>(true)) EXPECT_FALSE(g->raycastTarget) << g->gameObject().name;

    Unlock();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Nothing is written in this loop: the failed state has to clear through the database's own
    // work once the lock is gone. The deadline keeps a database that never recovers from hanging
    // the test.
    while (db->LastWriteFailed() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(db->LastWriteFailed());
    // Lets the watch see that saving works again, without a message, before the next failure.
    engine.Step();
    EXPECT_EQ(Shown(log), 1);
    // A new failure later on is a new thing to tell.
    Lock();
    ProfileStore::SetInt("Coins", 100);
    engine.Step();
    EXPECT_EQ(Shown(log), 2);
    // The notice outlives a scene change.
    engine.BuildScene([] { GameObject::Create("Elsewhere"); }, "Career", 2);
    engine.Step();
    EXPECT_NE(ScreenNotice::Current(), "");
}
