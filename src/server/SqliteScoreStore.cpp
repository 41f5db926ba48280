// SQLite statements of the boards; every outside value goes in through a bound parameter.
#include "server/SqliteScoreStore.h"

#include <sqlite3.h>

#include <utility>
#include <vector>

namespace BrickVolley::Server {

// Keeps scores and nicknames in SQLite tables and answers rank questions from an in-memory index
// of the same score rows. Open checks the file, sets the journal, migrates the schema and loads
// the index, in that order, before handing out the store. SubmitScore commits to the table first
// and then offers the same scores to the index, while StandingOf reloads the index when another
// connection has changed the file. One connection is shared, and its statements run under _mutex.
// Once an error shows a corrupt file, _damage holds the reason and the writing methods stop before
// touching it.
int32_t RankAbove(int64_t playersAbove) { return static_cast<int32_t>(playersAbove + 1); }

namespace {
// One prepared statement, finalised when it goes.
class Statement {
public:
    // A failed prepare does not throw. It leaves a null statement, which Step reports as
    // SQLITE_ERROR, so callers can check the result of Step alone.
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) _stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    // A copy would finalise the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return _stmt != nullptr; }
    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may be gone by the time
        // of Step.
        sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, int64_t value) {
        sqlite3_bind_int64(_stmt, index, value);
        return *this;
    }
    // SQLITE_ROW or SQLITE_DONE on success.
    int Step() { return _stmt ? sqlite3_step(_stmt) : SQLITE_ERROR; }
    // sqlite3_reset keeps the bound values, so they are cleared separately; a parameter that is
    // not bound again is then NULL instead of a leftover from the last row.
    void Reset() {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
    }
    int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }
    std::string Text(int column) const {
        // The text is fetched before its byte count because the fetch may convert the value, and
        // the count must be that of the converted text. NULL becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(_stmt, column))) : std::string();
    }
    std::string Error() const { return sqlite3_errmsg(_db); }

private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

// Runs one or several statements separated by semicolons and stops at the first that fails. error
// is written only on failure.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    // The message was allocated by SQLite and must go back through its own free; null is accepted.
    sqlite3_free(message);
    return false;
}

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : _db(db) {
        std::string ignored;
        // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and
        // not halfway through the changes. The reason for a failure stays on the connection, where
        // callers read it.
        _open = Exec(db, "BEGIN IMMEDIATE", ignored);
    }
    // Callers declare their statements after the transaction, so these are finalised before the
    // rollback runs.
    ~Transaction() {
        std::string ignored;
        if (_open) Exec(_db, "ROLLBACK", ignored);
    }
    bool Open() const { return _open; }
    bool Commit(std::string& error) {
        if (Exec(_db, "COMMIT", error)) {
            _open = false;
            return true;
        }
        // A failed commit may leave the transaction open (busy) or may have ended it (full).
        _open = sqlite3_get_autocommit(_db) == 0;
        return false;
    }

private:
    sqlite3* _db;
    bool _open = false;
};

// A player has one score row per game and period, by primary key. scores_by_rank has the same
// order as the query in Top, so a board can be read without sorting. scores_by_end leaves out
// all-time rows, whose ends_at is 0, and serves DropEnded.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS players(
  game TEXT NOT NULL, device TEXT NOT NULL, nickname TEXT NOT NULL,
  PRIMARY KEY(game, device)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS scores(
  game TEXT NOT NULL, period TEXT NOT NULL, device TEXT NOT NULL, score INTEGER NOT NULL,
  ends_at INTEGER NOT NULL,
  PRIMARY KEY(game, period, device)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores(game, period, score DESC, device DESC);
CREATE INDEX IF NOT EXISTS scores_by_end ON scores(ends_at) WHERE ends_at > 0;
CREATE TABLE IF NOT EXISTS health(at INTEGER NOT NULL, pad BLOB NOT NULL);
)";

constexpr int kDropBatch = 500;           // ended rows deleted per turn of the lock
constexpr int kHealthProbeBytes = 8192;   // spans new pages, so a full file or disk shows

// Reads the whole file's structure; "ok" or what is wrong.
std::string QuickCheck(sqlite3* db) {
    // The argument 1 ends the check at the first problem, and one line is all that gets reported.
    Statement check(db, "PRAGMA quick_check(1)");
    if (!check.Ok()) return sqlite3_errmsg(db);
    const int rc = check.Step();
    if (rc != SQLITE_ROW) return check.Error();
    return check.Text(0);
}
}  // namespace

