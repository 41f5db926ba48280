// The boards in one SQLite file: WAL journal, bound parameters only, a schema version. Ranks
// come from a RankIndex loaded at start and kept in step with every commit (and reloaded when
// another process wrote into the file).
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "server/IScoreStore.h"
#include "server/RankIndex.h"

struct sqlite3;
struct sqlite3_stmt;

namespace BrickVolley::Server {

class SqliteScoreStore : public IScoreStore {
public:
    static constexpr int kSchemaVersion = 2;

    // Opens or creates the file; nothing, with the reason, when it cannot be used (a newer
    // schema, a damaged file: checked before anything is written into it).
    static std::unique_ptr<SqliteScoreStore> Open(const std::filesystem::path& file, std::string& error);
    ~SqliteScoreStore() override;

    bool SubmitScore(const std::string& game, const std::string& device, int32_t score,
                     const std::string& defaultNickname, const SpanPeriods& periods, std::string& error) override;
    bool SetNickname(const std::string& game, const std::string& device, const std::string& nickname,
                     std::string& error) override;
    std::optional<std::vector<BoardLine>> Top(const std::string& game, const std::string& periodId, int length,
                                              std::string& error) override;
    std::optional<Standing> StandingOf(const std::string& game, const std::string& device, const SpanPeriods& periods,
                                       std::string& error) override;
    void DropEnded(int64_t nowSeconds) override;
    bool IsHealthy(std::string& error) override;
    std::string Kind() const override { return "sqlite"; }

private:
    explicit SqliteScoreStore(sqlite3* db) : _db(db) {}
    // Under _mutex: a statement of the hot paths, prepared once and reset for each use.
    sqlite3_stmt* Prepared(sqlite3_stmt*& slot, const char* sql);
    bool Migrate(std::string& error);
    // Under _mutex: the index from the table, when another connection committed since.
    bool LoadRanksIfChanged(std::string& error);
    // Under _mutex: the connection's last error as the reason; a damaged file is remembered so
    // that nothing more is written into it.
    std::string Failure();

    sqlite3* _db;       // owned; closed with the store
    std::mutex _mutex;  // one connection, one statement at a time
    sqlite3_stmt* _dataVersionQuery = nullptr;
    sqlite3_stmt* _nicknameQuery = nullptr;
    RankIndex _ranks;
    int64_t _dataVersion = -1;  // PRAGMA data_version when the index was loaded
    std::string _damage;        // why the file is damaged; empty while it is sound
};

}  // namespace BrickVolley::Server
