// CLI11 definitions of the server's flags.
#include "server/ServerOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "online/protocol/ScoreProtocol.h"
#include "server/AddressRules.h"
#include "server/MoreGamesFolder.h"

namespace BrickVolley::Server {

// Turns the command line into a ServerOptions, or into a message on stderr and an exit status.
// CLI11 first fills in the flags, writing numbers straight into the ServerConfig and leaving the
// addresses, store, zone, folder and public URL as text. That text then goes through the small
// parsers, which return nothing or false for what they reject and print nothing, so
// ParseServerOptions alone words the errors. The parsers share no state; two of them also read the
// environment.
std::optional<StoreAddress> ParseStore(const std::string& text) {
    StoreAddress address;
    // The size test makes "sqlite:" without a file name fall through to the Redis parser instead
    // of opening a store with an empty path.
    if (text.rfind("sqlite:", 0) == 0 && text.size() > 7) {
        address.sqliteFile = text.substr(7);
        return address;
    }
    const auto redis = ParseRedisUrl(text);
    if (!redis) return std::nullopt;
    address.redis = true;
    address.redisAddress = *redis;
    return address;
}

std::string RedactedStore(const std::string& text) {
    if (text.rfind("sqlite:", 0) == 0) return text;
    // Whatever stands between "//" and the last '@' may be a password, even in a URL that does not parse.
    const size_t scheme = text.find("//");
    const size_t at = text.rfind('@');
    if (scheme == std::string::npos || at == std::string::npos || at < scheme) return text;
    return text.substr(0, scheme + 2) + "***" + text.substr(at);
}

std::optional<std::pair<std::string, int>> ParseListen(const std::string& text) {
    // Splitting at the last colon keeps an IPv6 host in one piece: "[::1]:8765" gives "[::1]",
    // brackets included, and 8765. A colon at position 0 would mean an empty host and is refused.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    const auto port = ParsePort(text.substr(colon + 1));
    if (!port) return std::nullopt;
    return std::make_pair(text.substr(0, colon), *port);
}

std::optional<std::string> ParsePublicUrl(const std::string& text) {
    // Length of the matched prefix, so the index where the host starts.
    size_t scheme = 0;
    if (text.rfind("http://", 0) == 0) scheme = 7;
    else if (text.rfind("https://", 0) == 0) scheme = 8;
    else return std::nullopt;
    std::string url = text;
    while (url.size() > scheme && url.back() == '/') url.pop_back();
    // Searching from the end of the prefix skips the two slashes of "://". With no slash found the
    // whole rest is the host, and the path loop below runs zero times.
    const size_t slash = url.find('/', scheme);
    const std::string host = url.substr(scheme, slash == std::string::npos ? std::string::npos : slash - scheme);
    if (host.empty() || host.size() > 255 || host[0] == ':') return std::nullopt;
    // Leaving '@', '?' and '#' out of this set is what refuses a user or a query placed straight
    // after the host.
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == ':' || c == '[' || c == ']';
        if (!ok) return std::nullopt;
    }
    // The path has its own narrower set, without ':' or '%', so percent-encoded paths are refused
    // too.
    for (size_t i = slash == std::string::npos ? url.size() : slash; i < url.size(); ++i) {
        const char c = url[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                        c == '-' || c == '.' || c == '_' || c == '~';
        if (!ok) return std::nullopt;
    }
    return url;
}

bool IsKnownTimeZone(const std::string& name) {
    // An absolute name would replace the folder when joined with '/', and ".." could climb out of
    // it, so both are refused before the disk is touched.
    if (name.empty() || name.size() > 255 || name[0] == '/' || name.find("..") != std::string::npos) return false;
    const char* tzdir = std::getenv("TZDIR");
    // An empty TZDIR counts as unset.
    const std::filesystem::path folder = tzdir && *tzdir ? tzdir : "/usr/share/zoneinfo";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(folder / name, ec)) return false;
    // A compiled zone starts with this mark (the folder also holds tables and leap seconds).
    char magic[4] = {};
    // A short or unreadable file leaves zero bytes in magic, so the comparison fails without a
    // separate check of the stream.
    std::ifstream(folder / name, std::ios::binary).read(magic, sizeof magic);
    return std::string(magic, sizeof magic) == "TZif";
}

// Empty variables count as unset. With HOME=/home/ann and no XDG_DATA_HOME the result is
// /home/ann/.local/share/brickvolley-server/scores.sqlite; with neither it is relative to the
// working directory. The path is only composed here, no folder is created.
std::string DefaultSqliteFile() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return (base / "brickvolley-server" / "scores.sqlite").string();
}