std::unique_ptr<SqliteScoreStore> SqliteScoreStore::Open(const std::filesystem::path& file, std::string& error) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        error = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite usually returns a handle even when opening fails, and it has to be closed; a null
        // one is accepted.
        sqlite3_close(db);
        return nullptr;
    }
    // From here the store owns the connection, so the early returns below close it through the
    // destructor.
    std::unique_ptr<SqliteScoreStore> store(new SqliteScoreStore(db));
    // Waits up to 5000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 5000);
    // Before the first write: a damaged file is left as it is, for its owner to restore.
    if (const std::string check = QuickCheck(db); check != "ok") {
        error = file.string() + " is damaged (" + check +
                "); it was not changed: restore it from a backup or move it away to start empty";
        return nullptr;
    }
    // LoadRanksIfChanged expects the lock to be held. Being declared after store, the lock is
    // released before a failing return destroys the store and its mutex.
    std::lock_guard lock(store->_mutex);
    // Migrate has to come before the loading of ranks, which reads the scores table that a new
    // file does not have yet.
    if (!Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON", error) ||
        !store->Migrate(error) || !store->LoadRanksIfChanged(error)) {
        error = file.string() + ": " + error;
        return nullptr;
    }
    return store;
}

// The cached statements go first, since sqlite3_close refuses to close a connection that still has
// unfinalised ones. Slots never used are null, which finalize ignores.
SqliteScoreStore::~SqliteScoreStore() {
    sqlite3_finalize(_dataVersionQuery);
    sqlite3_finalize(_nicknameQuery);
    sqlite3_close(_db);
}

// The first call prepares into the slot; later calls reset that statement and clear its bindings.
// After a failed prepare the slot stays null, so the next call tries again.
sqlite3_stmt* SqliteScoreStore::Prepared(sqlite3_stmt*& slot, const char* sql) {
    if (!slot) {
        if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr) != SQLITE_OK) slot = nullptr;
    } else {
        sqlite3_reset(slot);
        sqlite3_clear_bindings(slot);
    }
    return slot;
}

// Has to be called straight after the failing step, because the next call on the connection
// replaces its error code and message.
std::string SqliteScoreStore::Failure() {
    const int code = sqlite3_errcode(_db);
    std::string reason = sqlite3_errmsg(_db);
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) {
        // The first reason is kept, and later corrupt errors return it as well.
        if (_damage.empty()) _damage = "database damaged: " + reason;
        return _damage;
    }
    return reason;
}

// data_version changes when another connection commits, but not for commits of this one. That is
// why SubmitScore has to feed the index itself.
bool SqliteScoreStore::LoadRanksIfChanged(std::string& error) {
    sqlite3_stmt* version = Prepared(_dataVersionQuery, "PRAGMA data_version");
    if (!version || sqlite3_step(version) != SQLITE_ROW) {
        error = Failure();
        return false;
    }
    // Read before the rows, so a commit from elsewhere that lands in between leads to another
    // reload next time instead of being missed.
    const int64_t now = sqlite3_column_int64(version, 0);
    sqlite3_reset(version);
    if (now == _dataVersion) return true;
    _ranks.Clear();
    Statement rows(_db, "SELECT game, period, device, score, ends_at FROM scores");
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        _ranks.Offer(rows.Text(0), rows.Text(1), rows.Text(2), static_cast<int32_t>(rows.Int(3)), rows.Int(4));
    }
    if (rc != SQLITE_DONE) {
        error = Failure();
        // The index is only partly filled at this point. Going back to the initial -1 makes the
        // next call load it again.
        _dataVersion = -1;
        return false;
    }
    _dataVersion = now;
    return true;
}

bool SqliteScoreStore::Migrate(std::string& error) {
    Statement version(_db, "PRAGMA user_version");
    if (!version.Ok() || version.Step() != SQLITE_ROW) {
        error = version.Error();
        return false;
    }
    // A new file reads 0, which is below 2, so the tables are created and the version is set; a
    // file already at 2 is not written to.
    const int64_t found = version.Int(0);
    if (found > kSchemaVersion) {
        error = "schema version " + std::to_string(found) + " is newer than this server's " + std::to_string(kSchemaVersion);
        return false;
    }
    if (found == kSchemaVersion) return true;
    Transaction transaction(_db);
    if (!transaction.Open()) {
        error = sqlite3_errmsg(_db);
        return false;
    }
    const std::string setVersion = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
    // Tables and version are committed together. If a step fails the rest is skipped and the
    // destructor rolls back, leaving the old version in place.
    return Exec(_db, kSchema, error) && Exec(_db, setVersion.c_str(), error) && transaction.Commit(error);
}

