// The list of benchmark scenarios and the runner over them.
#include "BenchFigure.h"

namespace Bench {

std::vector<BenchFigure> Shot100Bench();
std::vector<BenchFigure> Shot1000Bench();
std::vector<BenchFigure> RenderBench();
std::vector<BenchFigure> SessionBench();
std::vector<BenchFigure> StorageBench();
std::vector<BenchFigure> Turn100Bench();
std::vector<BenchFigure> Turn300Bench();
std::vector<BenchFigure> Turn1000Bench();
std::vector<BenchFigure> Turn3000Bench();
std::vector<BenchFigure> Frame100Bench();
std::vector<BenchFigure> Frame1000Bench();
std::vector<BenchFigure> Frame3000Bench();
std::vector<BenchFigure> StartupBench();
std::vector<BenchFigure> CheckpointBench();

namespace {
struct NamedScenario {
    const char* name;
    BenchScenario run;
};

// Add a scenario here: {"name", FunctionReturningFigures}. turn, frame and startup measure the
// game itself; shot (the physics layer alone, no game code, a fixed fan of shots) and render (a
// synthetic board) stay for comparison with older figures.
constexpr NamedScenario kScenarios[] = {
    {"shot100", Shot100Bench},
    {"shot1000", Shot1000Bench},
    {"render", RenderBench},
    {"session", SessionBench},
    {"storage", StorageBench},
    {"turn100", Turn100Bench},
    {"turn300", Turn300Bench},
    {"turn1000", Turn1000Bench},
    {"turn3000", Turn3000Bench},
    {"frame100", Frame100Bench},
    {"frame1000", Frame1000Bench},
    {"frame3000", Frame3000Bench},
    {"startup", StartupBench},
    {"checkpoint", CheckpointBench},
    {nullptr, nullptr},
};
}  // namespace

std::vector<BenchFigure> RunAllBenchmarks(const std::string& filter) {
    // A name given whole runs that one alone ("turn100" is not "turn1000" too).
    bool exact = false;
    for (const NamedScenario& scenario : kScenarios) exact = exact || (scenario.run && filter == scenario.name);
    std::vector<BenchFigure> figures;
    for (const NamedScenario& scenario : kScenarios) {
        if (!scenario.run) continue;
        if (exact && filter != scenario.name) continue;
        if (!filter.empty() && std::string(scenario.name).find(filter) == std::string::npos) continue;
        for (BenchFigure& figure : scenario.run()) figures.push_back(std::move(figure));
    }
    return figures;
}

}  // namespace Bench
