// brickvolley bench: runs the benchmark scenarios and prints "name: value unit" lines.
#include "app/BenchCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchFigure.h"
#include "platform/core/Log.h"

namespace BrickVolley {

// Registers a subcommand whose parsing only stores an action in chosen; the benchmarks run when
// that action is called, which returns 0 after printing figures or 2 when the filter matched none.
void AddBenchCommand(CLI::App& app, ToolAction& chosen) {
    // Shared, because parsing writes the text and the action reads it after this function has
    // returned; without an argument it stays empty.
    auto filter = std::make_shared<std::string>();
    CLI::App* bench = app.add_subcommand("bench", "Run the benchmarks and print their figures");
    bench->add_option("filter", *filter, "Only the scenario of this name, or else those whose name contains it");
    bench->callback([&chosen, filter] {
        chosen = [filter] {
            Platform::Log::SetEnabled(false);
            const std::vector<Bench::BenchFigure> figures = Bench::RunAllBenchmarks(*filter);
            if (figures.empty()) {
                std::fprintf(stderr, "brickvolley bench: no benchmark's name contains '%s'\n", filter->c_str());
                return 2;
            }
            for (const Bench::BenchFigure& figure : figures)
                std::printf("%s: %.6g %s\n", figure.name.c_str(), figure.value, figure.unit.c_str());
            return 0;
        };
    });
}

}  // namespace BrickVolley
