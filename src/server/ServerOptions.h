// brickvolley-server's command line.
#pragma once

#include <optional>
#include <string>

#include "server/RedisScoreStore.h"
#include "server/ServerConfig.h"

namespace BrickVolley::Server {

struct StoreAddress {
    bool redis = false;
    std::string sqliteFile;  // for SQLite
    RedisAddress redisAddress;
};

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8765;
    StoreAddress store;
    std::string timezone;  // empty: UTC
    ServerConfig config;
};

// "sqlite:FILE", "redis://[[USER]:PASSWORD@]HOST[:PORT]" or "unix://[[USER]:PASSWORD@]/PATH";
// nothing for anything else.
std::optional<StoreAddress> ParseStore(const std::string& text);
// The store argument as it may be shown: any password in it masked.
std::string RedactedStore(const std::string& text);
// "ADDR:PORT"; nothing for anything else.
std::optional<std::pair<std::string, int>> ParseListen(const std::string& text);
// "http(s)://HOST[:PORT][/PATH]" without a trailing '/', query or user; nothing for anything else.
std::optional<std::string> ParsePublicUrl(const std::string& text);
// A time zone the C library knows by name (a file of the zoneinfo folder, $TZDIR or
// /usr/share/zoneinfo): an unknown name would silently count in UTC.
bool IsKnownTimeZone(const std::string& name);
// The default SQLite file: scores.sqlite in $XDG_DATA_HOME/brickvolley-server (or ~/.local/share/...).
std::string DefaultSqliteFile();

// Parses argv; on --help or bad usage prints and returns the exit status in exitCode.
std::optional<ServerOptions> ParseServerOptions(int argc, char** argv, int& exitCode);

}  // namespace BrickVolley::Server