bool SqliteScoreStore::SubmitScore(const std::string& game, const std::string& device, int32_t score,
                                   const std::string& defaultNickname, const SpanPeriods& periods,
                                   std::string& error) {
    std::lock_guard lock(_mutex);
    if (!_damage.empty()) {
        error = _damage;
        return false;
    }
    Transaction transaction(_db);
    if (!transaction.Open()) {
        error = Failure();
        return false;
    }
    // Keeps the best score per period: 300 after 500 changes nothing, 700 replaces it. Both cases
    // end in SQLITE_DONE, so a lower score is not an error.
    Statement upsert(_db,
                     "INSERT INTO scores(game, period, device, score, ends_at) VALUES(?1, ?2, ?3, ?4, ?5) "
                     "ON CONFLICT(game, period, device) DO UPDATE SET score = excluded.score "
                     "WHERE excluded.score > scores.score");
    for (const SpanPeriod& period : periods) {
        upsert.Bind(1, game).Bind(2, period.id).Bind(3, device).Bind(4, int64_t{score}).Bind(5, period.endsAt);
        if (upsert.Step() != SQLITE_DONE) {
            error = Failure();
            return false;
        }
        // A statement that has been stepped must be reset before new values can be bound for the
        // next period.
        upsert.Reset();
    }
    // IGNORE keeps a nickname the player already has; the default is stored only for a device that
    // is new to this game.
    Statement name(_db, "INSERT OR IGNORE INTO players(game, device, nickname) VALUES(?1, ?2, ?3)");
    name.Bind(1, game).Bind(2, device).Bind(3, defaultNickname);
    if (name.Step() != SQLITE_DONE) {
        error = Failure();
        return false;
    }
    if (!transaction.Commit(error)) return false;
    // Only after the commit, so that a score that was rolled back never gets into the ranks.
    for (const SpanPeriod& period : periods) _ranks.Offer(game, period.id, device, score, period.endsAt);
    return true;
}

bool SqliteScoreStore::SetNickname(const std::string& game, const std::string& device, const std::string& nickname,
                                   std::string& error) {
    std::lock_guard lock(_mutex);
    if (!_damage.empty()) {
        error = _damage;
        return false;
    }
    // Needs no score row, so a nickname can be set before the first game. Being a single
    // statement, it commits by itself.
    Statement upsert(_db,
                     "INSERT INTO players(game, device, nickname) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(game, device) DO UPDATE SET nickname = excluded.nickname");
    upsert.Bind(1, game).Bind(2, device).Bind(3, nickname);
    if (upsert.Step() == SQLITE_DONE) return true;
    error = Failure();
    return false;
}

std::optional<std::vector<BoardLine>> SqliteScoreStore::Top(const std::string& game, const std::string& periodId,
                                                            int length, std::string& error) {
    std::lock_guard lock(_mutex);
    // The left join keeps a score whose device has no players row, with an empty nickname. Equal
    // scores are ordered by device, descending: with "a" and "b" both at 500, "b" comes first, and
    // the order is the same on every read.
    Statement top(_db,
                  "SELECT s.device, s.score, COALESCE(p.nickname, '') FROM scores s "
                  "LEFT JOIN players p ON p.game = s.game AND p.device = s.device "
                  "WHERE s.game = ?1 AND s.period = ?2 ORDER BY s.score DESC, s.device DESC LIMIT ?3");
    top.Bind(1, game).Bind(2, periodId).Bind(3, int64_t{length});
    std::vector<BoardLine> lines;
    int rc;
    while ((rc = top.Step()) == SQLITE_ROW) {
        lines.push_back({top.Text(0), static_cast<int32_t>(top.Int(1)), top.Text(2)});
    }
    // The loop also ends on an error, and then the lines read so far are dropped. An empty vector
    // therefore means a board without scores, not a failure.
    if (rc != SQLITE_DONE) {
        error = Failure();
        return std::nullopt;
    }
    return lines;
}

