// Benchmark figures as `brickvolley bench` prints them: "name: value unit".
#pragma once

#include <string>
#include <vector>

namespace Bench {

struct BenchFigure {
    std::string name;   // "shot100.realtime_factor"
    double value = 0;
    std::string unit;   // "x", "ms", "turns/s"
};

using BenchScenario = std::vector<BenchFigure> (*)();

// Every scenario, each in its own file of this folder; listed in BenchList.cpp.
std::vector<BenchFigure> RunAllBenchmarks(const std::string& filter = {});

}  // namespace Bench
