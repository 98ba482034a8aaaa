// Runs the benchmarks behind every declared ratio and prints one line "ratio NAME VALUE LIMIT" for each.
//
// The machine is shared, so its load changes from one second to the next. The two sides of a ratio are therefore
// measured in pairs, one right after the other, and a ratio is the median of its pairs: load that falls on a pair
// falls on both of its sides alike, and a pair that met a burst on one side only is outvoted. The two sides are timed
// by the processor time of the whole process, all its threads, which leaves out the moments when the machine ran
// other work instead, unless the ratio is about threads, whose processor time does not shrink as they share work:
// such a ratio is timed by the clock, as its pairs still share their load. A ratio about one thread's share of work
// that others do beside it is timed by that thread's processor time. A ratio against a fixed budget is a promise
// in time as a clock shows it, so it is timed so; it has no second side to share its load with, and counts the median
// of its runs: the fastest would promise what a frame meets only on its luckiest run.
//
// Given --benchmark_filter, the program runs just what the filter names, once, as Google Benchmark does, and prints
// no ratio: that serves a profiler that wants one side alone.

#include "support/Ratio.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {
namespace {

/// Pairs per ratio; odd, so that the median is one pair's ratio.
constexpr int kRounds = 9;

using Clock = Ratio::Clock;

struct Declared
{
    std::string Name;
    double BudgetSeconds = 0;
    double Limit = 0;
    Clock Timing = Clock::Processor;
};

std::vector<Declared>& DeclaredRatios()
{
    static std::vector<Declared> ratios;
    return ratios;
}

void Register(const std::string& name, Function function, Clock clock, double minSeconds = Ratio::kMinSeconds)
{
    benchmark::internal::Benchmark* benchmark =
        benchmark::RegisterBenchmark(name.c_str(), function)->MinTime(minSeconds);
    // The iterations are counted until the side's own clock has run long enough; without either setting, that clock
    // is the processor time of the benchmark's own thread.
    if (clock == Clock::Processor) {
        benchmark->MeasureProcessCPUTime();
    } else if (clock == Clock::Wall) {
        benchmark->UseRealTime();
    }
}

std::string YardstickOf(const std::string& name)
{
    return name + "/yardstick";
}

struct Times
{
    std::vector<double> Processor;
    std::vector<double> Wall;
};

/// Keeps the times of an iteration of each run, by benchmark, in the order they ran.
class RunReporter : public benchmark::ConsoleReporter
{
public:
    RunReporter() : ConsoleReporter(OO_Tabular) {}

    /// The machine is described once, not before every run.
    bool ReportContext(const Context& context) override
    {
        if (std::exchange(m_HasReportedContext, true)) {
            return true;
        }
        return ConsoleReporter::ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                Times& times = Seconds[run.run_name.function_name];
                const auto iterations = static_cast<double>(run.iterations);
                times.Processor.push_back(run.cpu_accumulated_time / iterations);
                times.Wall.push_back(run.real_accumulated_time / iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, Times> Seconds;

private:
    bool m_HasReportedContext = false;
};

/// Runs the one benchmark of that name; its registered name goes on with its settings ("/min_time:0.100").
void RunOne(RunReporter& reporter, const std::string& name)
{
    benchmark::RunSpecifiedBenchmarks(&reporter, "^" + name + "/min_time");
}

/// Every round measures each ratio's sides back to back, the measured side first in one round and last in the next.
void RunRounds(RunReporter& reporter)
{
    for (int round = 0; round < kRounds; ++round) {
        for (const Declared& ratio : DeclaredRatios()) {
            std::vector<std::string> sides{ratio.Name};
            if (ratio.BudgetSeconds == 0) {
                sides.push_back(YardstickOf(ratio.Name));
            }
            if (round % 2 == 1) {
                std::ranges::reverse(sides);
            }
            for (const std::string& side : sides) {
                RunOne(reporter, side);
            }
        }
    }
}

double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/// Zero when a side was not measured in every round.
double RatioOf(const Declared& ratio, const std::map<std::string, Times>& seconds)
{
    const auto measured = seconds.find(ratio.Name);
    if (measured == seconds.end() || measured->second.Wall.size() != kRounds) {
        return 0;
    }
    if (ratio.BudgetSeconds > 0) {
        return Median(measured->second.Wall) / ratio.BudgetSeconds;
    }
    const auto yardstick = seconds.find(YardstickOf(ratio.Name));
    if (yardstick == seconds.end() || yardstick->second.Processor.size() != kRounds) {
        return 0;
    }
    const bool wall = ratio.Timing == Clock::Wall;
    const std::vector<double>& top = wall ? measured->second.Wall : measured->second.Processor;
    const std::vector<double>& bottom = wall ? yardstick->second.Wall : yardstick->second.Processor;
    std::vector<double> pairs;
    for (int round = 0; round < kRounds; ++round) {
        pairs.push_back(top[round] / bottom[round]);
    }
    return Median(pairs);
}

bool HasFilter()
{
    const std::string filter = benchmark::GetBenchmarkFilter();
    return !filter.empty() && filter != "." && filter != "all";
}

} // namespace

Ratio::Ratio(const char* name, Function measured, Function yardstick, double limit, Clock clock,
             double measuredMinSeconds)
{
    DeclaredRatios().push_back({name, 0, limit, clock});
    Register(name, measured, clock, measuredMinSeconds);
    Register(YardstickOf(name), yardstick, clock);
}

Ratio::Ratio(const char* name, Function measured, std::chrono::duration<double> budget, double limit)
{
    DeclaredRatios().push_back({name, budget.count(), limit, Clock::Wall});
    Register(name, measured, Clock::Wall);
}

} // namespace bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::RunReporter reporter;
    if (bench::HasFilter()) {
        return benchmark::RunSpecifiedBenchmarks(&reporter) > 0 ? 0 : 1;
    }
    bench::RunRounds(reporter);

    int status = 0;
    for (const bench::Declared& ratio : bench::DeclaredRatios()) {
        if (const double value = bench::RatioOf(ratio, reporter.Seconds); value > 0) {
            std::printf("ratio %s %.3f %g\n", ratio.Name.c_str(), value, ratio.Limit);
        } else {
            std::fprintf(stderr, "%s was not measured\n", ratio.Name.c_str());
            status = 1;
        }
    }
    return status;
}