std::optional<Standing> SqliteScoreStore::StandingOf(const std::string& game, const std::string& device,
                                                     const SpanPeriods& periods, std::string& error) {
    Standing standing;
    {
        std::lock_guard lock(_mutex);
        if (!LoadRanksIfChanged(error)) return std::nullopt;
        sqlite3_stmt* nickname = Prepared(_nicknameQuery, "SELECT nickname FROM players WHERE game = ?1 AND device = ?2");
        if (!nickname) {
            error = Failure();
            return std::nullopt;
        }
        sqlite3_bind_text(nickname, 1, game.data(), static_cast<int>(game.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(nickname, 2, device.data(), static_cast<int>(device.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(nickname);
        // No row at all is SQLITE_DONE, not an error: the nickname then stays as Standing sets it
        // up.
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(nickname, 0));
            standing.nickname.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(nickname, 0)));
        } else if (rc != SQLITE_DONE) {
            error = Failure();
            sqlite3_reset(nickname);
            return std::nullopt;
        }
        // Resetting now ends the read; a cached statement left on its row would hold a read
        // transaction open until its next use.
        sqlite3_reset(nickname);
    }
    for (size_t s = 0; s < periods.size(); ++s) {
        const auto score = _ranks.ScoreOf(game, periods[s].id, device);
        // Without a score in this period, its entries keep the initial values of Standing.
        if (!score) continue;
        standing.score[s] = *score;
        // Counted by score and not by device, so equal scores share a rank: with 3 players above,
        // each of them gets 4.
        standing.rank[s] = RankAbove(_ranks.CountAbove(game, periods[s].id, *score));
    }
    return standing;
}

void SqliteScoreStore::DropEnded(int64_t nowSeconds) {
    _ranks.DropEnded(nowSeconds);
    // Small batches, each its own turn of the lock, so that requests are served in between.
    for (int deleted = kDropBatch; deleted == kDropBatch;) {
        std::lock_guard lock(_mutex);
        if (!_damage.empty()) return;
        // The subquery carries the LIMIT, as a plain DELETE accepts one only in special SQLite
        // builds. ends_at > 0 spares the all-time rows.
        Statement drop(_db,
                       "DELETE FROM scores WHERE (game, period, device) IN (SELECT game, period, device FROM scores "
                       "WHERE ends_at > 0 AND ends_at <= ?1 LIMIT ?2)");
        drop.Bind(1, nowSeconds).Bind(2, int64_t{kDropBatch});
        if (drop.Step() != SQLITE_DONE) {
            // Called for its side effect of recording damage; this method has no way to return the
            // reason.
            Failure();
            return;
        }
        // A batch that is not full ends the loop: 1200 ended rows go as 500, 500 and 200, while
        // 1000 take a third turn that deletes none.
        deleted = sqlite3_changes(_db);
    }
}

bool SqliteScoreStore::IsHealthy(std::string& error) {
    std::lock_guard lock(_mutex);
    if (!_damage.empty()) {
        error = _damage;
        return false;
    }
    // A write that needs fresh pages, then a read of every table a request reads.
    Transaction transaction(_db);
    Statement probe(_db, "INSERT INTO health(at, pad) VALUES(unixepoch(), zeroblob(?1))");
    // Deletes all rows older than the one just inserted, so the table stays at one row however
    // often the check runs.
    Statement prune(_db, "DELETE FROM health WHERE rowid < last_insert_rowid()");
    probe.Bind(1, int64_t{kHealthProbeBytes});
    if (!transaction.Open() || probe.Step() != SQLITE_DONE || prune.Step() != SQLITE_DONE) {
        error = "cannot write: " + Failure();
        return false;
    }
    // Part of the writing may reach the disk only at the commit, so a full disk can show here
    // after both steps succeeded.
    if (!transaction.Commit(error)) {
        error = "cannot write: " + error;
        return false;
    }
    // LIMIT 1 touches at most one row per table, so the cost does not grow with the boards. The
    // counts give a result row even when both tables are empty, so a new store passes.
    Statement read(_db, "SELECT (SELECT COUNT(*) FROM (SELECT 1 FROM scores LIMIT 1)) + "
                        "(SELECT COUNT(*) FROM (SELECT 1 FROM players LIMIT 1))");
    if (read.Step() != SQLITE_ROW) {
        error = "cannot read: " + Failure();
        return false;
    }
    return true;
}

}  // namespace BrickVolley::Server
