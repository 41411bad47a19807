#include "engine/store/ProfileDatabase.h"

#include "engine/core/Log.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <thread>

namespace haulage {
namespace fs = std::filesystem;

namespace {

// Types as stored in the "type" column. Floats are stored as their 32-bit pattern in an integer,
// because SQLite stores doubles and turns NaN into NULL: the pattern keeps every float exact.
constexpr int kIntType = 0;
constexpr int kFloatType = 1;
constexpr int kStringType = 2;

// How long opening waits for another process's lock. Writes never wait: a busy file makes the
// write fail at once and the value is saved again later (see Set), so no frame stalls on it.
constexpr int kOpenBusyTimeoutMs = 1000;
// Log length (in pages) that wakes the background checkpointer. Between the game's writes it
// catches up, and the next write starts the log over, so the log stays near 2 MB.
constexpr int kCheckpointFrames = 500;
// Under a long burst of writes a background checkpoint never catches up with the writer, so the
// log could not start over; past this length the writer checkpoints itself, as SQLite would.
constexpr int kWriterCheckpointFrames = 4 * kCheckpointFrames;
// How many times (100 us apart) a write that meets the store's own checkpointer tries again.
constexpr int kCheckpointWaitTries = 200;

// Side files SQLite keeps beside the main file. A stale -wal or hot -journal beside a fresh profile
// would be replayed into it, so they always travel with the main file when it is set aside.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE entries("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type INTEGER NOT NULL CHECK (type BETWEEN 0 AND 2),"
    "  value ANY NOT NULL"
    ") STRICT, WITHOUT ROWID;"
    "PRAGMA application_id = 1212241228;"  // ProfileDatabase::kApplicationId
    "PRAGMA user_version = 1;"             // ProfileDatabase::kSchemaVersion
    "COMMIT;";
static_assert(ProfileDatabase::kApplicationId == 1212241228);
static_assert(ProfileDatabase::kSchemaVersion == 1);

// Errors that mean the file itself is not a readable profile, as opposed to a location or a lock
// problem that must leave the file alone.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string ErrorOf(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int err = db ? sqlite3_system_errno(db) : 0;
    const int primary = rc & 0xff;
    if (err != 0 && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL ||
                     primary == SQLITE_READONLY || primary == SQLITE_PERM)) {
        text += fmt::format(" ({})", std::strerror(err));
    }
    return text;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path r = p;
    r += std::string(suffix);
    return r;
}

bool ExistsOrLink(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Renames the profile and its side files to "<path>.bad-<stamp>[-n]". Returns false, with the reason,
// when the file could not be moved; the file is then left where it was.
bool SetAside(const fs::path& path, fs::path* badPath, std::string* reason) {
    const std::string stamp = UtcStamp();
    fs::path bad = WithSuffix(path, ".bad-" + stamp);
    for (int n = 2; ExistsOrLink(bad) || ExistsOrLink(WithSuffix(bad, "-wal")); ++n) {
        bad = WithSuffix(path, fmt::format(".bad-{}-{}", stamp, n));
    }
    std::error_code ec;
    fs::rename(path, bad, ec);
    if (ec) {
        *reason = fmt::format("cannot rename it to {}: {}", bad.string(), ec.message());
        return false;
    }
    for (const char* suffix : kSideSuffixes) {
        const fs::path side = WithSuffix(path, suffix);
        if (!ExistsOrLink(side)) continue;
        fs::rename(side, WithSuffix(bad, suffix), ec);
        if (ec && !fs::remove(side, ec)) {
            *reason = fmt::format("moved the file to {} but cannot move or remove {}: {}", bad.string(),
                                  side.string(), ec.message());
            return false;
        }
    }
    *badPath = bad;
    return true;
}

// Checks the folder before SQLite does, for a message that says what is wrong.
bool CheckLocation(const fs::path& path, std::string* error) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (fs::is_directory(st)) {
        *error = fmt::format("Cannot use profile {}: it is a folder", path.string());
        return false;
    }
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        *error = fmt::format("Cannot use profile {}: it is not a regular file", path.string());
        return false;
    }
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    fs::create_directories(folder, ec);
    if (ec) {
        *error = fmt::format("Cannot create the profile folder {}: {}", folder.string(), ec.message());
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        *error = fmt::format("Cannot use the profile folder {}: it is not a folder", folder.string());
        return false;
    }
    // The journal's side files are created beside the profile, so the folder itself must be writable.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        *error = fmt::format("Cannot write in the profile folder {}: {}", folder.string(), std::strerror(errno));
        return false;
    }
    return true;
}

