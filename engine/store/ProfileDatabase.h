#pragma once
// The player's profile: a persistent key-value file of 32-bit ints, 32-bit floats and strings.
//
// Backed by one SQLite file in WAL mode with synchronous=NORMAL: every write is its own committed
// transaction, so a killed process loses nothing it was told was written and a power cut can at
// worst roll back to an earlier committed state, never leave a half value or a corrupt file.
// Reads are served from an in-memory mirror and never touch the disk.
//
// Threads: the game writes from the main thread only, but every method takes an internal mutex,
// so a stray call from another thread is safe (just serialised). Copying the log back into the
// main file (a checkpoint, with its fsyncs) runs on a thread of its own so that no write stalls.
// A write never waits for a lock: when another process holds the file, or the disk is full, the
// value is kept in memory and the same thread saves it as soon as it can (and so does the next
// write), so a frame never stalls on the profile.
//
// One process per profile file: two processes writing the same file stay consistent on disk,
// but neither sees the other's writes in its mirror.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace haulage {

class ProfileDatabase {
public:
    enum class Type { Int, Float, String };
    struct Entry {
        std::string key;
        Type type;
        std::int32_t i;
        float f;
        std::string s;
    };

    // The version of the file layout written by this build. Older versions are migrated on open;
    // a file from a newer release is set aside like a damaged one.
    static constexpr int kSchemaVersion = 1;
    // PRAGMA application_id of every profile file ("HAUL"), so that an unrelated SQLite file is
    // never mistaken for a profile.
    static constexpr std::int32_t kApplicationId = 0x4841554C;

    // Opens or creates the profile file. A file that is not a valid profile (truncated, garbage,
    // a schema or version this build cannot read) is renamed aside to "<path>.bad-<UTC timestamp>"
    // together with its -wal/-shm/-journal side files, an error naming both paths is logged and a
    // fresh profile starts. Returns nullptr and fills *error (one line) when the location cannot be
    // used: the folder cannot be created or written, the path is a folder, the file is locked by
    // another process, or a damaged file cannot be moved aside. A row whose value does not match
    // its type is dropped alone (logged, listed in ResetKeys()); every other key is kept. Never throws.
    static std::unique_ptr<ProfileDatabase> Open(const std::filesystem::path& path, std::string* error);
    // Reads an existing profile and closes the file again: creates, moves and writes nothing (not
    // even the log's side files when the file was closed cleanly). Writes to the result stay in
    // memory. Returns nullptr with *error when there is no file there or it is not a readable profile.
    static std::unique_ptr<ProfileDatabase> OpenForReading(const std::filesystem::path& path, std::string* error);
    // A profile that lives for this run only (tests, or when the profile file cannot be used).
    static std::unique_ptr<ProfileDatabase> OpenInMemory();

    ~ProfileDatabase();
    ProfileDatabase(const ProfileDatabase&) = delete;
    ProfileDatabase& operator=(const ProfileDatabase&) = delete;

    // An absent key, or a key holding another type, reads as that type's absent value.
    std::int32_t GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    // Writing a key with another type replaces it with that type. Each write is committed to the
    // file before it returns. A write that fails (full disk, read-only file) is logged and still
    // visible to reads for the rest of the run; it is saved again with the next write that succeeds.
    void SetInt(std::string_view key, std::int32_t v);
    void SetFloat(std::string_view key, float v);
    void SetString(std::string_view key, std::string_view v);

    // Every key, sorted by key.
    std::vector<Entry> All() const;
    // Empty for an in-memory profile.
    const std::filesystem::path& Path() const;
    // True while the most recent write could not be saved: some values of this run exist in
    // memory only. A later successful write (or the store's own retry) saves them all and clears it.
    bool LastWriteFailed() const;
    // How many times saving has started failing in this run (a failure after a recovery counts
    // again); with the reason of the latest. For telling the player once per failure.
    int SaveFailureCount() const;
    std::string LastSaveFailure() const;
    // Keys whose row in the file could not be read at open (a value not of its type): each was
    // dropped alone and reads as absent.
    const std::vector<std::string>& ResetKeys() const { return resetKeys_; }
    // How long the store waits before it tries again to save what could not be saved.
    static constexpr int kRetryMilliseconds = 500;

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    enum class OpenResult { Ok, Damaged, Failed };

    ProfileDatabase() = default;
    OpenResult OpenFile(std::string* reason);
    OpenResult Inspect(std::string* reason, bool* fresh);
    OpenResult CreateSchema(std::string* reason);
    OpenResult Load(std::string* reason);
    bool Prepare(std::string* reason);
    void StartWorker(bool wal);
    void WorkerLoop();
    void StopWorker();
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int frames);
    void DropResetRows();
    void Close();

    void Set(std::string_view key, Value value);
    bool WriteOne(std::string_view key, const Value& value);
    // Saves the unsaved values, and `key` with them when it is not empty, in one transaction.
    bool WriteWithPending(std::string_view key);
    bool Step(sqlite3_stmt* statement);
    // After a failed write (mutex_ held): rolls back, remembers `key` as unsaved, logs, and asks
    // the worker to try again.
    void SaveFailed(std::string_view key);
    void SaveSucceeded(std::string_view key);
    // The worker's retry (takes mutex_).
    void RetryPending();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;

    // The worker thread: checkpoints on its own connection when the log has grown long enough,
    // and saves unsaved values again every kRetryMilliseconds while there are any.
    sqlite3* checkpointDb_ = nullptr;
    std::thread worker_;
    std::mutex workerMutex_;
    std::condition_variable workerWake_;
    bool checkpointDue_ = false;
    bool retryDue_ = false;
    bool stopping_ = false;
    std::atomic<bool> checkpointing_{false};  // the worker is copying the log into the file

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
    // Keys whose value in memory has not reached the file, after a failed write.
    std::set<std::string, std::less<>> pending_;
    bool lastWriteFailed_ = false;
    std::atomic<int> saveFailureCount_{0};  // read every frame without the mutex
    std::string lastSaveFailure_;
    // Why the most recent statement failed, read before a rollback replaces SQLite's message.
    std::string failure_;
    std::vector<std::string> resetKeys_;
};

}  // namespace haulage
