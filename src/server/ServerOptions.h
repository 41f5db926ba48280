// brickvolley-server's command line.
#pragma once

#include <optional>
#include <string>

#include "server/ServerConfig.h"

namespace BrickVolley::Server {

struct StoreAddress {
    bool redis = false;
    std::string sqliteFile;  // for SQLite
    std::string host;        // for Redis
    int port = 6379;
};

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8765;
    StoreAddress store;
    std::string timezone;  // empty: UTC
    ServerConfig config;
};

// "sqlite:FILE" or "redis://HOST:PORT"; nothing for anything else.
std::optional<StoreAddress> ParseStore(const std::string& text);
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