bool SameValue(const std::variant<std::int32_t, float, std::string>& a,
               const std::variant<std::int32_t, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// A value as --dump-profile shows it ("int\t5", "float\t0.5", "string\tAnn").
std::string Shown(const std::variant<std::int32_t, float, std::string>& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return fmt::format("int\t{}", *i);
    if (const auto* f = std::get_if<float>(&v)) return fmt::format("float\t{}", *f);
    return "string\t" + std::get<std::string>(v);
}

}  // namespace

std::unique_ptr<ProfileDatabase> ProfileDatabase::Open(const fs::path& path, std::string* error) {
    std::string scratch;
    std::string& err = error ? *error : scratch;
    err.clear();
    try {
        if (path.empty()) {
            err = "Cannot open a profile: the path is empty";
            return nullptr;
        }
        if (!CheckLocation(path, &err)) return nullptr;
        // Twice at most: the second time the damaged file has been moved aside and a new one is made.
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::unique_ptr<ProfileDatabase> db(new ProfileDatabase());
            db->path_ = path;
            std::string reason;
            const OpenResult result = db->OpenFile(&reason);
            if (result == OpenResult::Ok) {
                Log::Info("Profile {} opened ({} keys)", path.string(), db->values_.size());
                return db;
            }
            db->Close();
            if (result == OpenResult::Failed || attempt == 1) {
                err = fmt::format("Cannot open profile {}: {}", path.string(), reason);
                return nullptr;
            }
            fs::path bad;
            std::string moveError;
            if (!SetAside(path, &bad, &moveError)) {
                err = fmt::format("Profile {} is not a readable profile ({}) and {}; it was left untouched",
                                  path.string(), reason, moveError);
                return nullptr;
            }
            Log::Error("Profile {} is not a readable profile ({}). It was moved aside to {} and a fresh "
                       "profile starts.",
                       path.string(), reason, bad.string());
        }
        return nullptr;
    } catch (const std::exception& e) {
        err = fmt::format("Cannot open profile {}: {}", path.string(), e.what());
        return nullptr;
    }
}

std::unique_ptr<ProfileDatabase> ProfileDatabase::OpenInMemory() {
    return std::unique_ptr<ProfileDatabase>(new ProfileDatabase());
}

std::unique_ptr<ProfileDatabase> ProfileDatabase::OpenForReading(const fs::path& path, std::string* error) {
    std::string scratch;
    std::string& err = error ? *error : scratch;
    err.clear();
    try {
        std::error_code ec;
        const fs::file_status st = fs::status(path, ec);
        if (path.empty() || !fs::exists(st)) {
            err = fmt::format("there is no profile at {}", path.string());
            return nullptr;
        }
        if (!fs::is_regular_file(st)) {
            err = fmt::format("{} is not a profile file", path.string());
            return nullptr;
        }
        std::unique_ptr<ProfileDatabase> db(new ProfileDatabase());
        db->path_ = path;
        // A cleanly closed profile is one file: read it as immutable, which takes no lock and makes
        // no side files. A log left by a killed run must be read too, so then SQLite reads normally
        // (read-only; the log's side files are already there).
        const bool hasLog = ExistsOrLink(WithSuffix(path, "-wal"));
        std::string uri = "file:";
        for (char c : fs::absolute(path, ec).string()) {
            if (c == '?' || c == '#' || c == '%') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
            else uri += c;
        }
        if (!hasLog) uri += "?immutable=1";
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
        const int rc = sqlite3_open_v2(uri.c_str(), &db->db_, flags, nullptr);
        std::string reason;
        OpenResult result = OpenResult::Failed;
        if (rc != SQLITE_OK) {
            reason = ErrorOf(db->db_, rc);
        } else {
            sqlite3_busy_timeout(db->db_, kOpenBusyTimeoutMs);
            bool fresh = false;
            result = db->Inspect(&reason, &fresh);
            if (result == OpenResult::Ok && !fresh) result = db->Load(&reason);
        }
        db->Close();  // from here on the profile lives in memory only
        if (result == OpenResult::Ok) return db;
        err = result == OpenResult::Damaged
                  ? fmt::format("{} is not a readable profile ({})", path.string(), reason)
                  : fmt::format("cannot read profile {}: {}", path.string(), reason);
        return nullptr;
    } catch (const std::exception& e) {
        err = fmt::format("cannot read profile {}: {}", path.string(), e.what());
        return nullptr;
    }
}

