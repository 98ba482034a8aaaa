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
// of its runs: the fastest would promise what a frame meets only on its luckiest run. A ratio of frames against a
// budget counts the 95th percentile of all its runs' frames, each timed on its own, and prints their median beside it
// ("ratio NAME VALUE LIMIT median MEDIAN"): a player sees the slow frames, which the mean of a run hides.
//
// Given --benchmark_filter, the program runs just what the filter names, once, as Google Benchmark does, and prints
// no ratio: that serves a profiler that wants one side alone.

#include "support/Ratio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace bench {
namespace {

/// Pairs per ratio; odd, so that the median is one pair's ratio.
constexpr int kRounds = 9;

using Clock = Ratio::Clock;
using Per = Ratio::Per;

struct Declared
{
    std::string Name;
    double BudgetSeconds = 0;
    double Limit = 0;
    Clock Timing = Clock::Processor;
    Per Counted = Per::Run;
};

std::vector<Declared>& DeclaredRatios()
{
    static std::vector<Declared> ratios;
    return ratios;
}

void Register(const std::string& name, Function function, Clock clock, double minSeconds = Ratio::kMinSeconds,
              Per per = Per::Run)
{
    benchmark::internal::Benchmark* benchmark =
        benchmark::RegisterBenchmark(name.c_str(), function)->MinTime(minSeconds);
    // The iterations are counted until the side's own clock has run long enough; without either setting, that clock
    // is the processor time of the benchmark's own thread. Frames are timed one by one, and counted so.
    if (per == Per::Frame) {
        benchmark->UseManualTime();
    } else if (clock == Clock::Processor) {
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
    /// Each frame of every run, for a side timed frame by frame: by the clock and by the main thread's processor time.
    std::vector<double> Frames;
    std::vector<double> FrameProcessor;
};

/// The library's one warning about itself, which a reader would take to be about the figures.
constexpr std::string_view kDebugLibraryWarning = "***WARNING*** Library was built as DEBUG. Timings may be affected.";

/// What that warning means here.
constexpr std::string_view kDebugLibraryNote =
    "Note: the benchmark library is the system's package, which is optimised (-O2) but built without NDEBUG, so it "
    "warns that it was built as DEBUG. That is the library's own code only, and its checks run where the timing "
    "starts, pauses and stops, not in the timed iterations, whose loop this program compiles, optimised, from the "
    "library's header: the figures stand.";

/// The description of the machine with the library's warning about its own build replaced by what it means.
std::string Explained(std::string context)
{
    if (const std::size_t at = context.find(kDebugLibraryWarning); at != std::string::npos) {
        context.replace(at, kDebugLibraryWarning.size(), kDebugLibraryNote);
    }
    return context;
}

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
        std::ostream& errors = GetErrorStream();
        std::ostringstream described;
        SetErrorStream(&described);
        const bool reported = ConsoleReporter::ReportContext(context);
        SetErrorStream(&errors);
        errors << Explained(described.str()) << std::flush;
        return reported;
    }

