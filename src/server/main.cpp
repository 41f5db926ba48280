// brickvolley-server: opens the store, serves until SIGTERM or SIGINT, then stops cleanly.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <sys/resource.h>
#include <thread>

#include "server/RedisScoreStore.h"
#include "server/ScoreServer.h"
#include "server/ServerOptions.h"
#include "server/SqliteScoreStore.h"

using namespace BrickVolley::Server;

namespace {
std::unique_ptr<IScoreStore> OpenStore(const StoreAddress& address, std::string& error) {
    if (address.redis) {
        auto store = RedisScoreStore::Connect(address.redisAddress, error);
        if (!store) error = address.redisAddress.Redacted() + ": " + error;
        return store;
    }
    const std::filesystem::path file = address.sqliteFile;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return SqliteScoreStore::Open(file, error);
}
}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto options = ParseServerOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    if (!options->timezone.empty()) {
        setenv("TZ", options->timezone.c_str(), 1);
        tzset();
    }

    // Signals are taken by one watcher thread, so the stop runs as ordinary code.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    // A file size limit makes a write fail (and the store report it) instead of ending the server.
    std::signal(SIGXFSZ, SIG_IGN);

    // Every open connection is a descriptor; the soft limit (often 1024) is raised as far as allowed.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    std::string error;
    auto store = OpenStore(options->store, error);
    if (!store) {
        std::cerr << "brickvolley-server: " << error << std::endl;
        return 1;
    }
    const std::string kind = store->Kind();
    ScoreServer server(options->config, std::move(store));
    if (!server.Bind(options->host, options->port, error)) {
        std::cerr << "brickvolley-server: " << error << std::endl;
        return 1;
    }
    WriteLogLine("brickvolley-server: listening on http://" + options->host + ":" + std::to_string(server.Port()) + " (" +
                 kind + ")");

    std::thread watcher([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        WriteLogLine("brickvolley-server: stopping");
        server.Stop();
    });
    server.Run();
    // Run also ends when the server fails; wake the watcher so it can be joined.
    kill(getpid(), SIGTERM);
    watcher.join();
    WriteLogLine("brickvolley-server: stopped");
    return 0;
}