ProfileDatabase::~ProfileDatabase() {
    StopWorker();
    if (db_ && !pending_.empty() && WriteWithPending({})) pending_.clear();  // one last try
    if (!pending_.empty()) {
        Log::Error("Profile {}: {} values of this run could not be saved", path_.string(), pending_.size());
    }
    Close();
}

ProfileDatabase::OpenResult ProfileDatabase::OpenFile(std::string* reason) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        *reason = ErrorOf(db_, rc);
        return OpenResult::Failed;
    }
    sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);
    // Until the file is known to be a profile, closing must not checkpoint a WAL into it: a file
    // that is set aside keeps exactly the bytes it had.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    bool fresh = false;
    OpenResult result = Inspect(reason, &fresh);
    if (result != OpenResult::Ok) return result;

    // WAL with synchronous=NORMAL: a commit is one append to the log without fsync; the log is
    // synced at checkpoints. A killed process loses nothing committed; a power cut may lose the
    // latest commits but never corrupts the file.
    sqlite3_stmt* mode = nullptr;
    bool wal = false;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(mode);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(mode, 0);
        wal = text && std::strcmp(reinterpret_cast<const char*>(text), "wal") == 0;
        if (!wal) {
            Log::Warn("Profile {}: the file system does not support a write-ahead log; using journal mode {}",
                      path_.string(), text ? reinterpret_cast<const char*>(text) : "?");
        }
        rc = SQLITE_OK;
    }
    sqlite3_finalize(mode);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        *reason = ErrorOf(db_, rc);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }

    if (fresh) {
        result = CreateSchema(reason);
        if (result != OpenResult::Ok) return result;
    }
    if (!Prepare(reason)) return OpenResult::Failed;
    result = Load(reason);
    if (result != OpenResult::Ok) return result;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    DropResetRows();
    // From here on a write never waits for a lock (see kOpenBusyTimeoutMs).
    sqlite3_busy_timeout(db_, 0);
    StartWorker(wal);
    return OpenResult::Ok;
}

// Rows that could not be read are removed, so that the key starts over as absent in the file too;
// if that fails the row stays until the game writes the key again.
void ProfileDatabase::DropResetRows() {
    if (resetKeys_.empty()) return;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM entries WHERE key = ?1", -1, &s, nullptr) != SQLITE_OK) return;
    for (const std::string& key : resetKeys_) {
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE)
            Log::Warn("Profile {}: cannot remove the unreadable row of \"{}\" yet: {}", path_.string(), key,
                      ErrorOf(db_, rc));
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}

// SQLite checkpoints on the committing connection by default: every thousand writes one write
// pays two fsyncs (milliseconds, a dropped frame). A second connection on the worker thread does
// it instead; a passive checkpoint never blocks the writer. The same thread saves again what a
// write could not save.
void ProfileDatabase::StartWorker(bool wal) {
    // A connection checkpoints only once it has read the file and so knows it is in WAL mode.
    if (wal && (sqlite3_open_v2(path_.c_str(), &checkpointDb_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                nullptr) != SQLITE_OK ||
                sqlite3_exec(checkpointDb_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) !=
                    SQLITE_OK)) {
        sqlite3_close(checkpointDb_);
        checkpointDb_ = nullptr;  // the writer keeps SQLite's own automatic checkpoints
    }
    try {
        worker_ = std::thread([this] { WorkerLoop(); });
    } catch (const std::system_error&) {
        // No thread: checkpoints stay with the writer and unsaved values wait for the next write.
        sqlite3_close(checkpointDb_);
        checkpointDb_ = nullptr;
        return;
    }
    if (checkpointDb_) sqlite3_wal_hook(db_, &ProfileDatabase::OnWalCommit, this);  // replaces the automatic ones
}