    /// A side's frames are those of the run just ended: the library runs a side with fewer iterations first, to
    /// learn how many fill its time, and reports only the last run.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        const std::vector<detail::FrameTime> frames = std::exchange(detail::RunFrames(), {});
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                Times& times = Seconds[run.run_name.function_name];
                const auto iterations = static_cast<double>(run.iterations);
                times.Processor.push_back(run.cpu_accumulated_time / iterations);
                times.Wall.push_back(run.real_accumulated_time / iterations);
                for (const detail::FrameTime& frame : frames) {
                    times.Frames.push_back(frame.Clock);
                    times.FrameProcessor.push_back(frame.Processor);
                }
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

/// The smallest value that at least that share of the values does not exceed.
double Percentile(std::vector<double> values, double share)
{
    std::ranges::sort(values);
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

struct Figure
{
    /// Zero when a side was not measured in every round.
    double Value = 0;
    /// For a ratio of frames: the median frame against the budget, and the 95th percentile of the frames by the main
    /// thread's processor time. Far below the figure, it says that the slow frames were those in which the thread
    /// waited for a processor, not those whose own work ran long.
    double Median = 0;
    double Processor = 0;
};

Figure RatioOf(const Declared& ratio, const std::map<std::string, Times>& seconds)
{
    const auto measured = seconds.find(ratio.Name);
    if (measured == seconds.end() || measured->second.Wall.size() != kRounds) {
        return {};
    }
    if (ratio.Counted == Per::Frame) {
        const std::vector<double>& frames = measured->second.Frames;
        if (frames.empty()) {
            return {};
        }
        return {.Value = Percentile(frames, 0.95) / ratio.BudgetSeconds,
                .Median = Median(frames) / ratio.BudgetSeconds,
                .Processor = Percentile(measured->second.FrameProcessor, 0.95) / ratio.BudgetSeconds};
    }
    if (ratio.BudgetSeconds > 0) {
        return {.Value = Median(measured->second.Wall) / ratio.BudgetSeconds};
    }
    const auto yardstick = seconds.find(YardstickOf(ratio.Name));
    if (yardstick == seconds.end() || yardstick->second.Processor.size() != kRounds) {
        return {};
    }
    const bool wall = ratio.Timing == Clock::Wall;
    const std::vector<double>& top = wall ? measured->second.Wall : measured->second.Processor;
    const std::vector<double>& bottom = wall ? yardstick->second.Wall : yardstick->second.Processor;
    std::vector<double> pairs;
    for (int round = 0; round < kRounds; ++round) {
        pairs.push_back(top[round] / bottom[round]);
    }
    return {.Value = Median(pairs)};
}

std::vector<std::function<void()>>& Ends()
{
    static std::vector<std::function<void()>> ends;
    return ends;
}

/// What the benchmarks made for the process ends before `main` returns.
int Ended(int status)
{
    for (auto end = Ends().rbegin(); end != Ends().rend(); ++end) {
        (*end)();
    }
    Ends().clear();
    return status;
}

bool HasFilter()
{
    const std::string filter = benchmark::GetBenchmarkFilter();
    return !filter.empty() && filter != "." && filter != "all";
}

} // namespace

void EndAtReturn(std::function<void()> end)
{
    Ends().push_back(std::move(end));
}

std::vector<detail::FrameTime>& detail::RunFrames()
{
    static std::vector<FrameTime> frames;
    return frames;
}

void detail::CountFrame(benchmark::State& state, FrameTime time)
{
    state.SetIterationTime(time.Clock);
    RunFrames().push_back(time);
}

double detail::ThreadProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Ratio::Ratio(const char* name, Function measured, Function yardstick, double limit, Clock clock,
             double measuredMinSeconds)
{
    DeclaredRatios().push_back({name, 0, limit, clock});
    Register(name, measured, clock, measuredMinSeconds);
    Register(YardstickOf(name), yardstick, clock);
}

Ratio::Ratio(const char* name, Function measured, std::chrono::duration<double> budget, double limit, Per per)
{
    DeclaredRatios().push_back({name, budget.count(), limit, Clock::Wall, per});
    Register(name, measured, Clock::Wall, kMinSeconds, per);
}

} // namespace bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::RunReporter reporter;
    if (bench::HasFilter()) {
        return bench::Ended(benchmark::RunSpecifiedBenchmarks(&reporter) > 0 ? 0 : 1);
    }
    bench::RunRounds(reporter);

    int status = 0;
    for (const bench::Declared& ratio : bench::DeclaredRatios()) {
        if (const bench::Figure figure = bench::RatioOf(ratio, reporter.Seconds); figure.Value > 0) {
            std::printf("ratio %s %.3f %g", ratio.Name.c_str(), figure.Value, ratio.Limit);
            if (ratio.Counted == bench::Per::Frame) {
                std::printf(" median %.3f processor %.3f", figure.Median, figure.Processor);
            }
            std::printf("\n");
        } else {
            std::fprintf(stderr, "%s was not measured\n", ratio.Name.c_str());
            status = 1;
        }
    }
    return bench::Ended(status);
}
