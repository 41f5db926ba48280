// Headless games played side by side, each in a child process running `brickvolley play`.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace BrickVolley {

struct ChildGameRequest {
    int level = 0;       // 1-based
    std::string bot;     // aim, random or search
    uint64_t seed = 1;
};

class ChildGames {
public:
    // Called as each game ends, with its summary line (null when the game gave none). It may Add more.
    using OnDone = std::function<void(const ChildGameRequest&, const nlohmann::ordered_json&)>;

    ChildGames(std::string mode, int maxTurns, int jobs);

    void Add(ChildGameRequest request) { _queue.push_back(std::move(request)); }
    // Plays every added game, a new one starting as soon as any running one ends, so that a
    // long game holds up no core; false with a reason when a game cannot be started. Games end
    // in any order: the results must not depend on it.
    bool Run(const OnDone& onDone, std::string& error);

private:
    struct Running {
        ChildGameRequest request;
        pid_t pid = -1;
        int output = -1;   // the read end of the child's standard output
        std::string text;  // read so far
    };

    bool Spawn(Running& child) const;
    // Reads what the child has written; false once its output has ended.
    static bool ReadSome(Running& child);
    // Waits for the child that closed its output: its last line, when that is a summary.
    static nlohmann::ordered_json Finish(Running& child);

    std::string _mode;
    int _maxTurns;
    int _jobs;
    std::deque<ChildGameRequest> _queue;
};

}  // namespace BrickVolley
