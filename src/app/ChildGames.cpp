// Headless games played side by side, each in a child process running `brickvolley play`.
#include "app/ChildGames.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

// Plays the queued games as child processes of this same executable, at most _jobs at a time, and
// hands each game's summary to a callback. Run drives it all on the calling thread: Spawn starts a
// child with its output on a pipe, ReadSome gathers the text, and Finish reaps the child and
// parses the last line. Callbacks come in the order the games end, not the order they were queued.
extern char** environ;

namespace BrickVolley {

using Json = nlohmann::ordered_json;

// A jobs value of 0 or less means one game per hardware thread, and at least one, since
// hardware_concurrency may return 0.
ChildGames::ChildGames(std::string mode, int maxTurns, int jobs)
    : _mode(std::move(mode)),
      _maxTurns(maxTurns),
      _jobs(jobs > 0 ? jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))) {}

bool ChildGames::Spawn(Running& child) const {
    std::vector<std::string> args = {"brickvolley", "play",   "--mode", _mode, "--level", std::to_string(child.request.level),
                                     "--bot",       child.request.bot, "--seed", std::to_string(child.request.seed),
                                     "--max-turns", std::to_string(_maxTurns)};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    const int spawned = posix_spawn(&child.pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to close its write end, or reading would never reach the end of the output
    // after the child exits.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return false;
    }
    child.output = pipeEnds[0];
    return true;
}

// Returns true while more output may come and false at its end or on a real error. An interrupted
// read counts as "more".
bool ChildGames::ReadSome(Running& child) {
    char buffer[4096];
    const ssize_t n = read(child.output, buffer, sizeof buffer);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    child.text.append(buffer, static_cast<size_t>(n));
    return n > 0;
}

Json ChildGames::Finish(Running& child) {
    close(child.output);
    int status = 0;
    waitpid(child.pid, &status, 0);
    const std::string& text = child.text;
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return Json();
    const size_t start = text.rfind('\n', end);
    // Takes the last non-empty line: in "log\n{...}\n\n" the trailing newlines are skipped and the
    // text after the first one is parsed. A single line starts at 0.
    const size_t from = start == std::string::npos ? 0 : start + 1;
    // Parsing without exceptions gives a discarded value for bad text. That is no object, so the
    // caller gets a null Json, as for empty output.
    const Json summary = Json::parse(text.substr(from, end + 1 - from), nullptr, false);
    return summary.is_object() && summary.contains("result") ? summary : Json();
}

bool ChildGames::Run(const OnDone& onDone, std::string& error) {
    std::vector<Running> running;
    std::vector<pollfd> waiting;
    while (!_queue.empty() || !running.empty()) {
        while (!_queue.empty() && static_cast<int>(running.size()) < _jobs) {
            Running child;
            child.request = _queue.front();
            _queue.pop_front();
            if (!Spawn(child)) {
                error = "cannot start a game";
                for (Running& other : running) {
                    while (ReadSome(other)) {
                    }
                    Finish(other);
                }
                return false;
            }
            running.push_back(std::move(child));
        }
        waiting.clear();
        // revents starts at 0, so after an interrupted poll the loop below passes over every child
        // and polling starts again.
        for (const Running& child : running) waiting.push_back({child.output, POLLIN, 0});
        if (poll(waiting.data(), waiting.size(), -1) < 0 && errno != EINTR) {
            error = "cannot follow the games";
            return false;
        }
        // Backwards, so that taking a finished game out leaves the ones still to look at in place.
        for (size_t i = waiting.size(); i-- > 0;) {
            // Any event leads to a read, a hang-up included, which is how a child's end is
            // noticed.
            if (!waiting[i].revents || ReadSome(running[i])) continue;
            Running child = std::move(running[i]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            const Json summary = Finish(child);
            onDone(child.request, summary);
        }
    }
    return true;
}

}  // namespace BrickVolley
