// What survives a killed process and a failing disk.
#include "engine/store/ProfileDatabase.h"

#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace haulage {
namespace {

using testing::TempDir;

constexpr int kSlots = 64;

// The string written at step i: long enough to span pages, so a torn write would show.
std::string Pattern(int i) {
    const std::string unit = "<" + std::to_string(i) + ">";
    std::string s;
    const std::size_t length = 300 + static_cast<std::size_t>(i) * 7919u % 5000u;
    while (s.size() < length) s += unit;
    return s;
}

std::string SlotKey(int i) { return "Slot" + std::to_string(i % kSlots); }

// The child: step after step, writes a slot string, a float and then the counter, and reports
// each step through the pipe once all three are committed. A write that found the file busy (the
// store's own checkpointer, on a loaded machine) is saved again by the store's thread; the step is
// reported only once that has happened. Never returns.
[[noreturn]] void WriterChild(const std::filesystem::path& path, int reportFd) {
    std::string error;
    auto db = ProfileDatabase::Open(path, &error);
    if (!db) _exit(3);
    const int start = db->HasKey("Counter") ? db->GetInt("Counter") + 1 : 0;
    for (int i = start;; ++i) {
        db->SetString(SlotKey(i), Pattern(i));
        db->SetFloat("Half", static_cast<float>(i) * 0.5f);
        db->SetInt("Counter", i);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (db->LastWriteFailed()) {
            if (std::chrono::steady_clock::now() > giveUp) _exit(4);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (::write(reportFd, &i, sizeof i) != sizeof i) _exit(5);
    }
}

// Starts a writer, kills it with SIGKILL once it has reported `steps` steps, and returns the last
// step it reported.
int RunAndKill(const std::filesystem::path& path, int steps) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        WriterChild(path, fds[1]);
    }
    ::close(fds[1]);
    int last = -1, seen = 0, step = 0;
    while (::read(fds[0], &step, sizeof step) == sizeof step) {
        last = step;
        if (++seen == steps) ::kill(pid, SIGKILL);
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself, status " << status;
    return last;
}

TEST(ProfileDatabase, KilledWriterLosesNoCommittedWriteAndLeavesNoHalfValue) {
    TempDir dir;
    const auto path = dir / "profile.db";
    // Kill points chosen to land early, mid-way and after several checkpoints of the log.
    for (const int steps : {3, 1700, 4100, 650, 2900, 40, 1200, 3500}) {
        SCOPED_TRACE(steps);
        const int reported = RunAndKill(path, steps);
        ASSERT_GE(reported, 0);

        LogCapture log;
        std::string error;
        auto db = ProfileDatabase::Open(path, &error);
        ASSERT_TRUE(db) << error;
        EXPECT_FALSE(log.Contains("not a readable profile"));
        // Every reported step is there; at most the step in flight went further.
        const int counter = db->GetInt("Counter");
        ASSERT_GE(counter, reported);
        ASSERT_LE(counter, reported + 1);
        const float half = db->GetFloat("Half");
        EXPECT_TRUE(half == static_cast<float>(counter) * 0.5f || half == static_cast<float>(counter + 1) * 0.5f)
            << half;
        for (int slot = 0; slot < kSlots && slot <= counter + 1; ++slot) {
            SCOPED_TRACE(slot);
            // The last step up to `counter` that wrote this slot, or the step in flight.
            const int expected = counter - ((counter - slot) % kSlots + kSlots) % kSlots;
            const std::string value = db->GetString(SlotKey(slot));
            if (slot == (counter + 1) % kSlots && value == Pattern(counter + 1)) continue;
            if (expected < 0) {
                EXPECT_FALSE(db->HasKey(SlotKey(slot)));
            } else {
                EXPECT_EQ(value, Pattern(expected)) << "slot holds " << value.substr(0, 40);
            }
        }
    }
    EXPECT_TRUE(dir.NamesStartingWith("profile.db.bad-").empty());
}

// Caps the size any file of this process may grow to, as a full disk would; writes past it fail
// with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = saved_;
        lim.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

std::uintmax_t LargestFile(const TempDir& dir) {
    std::uintmax_t largest = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) largest = std::max(largest, e.file_size());
    return largest;
}

