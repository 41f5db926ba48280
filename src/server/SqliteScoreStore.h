// The boards in one SQLite file: WAL journal, bound parameters only, a schema version.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "server/IScoreStore.h"

struct sqlite3;

namespace BrickVolley::Server {

class SqliteScoreStore : public IScoreStore {
public:
    static constexpr int kSchemaVersion = 1;

    // Opens or creates the file; nothing, with the reason, when it cannot be used (a newer
    // schema, a damaged file).
    static std::unique_ptr<SqliteScoreStore> Open(const std::filesystem::path& file, std::string& error);
    ~SqliteScoreStore() override;

    bool SubmitScore(const std::string& game, const std::string& device, int32_t score,
                     const std::string& defaultNickname, const SpanPeriods& periods, std::string& error) override;
    bool SetNickname(const std::string& game, const std::string& device, const std::string& nickname,
                     std::string& error) override;
    std::optional<ScoreProtocol::Leaderboard> Fetch(const std::string& game, const std::string& device,
                                                    const SpanPeriods& periods, int boardLength,
                                                    std::string& error) override;
    void DropEnded(int64_t nowSeconds) override;
    bool IsHealthy(std::string& error) override;
    std::string Kind() const override { return "sqlite"; }

private:
    explicit SqliteScoreStore(sqlite3* db) : _db(db) {}
    bool Migrate(std::string& error);

    sqlite3* _db;       // owned; closed with the store
    std::mutex _mutex;  // one connection, one statement at a time
};

}  // namespace BrickVolley::Server
