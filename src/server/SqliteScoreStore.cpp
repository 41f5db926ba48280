// SQLite statements of the boards; every outside value goes in through a bound parameter.
#include "server/SqliteScoreStore.h"

#include <sqlite3.h>

#include <utility>
#include <vector>

namespace BrickVolley::Server {

// Keeps one row per game, period and device in SQLite and reads ranked boards back from those
// rows. A submitted score is written to each period's board in one transaction, and Fetch derives
// ranks at read time, so no rank is stored. Statement and Transaction tie the SQLite handles to
// scopes, which finalises statements and rolls back on an early return. The public operations on
// an open store take the same mutex, as they share one connection. This function turns a count of
// better players into a rank: 0 above gives 1.
int32_t RankAbove(int64_t playersAbove) { return static_cast<int32_t>(playersAbove + 1); }

namespace {
// One prepared statement, finalised when it goes.
class Statement {
public:
    // A failed prepare leaves the handle null. Step then returns SQLITE_ERROR, so a caller that
    // checks only Step still notices, and Error gives SQLite's message.
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) _stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return _stmt != nullptr; }
    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive this call.
        sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, int64_t value) {
        sqlite3_bind_int64(_stmt, index, value);
        return *this;
    }
    // SQLITE_ROW or SQLITE_DONE on success.
    int Step() { return _stmt ? sqlite3_step(_stmt) : SQLITE_ERROR; }
    // Needed before a statement is bound again: SQLite refuses new bindings on one that has been
    // stepped and not reset. A reset alone keeps the old values, so they are cleared separately.
    void Reset() {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
    }
    int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }
    std::string Text(int column) const {
        // The text is fetched before its byte count, the order SQLite asks for, as the fetch may
        // convert the value. A NULL column becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(_stmt, column))) : std::string();
    }
    std::string Error() const { return sqlite3_errmsg(_db); }

private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

// Runs one or more statements separated by semicolons and stops at the first that fails. The
// message is allocated by SQLite and has to go back through sqlite3_free, which accepts null.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : _db(db) {
        std::string ignored;
        // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here,
        // under the busy timeout, and not halfway through the writes. The text is dropped because
        // callers read it from the connection when Open is false.
        _open = Exec(db, "BEGIN IMMEDIATE", ignored);
    }
    ~Transaction() {
        std::string ignored;
        if (_open) Exec(_db, "ROLLBACK", ignored);
    }
    bool Open() const { return _open; }
    bool Commit(std::string& error) {
        _open = false;
        return Exec(_db, "COMMIT", error);
    }

private:
    sqlite3* _db;
    bool _open = false;
};

// The primary keys allow one nickname per game and device and one score per game, period and
// device, which the upserts below rely on. scores_by_rank has the same order as the board query in
// Fetch. scores_by_end leaves out all-time rows, whose ends_at is 0, and DropEnded repeats its
// condition so that SQLite can use it.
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
)";
}  // namespace

std::unique_ptr<SqliteScoreStore> SqliteScoreStore::Open(const std::filesystem::path& file, std::string& error) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                   nullptr);
    if (rc != SQLITE_OK) {
        error = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite usually hands out a handle even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // The store owns the connection from here on, so the failure return below closes it too.
    std::unique_ptr<SqliteScoreStore> store(new SqliteScoreStore(db));
    // Set before the first statements, so that a lock held by another process is waited on for up
    // to 5000 ms instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    if (!Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON", error) ||
        !store->Migrate(error)) {
        error = file.string() + ": " + error;
        return nullptr;
    }
    return store;
}

SqliteScoreStore::~SqliteScoreStore() { sqlite3_close(_db); }

// Brings the file up to kSchemaVersion, using the number SQLite keeps in the file's header. A new
// file reads 0 and gets the tables, 1 is accepted as it is, and 2 would be refused because its
// layout is unknown here. Open calls this before anyone else has the store, so no lock is taken.
bool SqliteScoreStore::Migrate(std::string& error) {
    Statement version(_db, "PRAGMA user_version");
    if (!version.Ok() || version.Step() != SQLITE_ROW) {
        error = version.Error();
        return false;
    }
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
    return Exec(_db, kSchema, error) && Exec(_db, setVersion.c_str(), error) && transaction.Commit(error);
}

bool SqliteScoreStore::SubmitScore(const std::string& game, const std::string& device, int32_t score,
                                   const std::string& defaultNickname, const SpanPeriods& periods,
                                   std::string& error) {
    std::lock_guard lock(_mutex);
    Transaction transaction(_db);
    if (!transaction.Open()) {
        error = sqlite3_errmsg(_db);
        return false;
    }
    // The WHERE on the update keeps the best score. With 500 stored for the month and none for
    // today, a submitted 450 adds a day row and leaves the month at 500. An update skipped this
    // way still ends in SQLITE_DONE.
    Statement upsert(_db,
                     "INSERT INTO scores(game, period, device, score, ends_at) VALUES(?1, ?2, ?3, ?4, ?5) "
                     "ON CONFLICT(game, period, device) DO UPDATE SET score = excluded.score "
                     "WHERE excluded.score > scores.score");
    for (const SpanPeriod& period : periods) {
        upsert.Bind(1, game).Bind(2, period.id).Bind(3, device).Bind(4, int64_t{score}).Bind(5, period.endsAt);
        if (upsert.Step() != SQLITE_DONE) {
            error = upsert.Error();
            // Returning here destroys the transaction uncommitted, which also takes back the
            // periods already written.
            return false;
        }
        upsert.Reset();
    }
    // IGNORE leaves an existing nickname alone, so the default only reaches devices that have none
    // yet.
    Statement name(_db, "INSERT OR IGNORE INTO players(game, device, nickname) VALUES(?1, ?2, ?3)");
    name.Bind(1, game).Bind(2, device).Bind(3, defaultNickname);
    if (name.Step() != SQLITE_DONE) {
        error = name.Error();
        return false;
    }
    return transaction.Commit(error);
}