TEST(ProfileDatabase, FailedWriteIsLoggedKeepsEarlierValuesAndIsSavedOnceWritingWorksAgain) {
    TempDir dir;
    const auto path = dir / "profile.db";
    std::string error;
    auto db = ProfileDatabase::Open(path, &error);
    ASSERT_TRUE(db) << error;
    db->SetInt("Coins", 1000);
    db->SetString("PlayerName", "Ann");
    const std::string big(4 << 20, 'x');
    LogCapture recovered;  // the store's own retry may save everything the moment space is back
    {
        FileSizeLimit full(LargestFile(dir) + 8192);
        LogCapture log;
        db->SetString("Big", big);
        EXPECT_TRUE(db->LastWriteFailed());
        EXPECT_TRUE(log.Contains("could not save \"Big\"")) << (log.Lines().empty() ? "" : log.Lines().back());
        EXPECT_TRUE(log.Contains(path.string()));
        // The run goes on: earlier values and the unsaved one read back.
        EXPECT_EQ(db->GetInt("Coins"), 1000);
        EXPECT_EQ(db->GetString("Big"), big);
        // A small write after it goes to the file together with the unsaved one, so it fails too.
        db->SetInt("Coins", 900);
        EXPECT_TRUE(db->LastWriteFailed());
        EXPECT_EQ(db->GetInt("Coins"), 900);

        // Meanwhile the file holds the last saved state, whole.
        auto other = ProfileDatabase::Open(path, &error);
        ASSERT_TRUE(other) << error;
        EXPECT_EQ(other->GetInt("Coins"), 1000);
        EXPECT_FALSE(other->HasKey("Big"));
        other.reset();
    }
    // Space again: rewriting an unsaved value with the same value still saves it, and everything
    // that was waiting goes with it (unless the store's own retry saved it a moment earlier).
    db->SetString("Big", big);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (db->LastWriteFailed() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(db->LastWriteFailed());
    EXPECT_TRUE(recovered.Contains("saving works again"));
    db->SetInt("Level", 3);
    db.reset();

    db = ProfileDatabase::Open(path, &error);
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(db->GetInt("Coins"), 900);
    EXPECT_EQ(db->GetString("PlayerName"), "Ann");
    EXPECT_EQ(db->GetString("Big"), big);
    EXPECT_EQ(db->GetInt("Level"), 3);
    EXPECT_TRUE(dir.NamesStartingWith("profile.db.bad-").empty());
}

std::uintmax_t SizeOf(const std::filesystem::path& p) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(p, ec);
    return ec ? 0 : size;
}

// Between the game's writes the log is copied back into the file by the store itself, without
// waiting for another write.
// A write that found the file busy while the store's own thread copied the log back is saved again
// by that thread; true once nothing waits to be saved (bounded wait).
bool EverythingSavedSoon(const ProfileDatabase& db) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (db.LastWriteFailed() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !db.LastWriteFailed();
}

TEST(ProfileDatabase, LogIsCopiedBackBetweenWrites) {
    TempDir dir;
    const auto path = dir / "profile.db";
    std::string error;
    auto db = ProfileDatabase::Open(path, &error);
    ASSERT_TRUE(db) << error;
    const std::uintmax_t before = SizeOf(path);
    for (int n = 0; n < 300; ++n) db->SetString("Key" + std::to_string(n), std::string(1500, 'v'));
    // The new pages reach the main file only through a checkpoint.
    const std::uintmax_t written = before + 300u * 1500u;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (SizeOf(path) <= written && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(SizeOf(path), written);
    EXPECT_TRUE(EverythingSavedSoon(*db));
}

// Even a long burst of writes does not make the log grow without end, and a clean close leaves the
// profile as one file.
TEST(ProfileDatabase, LogStaysBoundedUnderABurstAndIsRemovedOnClose) {
    TempDir dir;
    const auto path = dir / "profile.db";
    const auto wal = dir / "profile.db-wal";
    std::string error;
    auto db = ProfileDatabase::Open(path, &error);
    ASSERT_TRUE(db) << error;
    db->SetInt("Coins", 0);
    const std::uintmax_t start = SizeOf(wal);
    constexpr std::uintmax_t kFrame = 4096 + 24;  // each committed write appends at least one page
    bool restarted = false;
    for (std::int32_t n = 1; !restarted && n <= 20000; ++n) {
        db->SetInt("Coins", n);
        // Without checkpoints the log grows by a frame per write; after one, writing starts over
        // at the beginning of the log and the file stops growing.
        restarted = SizeOf(wal) < start + static_cast<std::uintmax_t>(n) * kFrame;
    }
    EXPECT_TRUE(restarted);
    EXPECT_TRUE(EverythingSavedSoon(*db));
    const std::int32_t coins = db->GetInt("Coins");
    db.reset();
    EXPECT_FALSE(std::filesystem::exists(wal));
    db = ProfileDatabase::Open(path, &error);
    ASSERT_TRUE(db) << error;
    EXPECT_EQ(db->GetInt("Coins"), coins);
}

}  // namespace
}  // namespace haulage
