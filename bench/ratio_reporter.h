#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace quorvane {

// Keeps each benchmark's time per iteration (the median, when it was repeated), so
// that a benchmark's main can report its ratios to their floors at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// One ratio a benchmark program reports: a benchmark's time over its floor's.
struct Ratio {
    const char* label;
    const char* benchmark;
    const char* floor;
};

// A benchmark program's main: runs the benchmarks that the command line selects,
// then prints each ratio whose two benchmarks ran.
inline int RunAndReportRatios(int argc, char** argv, std::initializer_list<Ratio> ratios) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.times;
    for (const Ratio& ratio : ratios) {
        if (t.count(ratio.benchmark) && t.count(ratio.floor)) {
            std::printf("%s: %.2f\n", ratio.label, t[ratio.benchmark] / t[ratio.floor]);
        }
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace quorvane
