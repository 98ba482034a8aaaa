// Runs the benchmarks behind every declared ratio and prints one line "ratio NAME VALUE LIMIT" for each.

#include "support/Ratio.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {
namespace {

struct Declared
{
    std::string Name;
    double BudgetSeconds = 0;
    double Limit = 0;
};

std::vector<Declared>& DeclaredRatios()
{
    static std::vector<Declared> ratios;
    return ratios;
}

void Register(const std::string& name, Function function)
{
    benchmark::RegisterBenchmark(name.c_str(), function)->Repetitions(5)->MinTime(0.1);
}

/// Keeps each benchmark's fastest repetition, which is the one least disturbed by the rest of the machine.
class FastestReporter : public benchmark::ConsoleReporter
{
public:
    FastestReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
                double& fastest = Seconds.try_emplace(run.run_name.function_name, seconds).first->second;
                fastest = std::min(fastest, seconds);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> Seconds;
};

} // namespace

Ratio::Ratio(const char* name, Function measured, Function yardstick, double limit)
    : Ratio(name, measured, std::chrono::seconds(0), limit)
{
    Register(std::string(name) + "/yardstick", yardstick);
}

Ratio::Ratio(const char* name, Function measured, std::chrono::duration<double> budget, double limit)
{
    DeclaredRatios().push_back({name, budget.count(), limit});
    Register(name, measured);
}

} // namespace bench

int main(int argc, char** argv)
{
    // The repetitions of all benchmarks run in a shuffled order, so that the two sides of a ratio meet the same load
    // of a shared machine, rather than one side a quieter second than the other. A flag given may say otherwise.
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaving.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    bench::FastestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    int status = 0;
    for (const auto& [name, budget, limit] : bench::DeclaredRatios()) {
        const double measured = reporter.Seconds[name];
        const double yardstick = budget > 0 ? budget : reporter.Seconds[name + "/yardstick"];
        if (measured > 0 && yardstick > 0) {
            std::printf("ratio %s %.3f %g\n", name.c_str(), measured / yardstick, limit);
        } else {
            std::fprintf(stderr, "%s was not measured\n", name.c_str());
            status = 1;
        }
    }
    return status;
}
