// brickvolley-bench: runs the benchmark scenarios and prints "name: value unit" lines. The game's
// `brickvolley bench` hands over to it, so the game itself carries no benchmark code.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchFigure.h"
#include "platform/core/Log.h"
#include "platform/render/FontLibrary.h"

namespace {
constexpr int kUsageError = 2;

int RunBenchmarks(const std::string& filter) {
    Platform::Log::SetEnabled(false);
    const std::vector<Bench::BenchFigure> figures = Bench::RunAllBenchmarks(filter);
    if (figures.empty()) {
        std::fprintf(stderr, "brickvolley-bench: no benchmark's name contains '%s'\n", filter.c_str());
        return kUsageError;
    }
    for (const Bench::BenchFigure& figure : figures)
        std::printf("%s: %.6g %s\n", figure.name.c_str(), figure.value, figure.unit.c_str());
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Brick Volley's benchmarks; each figure is printed as \"name: value unit\"", "brickvolley-bench");
    std::string filter;
    app.add_option("filter", filter, "Only the scenario of this name, or else those whose name contains it");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : kUsageError;
    }
    const int status = RunBenchmarks(filter);
    // The render scenarios open fonts; they are closed before the process ends.
    Platform::FontLibrary::Shutdown();
    return status;
}
