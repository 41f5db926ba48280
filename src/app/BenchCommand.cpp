// brickvolley bench: hands over to brickvolley-bench, the benchmarks' own program beside the game.
#include "app/BenchCommand.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace BrickVolley {

namespace {
// Finds the benchmark program beside the running executable and replaces this process with it, so
// after a successful hand-over the caller sees that program's exit status. AddBenchCommand only
// stores the action in chosen during parsing; whoever holds chosen runs it later.
constexpr int kNotBuilt = 1;

// Replaces this process with brickvolley-bench; returns only when that cannot be done.
int ExecBenchmarks(const std::string& filter) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path bench = self.parent_path() / "brickvolley-bench";
    // The link's error is tested first, because is_regular_file overwrites the same error_code.
    if (error || !std::filesystem::is_regular_file(bench, error)) {
        std::fprintf(stderr,
                     "brickvolley bench: the benchmarks are not built: %s is missing (build them with "
                     "cmake --build %s --target brickvolley-bench)\n",
                     bench.c_str(), self.parent_path().c_str());
        return kNotBuilt;
    }
    std::string program = bench.string();
    std::string name = filter;
    // With an empty filter the list already ends after the program name, so no empty argument is
    // passed on.
    char* arguments[] = {program.data(), filter.empty() ? nullptr : name.data(), nullptr};
    // execv discards unwritten stdio buffers, so they are flushed first.
    std::fflush(nullptr);
    execv(program.c_str(), arguments);
    std::fprintf(stderr, "brickvolley bench: %s cannot be started (%s)\n", program.c_str(), std::strerror(errno));
    return kNotBuilt;
}
}  // namespace

void AddBenchCommand(CLI::App& app, ToolAction& chosen) {
    // Shared, because parsing fills it and the action reads it after this function has returned.
    auto filter = std::make_shared<std::string>();
    CLI::App* bench = app.add_subcommand("bench", "Run the benchmarks (brickvolley-bench) and print their figures");
    bench->add_option("filter", *filter, "Only the scenario of this name, or else those whose name contains it");
    bench->callback([&chosen, filter] { chosen = [filter] { return ExecBenchmarks(*filter); }; });
}

}  // namespace BrickVolley