int ProfileDatabase::OnWalCommit(void* self, sqlite3* connection, const char* name, int frames) {
    if (frames >= kWriterCheckpointFrames) {
        // Busy when the background one is running: the next write tries again.
        sqlite3_wal_checkpoint_v2(connection, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (frames >= kCheckpointFrames) {
        auto* db = static_cast<ProfileDatabase*>(self);
        std::lock_guard lock(db->workerMutex_);
        db->checkpointDue_ = true;
        db->workerWake_.notify_one();
    }
    return SQLITE_OK;
}

void ProfileDatabase::WorkerLoop() {
    std::unique_lock lock(workerMutex_);
    bool warned = false;
    for (;;) {
        if (retryDue_) {
            workerWake_.wait_for(lock, std::chrono::milliseconds(kRetryMilliseconds),
                                 [this] { return checkpointDue_ || stopping_; });
        } else {
            workerWake_.wait(lock, [this] { return checkpointDue_ || retryDue_ || stopping_; });
        }
        if (stopping_) return;
        const bool checkpoint = checkpointDue_ && checkpointDb_;
        const bool retry = retryDue_;
        checkpointDue_ = retryDue_ = false;
        lock.unlock();
        if (checkpoint) {
            checkpointing_ = true;
            const int rc =
                sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            checkpointing_ = false;
            if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY && !warned) {
                // Nothing is lost: the log keeps every write and grows until a checkpoint succeeds.
                Log::Warn("Profile {}: cannot copy the log into the file yet: {}", path_.string(),
                          ErrorOf(checkpointDb_, rc));
                warned = true;
            }
        }
        if (retry) RetryPending();  // asks for the next try itself when it fails again
        lock.lock();
    }
}

void ProfileDatabase::StopWorker() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(workerMutex_);
        stopping_ = true;
    }
    workerWake_.notify_one();
    worker_.join();
}

void ProfileDatabase::RetryPending() {
    std::lock_guard lock(mutex_);
    if (!db_ || pending_.empty()) return;
    if (WriteWithPending({}))
        SaveSucceeded({});
    else
        SaveFailed({});
}

ProfileDatabase::OpenResult ProfileDatabase::Inspect(std::string* reason, bool* fresh) {
    auto queryInt = [&](const char* sql, std::int64_t* out) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            *out = sqlite3_column_int64(s, 0);
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) *reason = ErrorOf(db_, rc);
        sqlite3_finalize(s);
        return rc;
    };
    std::int64_t appId = 0, version = 0, objects = 0;
    for (auto [sql, out] : {std::pair{"PRAGMA application_id", &appId}, std::pair{"PRAGMA user_version", &version},
                            std::pair{"SELECT count(*) FROM sqlite_schema", &objects}}) {
        const int rc = queryInt(sql, out);
        if (rc != SQLITE_OK) return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    if (appId == 0 && version == 0 && objects == 0) {
        // A new (or empty) file: nothing to lose, it becomes the profile.
        *fresh = true;
        return OpenResult::Ok;
    }
    if (appId != kApplicationId) {
        *reason = fmt::format("an SQLite file of another program (application id {})", appId);
        return OpenResult::Damaged;
    }
    if (version > kSchemaVersion) {
        *reason = fmt::format("written by a newer version of the game (layout {}, this one reads up to {})",
                              version, kSchemaVersion);
        return OpenResult::Damaged;
    }
    if (version < kSchemaVersion) {
        // Layout 1 is the first one; migrations from a later release's older layouts go here,
        // each in one transaction with its version bump.
        *reason = fmt::format("unknown layout {}", version);
        return OpenResult::Damaged;
    }

    // Our table, as this layout defines it: key, type, value; strict and without rowid.
    std::int64_t columns = 0, strictNoRowid = 0;
    for (auto [sql, out] :
         {std::pair{"SELECT count(*) FROM pragma_table_info('entries') WHERE "
                    "(cid = 0 AND name = 'key' AND pk = 1) OR (cid = 1 AND name = 'type') OR "
                    "(cid = 2 AND name = 'value')",
                    &columns},
          std::pair{"SELECT count(*) FROM pragma_table_list('entries') WHERE "
                    "schema = 'main' AND type = 'table' AND ncol = 3 AND wr = 1 AND strict = 1",
                    &strictNoRowid}}) {
        const int rc = queryInt(sql, out);
        if (rc != SQLITE_OK) return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    if (columns != 3 || strictNoRowid != 1) {
        *reason = "its table of entries is missing or has another shape";
        return OpenResult::Damaged;
    }

    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // one-line messages
        sqlite3_finalize(s);
        if (verdict == "ok") return OpenResult::Ok;
        *reason = "integrity check failed: " + verdict;
        return OpenResult::Damaged;
    }
    *reason = ErrorOf(db_, rc);
    sqlite3_finalize(s);
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
}