// Also works for a device without any score, since it inserts the player row when there is none. A
// single statement is atomic by itself, so no Transaction is opened.
bool SqliteScoreStore::SetNickname(const std::string& game, const std::string& device, const std::string& nickname,
                                   std::string& error) {
    std::lock_guard lock(_mutex);
    Statement upsert(_db,
                     "INSERT INTO players(game, device, nickname) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(game, device) DO UPDATE SET nickname = excluded.nickname");
    upsert.Bind(1, game).Bind(2, device).Bind(3, nickname);
    if (upsert.Step() == SQLITE_DONE) return true;
    error = upsert.Error();
    return false;
}

std::optional<ScoreProtocol::Leaderboard> SqliteScoreStore::Fetch(const std::string& game, const std::string& device,
                                                                  const SpanPeriods& periods, int boardLength,
                                                                  std::string& error) {
    std::lock_guard lock(_mutex);
    ScoreProtocol::Leaderboard board;
    Statement nickname(_db, "SELECT nickname FROM players WHERE game = ?1 AND device = ?2");
    // The LEFT JOIN keeps a score whose device has no player row and shows it with an empty name.
    // Ordering by device after score gives ties a fixed order, so the same rows make the cut at
    // the limit each time.
    Statement top(_db,
                  "SELECT s.score, COALESCE(p.nickname, '') FROM scores s "
                  "LEFT JOIN players p ON p.game = s.game AND p.device = s.device "
                  "WHERE s.game = ?1 AND s.period = ?2 ORDER BY s.score DESC, s.device DESC LIMIT ?3");
    Statement own(_db, "SELECT score FROM scores WHERE game = ?1 AND period = ?2 AND device = ?3");
    Statement above(_db, "SELECT COUNT(*) FROM scores WHERE game = ?1 AND period = ?2 AND score > ?3");
    if (!nickname.Ok() || !top.Ok() || !own.Ok() || !above.Ok()) {
        error = sqlite3_errmsg(_db);
        return std::nullopt;
    }
    nickname.Bind(1, game).Bind(2, device);
    if (nickname.Step() == SQLITE_ROW) board.nickname = nickname.Text(0);

    for (size_t s = 0; s < periods.size(); ++s) {
        ScoreProtocol::SpanBoard& span = board.spans[s];
        top.Bind(1, game).Bind(2, periods[s].id).Bind(3, int64_t{boardLength});
        int rc;
        int64_t position = 0;
        while ((rc = top.Step()) == SQLITE_ROW) {
            const auto score = static_cast<int32_t>(top.Int(0));
            // position counts rows even within a tie, so scores 90, 80, 80, 70 get ranks 1, 2, 2,
            // 4.
            ++position;
            // Equal scores share the rank of the first of them.
            const int32_t rank = (!span.entries.empty() && span.entries.back().score == score)
                                     ? span.entries.back().rank
                                     : static_cast<int32_t>(position);
            span.entries.push_back({rank, score, top.Text(1)});
        }
        if (rc != SQLITE_DONE) {
            error = top.Error();
            return std::nullopt;
        }
        top.Reset();

        own.Bind(1, game).Bind(2, periods[s].id).Bind(3, device);
        // Without a row the span keeps its initial userScore and userRank.
        if (own.Step() == SQLITE_ROW) {
            span.userScore = static_cast<int32_t>(own.Int(0));
            // Only strictly higher scores are counted, which matches the tie rule of the list: in
            // 90, 80, 80, 70 an 80 has one above and ranks 2. It also gives a rank to players
            // below the board's limit.
            above.Bind(1, game).Bind(2, periods[s].id).Bind(3, int64_t{span.userScore});
            if (above.Step() != SQLITE_ROW) {
                error = above.Error();
                return std::nullopt;
            }
            span.userRank = RankAbove(above.Int(0));
            above.Reset();
        }
        own.Reset();
    }
    return board;
}

void SqliteScoreStore::DropEnded(int64_t nowSeconds) {
    std::lock_guard lock(_mutex);
    // The end itself is outside the period, so a row whose ends_at equals now goes. The first
    // condition protects the all-time rows, whose 0 would otherwise count as long past.
    Statement drop(_db, "DELETE FROM scores WHERE ends_at > 0 AND ends_at <= ?1");
    drop.Bind(1, nowSeconds);
    drop.Step();
}

bool SqliteScoreStore::IsHealthy(std::string& error) {
    std::lock_guard lock(_mutex);
    // Reads a real table, so a connection that is open but cannot be queried fails. COUNT returns
    // a row even when the table is empty.
    Statement probe(_db, "SELECT COUNT(*) FROM players");
    if (probe.Step() == SQLITE_ROW) return true;
    error = probe.Error();
    return false;
}

}  // namespace BrickVolley::Server