// The checks run in a fixed order and stop at the first failure, so one bad value is reported at a
// time. exitCode is written only when nothing is returned.
std::optional<ServerOptions> ParseServerOptions(int argc, char** argv, int& exitCode) {
    ServerOptions options;
    CLI::App app{"brickvolley-server: the score server of Brick Volley (boards, nicknames, more-games list)"};
    std::string listen = "127.0.0.1:8765";
    std::string store;
    std::vector<std::string> games;
    std::string moreGames;
    // The options below bind to this reference, so the defaults shown by --help are the member
    // initialisers of ServerConfig.
    ServerConfig& config = options.config;
    app.add_option("--listen", listen, "ADDR:PORT to listen on")->capture_default_str();
    app.add_option("--store", store, "sqlite:FILE (default: " + DefaultSqliteFile() +
                    "), redis://[[USER]:PASSWORD@]HOST[:PORT] (a single Redis or any node of a Redis Cluster) "
                    "or unix://[[USER]:PASSWORD@]/PATH");
    app.add_option("--game", games, "a game name to keep boards for (repeatable; default brickvolley)");
    app.add_option("--more-games", moreGames, "folder with games.json and its banner images");
    app.add_option("--timezone", options.timezone, "time zone of the day, week and month boundaries, such as Europe/Paris (default UTC)");
    std::string publicUrl;
    app.add_option("--public-url", publicUrl, "base of the image links the server gives out, such as https://scores.example.com (default: the request's Host, as http://)");
    app.add_option("--board-length", config.boardLength, "lines per board")->capture_default_str()->check(CLI::Range(1, 1000));
    app.add_option("--max-score", config.maxScore, "the highest score accepted")->capture_default_str()->check(CLI::Range(0, 2147483647));
    app.add_option("--rate-device", config.devicePerMinute, "requests per minute per device after a burst; 0: no limit")
        ->capture_default_str()->check(CLI::NonNegativeNumber);
    app.add_option("--rate-address", config.addressPerMinute, "requests per minute per client address after a burst; 0: no limit")
        ->capture_default_str()->check(CLI::NonNegativeNumber);
    app.add_option("--rate-new-devices", config.newDevicesPerMinute,
                   "device ids not seen lately per minute per client address after a burst (with --rate-device); 0: no limit")
        ->capture_default_str()->check(CLI::NonNegativeNumber);
    app.add_option("--threads", config.threads, "request threads")->capture_default_str()->check(CLI::Range(1, 256));
    app.add_option("--connections-per-address", config.connectionsPerAddress, "open connections per client address; 0: no limit")
        ->capture_default_str()->check(CLI::NonNegativeNumber);
    std::vector<std::string> proxies;
    // For CLI11 an empty string from the check means the value is valid; other text is the error
    // shown.
    app.add_option("--trusted-proxy", proxies,
                   "a proxy's address (repeatable): its X-Forwarded-For names the client for the rate limits")
        ->check([](const std::string& text) {
            return IsIpAddress(text) ? std::string() : "an IP address is expected, got " + text;
        });
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help as an exception too. exit() prints the text and gives 0 for help;
        // its various error codes are folded into 2, the status the checks below use.
        exitCode = app.exit(e) == 0 ? 0 : 2;
        return std::nullopt;
    }
    const auto address = ParseListen(listen);
    if (!address) {
        std::cerr << "--listen: expected ADDR:PORT, got " << listen << "\n";
        exitCode = 2;
        return std::nullopt;
    }
    options.host = address->first;
    options.port = address->second;
    // The default takes the same route as a given value, with the "sqlite:" prefix put in front.
    const auto storeAddress = ParseStore(store.empty() ? "sqlite:" + DefaultSqliteFile() : store);
    if (!storeAddress) {
        std::cerr << "--store: expected sqlite:FILE, redis://[[USER]:PASSWORD@]HOST[:PORT] or unix:///PATH, got "
                  << RedactedStore(store) << "\n";
        exitCode = 2;
        return std::nullopt;
    }
    options.store = *storeAddress;
    // Given names replace the default instead of adding to it: "--game other" alone keeps no
    // boards for brickvolley. The set drops repeated names.
    if (!games.empty()) config.games = {games.begin(), games.end()};
    for (const std::string& game : config.games) {
        if (!ScoreProtocol::IsGameName(game)) {
            std::cerr << "--game: a name of letters, digits, '.', '_' and '-' is expected, got " << game << "\n";
            exitCode = 2;
            return std::nullopt;
        }
    }
    config.trustedProxies = {proxies.begin(), proxies.end()};
    if (!options.timezone.empty() && !IsKnownTimeZone(options.timezone)) {
        std::cerr << "--timezone: unknown time zone " << options.timezone
                  << " (a name of the zoneinfo folder is expected, such as Europe/Paris or UTC)\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (!moreGames.empty()) {
        // With an error_code the filesystem calls return false on a failure, such as a denied
        // folder, instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_directory(moreGames, ec)) {
            std::cerr << "--more-games: " << moreGames << " is not a folder\n";
            exitCode = 2;
            return std::nullopt;
        }
        if (!std::filesystem::is_regular_file(std::filesystem::path(moreGames) / MoreGamesFolder::kListFile, ec)) {
            std::cerr << "--more-games: " << moreGames << " holds no " << MoreGamesFolder::kListFile << "\n";
            exitCode = 2;
            return std::nullopt;
        }
    }
    if (!publicUrl.empty()) {
        const auto url = ParsePublicUrl(publicUrl);
        if (!url) {
            std::cerr << "--public-url: expected http(s)://HOST[:PORT][/PATH], got " << publicUrl << "\n";
            exitCode = 2;
            return std::nullopt;
        }
        config.publicUrl = *url;
    }
    config.moreGamesFolder = moreGames;
    // A named zone, even UTC, selects local time. This function only checks the name and does not
    // set TZ, which the local-time periods depend on.
    config.localTime = !options.timezone.empty();
    return options;
}

}  // namespace BrickVolley::Server
