// One worker thread for file writes, so that a save never holds up a frame.
#pragma once

#include <functional>
#include <string>

namespace Platform {

class BackgroundWriter {
public:
    // Runs job on the worker, after every job posted before it. A job still waiting under the
    // same key is replaced (only the newest content of a file matters). Jobs must not touch the
    // game's state: they get everything they need by value.
    static void Post(const std::string& key, std::function<void()> job);
    // Returns once every job posted so far has run.
    static void Flush();
    // True while a job is waiting or running.
    static bool Busy();
};

}  // namespace Platform