ProfileDatabase::OpenResult ProfileDatabase::CreateSchema(std::string* reason) {
    const int rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return OpenResult::Ok;
    *reason = ErrorOf(db_, rc);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
}

bool ProfileDatabase::Prepare(std::string* reason) {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"INSERT INTO entries(key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
         &upsert_},
        {"BEGIN IMMEDIATE", &begin_},
        {"COMMIT", &commit_},
        {"ROLLBACK", &rollback_},
    };
    for (auto [sql, out] : statements) {
        const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        if (rc != SQLITE_OK) {
            *reason = ErrorOf(db_, rc);
            return false;
        }
    }
    return true;
}

ProfileDatabase::OpenResult ProfileDatabase::Load(std::string* reason) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM entries", -1, &s, nullptr);
    if (rc != SQLITE_OK) {
        *reason = ErrorOf(db_, rc);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    OpenResult result = OpenResult::Ok;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        const int type = sqlite3_column_int(s, 1);
        const int valueType = sqlite3_column_type(s, 2);
        const std::int64_t number = sqlite3_column_int64(s, 2);
        Value value;
        if (type == kIntType && valueType == SQLITE_INTEGER && number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            value.emplace<std::int32_t>(static_cast<std::int32_t>(number));
        } else if (type == kFloatType && valueType == SQLITE_INTEGER && number >= 0 &&
                   number <= std::numeric_limits<std::uint32_t>::max()) {
            value.emplace<float>(std::bit_cast<float>(static_cast<std::uint32_t>(number)));
        } else if (type == kStringType && valueType == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            value.emplace<std::string>(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
        } else {
            // One bad value costs that key alone: it reads as absent and the rest of the profile stays.
            Log::Warn("Profile {}: the stored value of \"{}\" does not match its type {}; the key is reset and "
                      "every other key is kept",
                      path_.string(), key, type);
            resetKeys_.push_back(std::move(key));
            continue;
        }
        values_.insert_or_assign(std::move(key), std::move(value));
    }
    if (result == OpenResult::Ok && rc != SQLITE_DONE) {
        *reason = ErrorOf(db_, rc);
        result = IsDamage(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    sqlite3_finalize(s);
    if (result != OpenResult::Ok) {
        values_.clear();
        resetKeys_.clear();
    }
    return result;
}

void ProfileDatabase::Close() {
    StopWorker();
    if (checkpointDb_) sqlite3_close(checkpointDb_);
    checkpointDb_ = nullptr;
    for (sqlite3_stmt** s : {&upsert_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

std::int32_t ProfileDatabase::GetInt(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    const auto* v = it == values_.end() ? nullptr : std::get_if<std::int32_t>(&it->second);
    return v ? *v : 0;
}

float ProfileDatabase::GetFloat(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    const auto* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : 0.0f;
}

std::string ProfileDatabase::GetString(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    const auto* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string();
}

bool ProfileDatabase::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void ProfileDatabase::SetInt(std::string_view key, std::int32_t v) { Set(key, Value(std::in_place_type<std::int32_t>, v)); }
void ProfileDatabase::SetFloat(std::string_view key, float v) { Set(key, Value(std::in_place_type<float>, v)); }
void ProfileDatabase::SetString(std::string_view key, std::string_view v) {
    Set(key, Value(std::in_place_type<std::string>, v));
}

void ProfileDatabase::Set(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else if (SameValue(it->second, value) && !pending_.contains(key)) {
        return;  // the file already holds exactly this
    } else {
        it->second = std::move(value);
    }
    if (!db_) return;

    // The new value stays in memory even if it cannot be saved: the game reads back what it wrote
    // (coins after a purchase, a level just unlocked) and must stay coherent for the rest of the run.
    // Each write between two debug lines, so that a kill test (tools/kill_test.py) knows what the
    // file held when the process died: everything "saved", and perhaps the one "saving" after it.
    const bool traced = Log::Level() <= LogLevel::Debug;
    if (traced) Log::Debug("Profile: saving \"{}\"\t{}", key, Shown(it->second));
    const bool saved = pending_.empty() ? WriteOne(it->first, it->second) : WriteWithPending(it->first);
    if (saved)
        SaveSucceeded(key);
    else
        SaveFailed(key);
    if (traced && saved) Log::Debug("Profile: saved \"{}\"", key);
}

void ProfileDatabase::SaveSucceeded(std::string_view key) {
    if (lastWriteFailed_) {
        Log::Info("Profile {}: saving works again; {} unsaved values were saved", path_.string(),
                  pending_.size() + (key.empty() || pending_.contains(key) ? 0 : 1));
    }
    pending_.clear();
    lastWriteFailed_ = false;
}

void ProfileDatabase::SaveFailed(std::string_view key) {
    if (!sqlite3_get_autocommit(db_)) {
        // SQLite rolls back a failed statement on its own in most cases; never leave a
        // transaction open, or every later write would stay uncommitted.
        const std::string why = failure_;
        Step(rollback_);
        failure_ = why;
    }
    if (!key.empty()) pending_.emplace(key);
    if (!lastWriteFailed_) {
        ++saveFailureCount_;
        Log::Error("Profile {}: could not save \"{}\": {}. The value is kept for this run and saved as soon as "
                   "writing works again.",
                   path_.string(), key.empty() ? *pending_.begin() : std::string(key), failure_);
    } else if (!key.empty()) {
        Log::Debug("Profile {}: \"{}\" waits to be saved too: {}", path_.string(), key, failure_);
    }
    lastWriteFailed_ = true;
    lastSaveFailure_ = failure_;
    {
        std::lock_guard lock(workerMutex_);
        retryDue_ = true;
    }
    workerWake_.notify_one();
}

bool ProfileDatabase::Step(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    // The store's own checkpointer holds the log's locks for a moment now and then: a write that
    // meets it waits for it (a few milliseconds at most) instead of failing as if another
    // process held the file. Another process's lock still fails the write at once.
    for (int tries = 0; (rc & 0xff) == SQLITE_BUSY && checkpointing_.load() && tries < kCheckpointWaitTries; ++tries) {
        sqlite3_reset(statement);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        rc = sqlite3_step(statement);
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) failure_ = ErrorOf(db_, rc);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool ProfileDatabase::WriteOne(std::string_view key, const Value& value) {
    // Key and value go in as parameters only; SQLITE_STATIC is safe as both outlive the step.
    int rc = sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kIntType);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kFloatType);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, std::bit_cast<std::uint32_t>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, kStringType);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text64(upsert_, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK) {  // e.g. a string longer than SQLite takes
        failure_ = sqlite3_errstr(rc);
        sqlite3_clear_bindings(upsert_);
        return false;
    }
    return Step(upsert_);
}

// After a failed write, the unsaved values and the new one are saved in one transaction, so the
// file goes straight from its last saved state to the current one.
bool ProfileDatabase::WriteWithPending(std::string_view key) {
    if (!Step(begin_)) return false;
    bool ok = true;
    for (const std::string& k : pending_) {
        if (!(ok = WriteOne(k, values_.find(k)->second))) break;
    }
    if (ok && !key.empty() && !pending_.contains(key)) ok = WriteOne(key, values_.find(key)->second);
    if (ok) ok = Step(commit_);
    return ok;
}

std::vector<ProfileDatabase::Entry> ProfileDatabase::All() const {
    std::lock_guard lock(mutex_);
    std::vector<Entry> all;
    all.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        Entry e{key, Type::Int, 0, 0.0f, {}};
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            e.i = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            e.type = Type::Float;
            e.f = *f;
        } else {
            e.type = Type::String;
            e.s = std::get<std::string>(value);
        }
        all.push_back(std::move(e));
    }
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return all;
}

const fs::path& ProfileDatabase::Path() const { return path_; }

bool ProfileDatabase::LastWriteFailed() const {
    std::lock_guard lock(mutex_);
    return lastWriteFailed_;
}

int ProfileDatabase::SaveFailureCount() const { return saveFailureCount_.load(std::memory_order_relaxed); }

std::string ProfileDatabase::LastSaveFailure() const {
    std::lock_guard lock(mutex_);
    return lastSaveFailure_;
}

}  // namespace haulage
