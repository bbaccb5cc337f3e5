// Measures the whole report run on a 1,000,000-level file against a plain
// buffered loop that reads the same game files and writes as many bytes,
// in the long and the short layout, and shows that the run's peak memory
// does not grow with the level file.
//
// The goal is a report that takes at most twice the plain loop. The ratio
// is printed, not asserted: it is a measurement, and machines differ. The
// report replaces an earlier one by renaming the finished file over it,
// which on ext4 starts writing the new file out at once; the ratio for a
// report written to a new name shows what that costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/module1.h"
#include "engine/report_file.h"
#include "engine/report_run.h"
#include "peak_memory.h"
#include "support/fake_desktop.h"
#include "support/filter_values.h"
#include "support/game_files.h"
#include "support/temp_folder.h"
#include "time_keeper.h"

namespace fs = std::filesystem;

namespace varnolo::bench {

namespace {

using testing::GameFiles;
using testing::TempDir;
using testing::writeGameFiles;

constexpr std::uint64_t bigCount = 1'000'000; // 576 MB of levels, 10 MB of scores
constexpr std::uint64_t smallCount = 100'000; // the second size for the memory check
constexpr benchmark::IterationCount timedRuns = 3;
constexpr std::size_t plainBufferBytes = 1 << 20;

enum class Layout { Long, Short };

// The whole report run on `files`, written to `report`. Returns why it
// failed, or nothing.
std::optional<std::string> runReport(const GameFiles& files, Layout layout, const fs::path& report)
{
    testing::FakeDesktop desktop;
    // The filter dialog's initial values select every level; only the
    // layout is chosen.
    desktop.filter = [layout](Module1& module) {
        FilterDialogValues values = testing::initialFilter();
        values.optLong = layout == Layout::Long;
        module.commit(values);
        return FilterAnswer::Continue;
    };
    desktop.reportName = report.string();
    ReportRun run(desktop, desktop);
    if (auto problem = run.run(files.levels.string()))
        return problem;
    if (desktop.reportProblem)
        return desktop.reportProblem;
    if (!desktop.errors.empty())
        return desktop.errors.back();
    if (desktop.endStatus != 0)
        return "the report run ended with status " + std::to_string(desktop.endStatus.value_or(-1));
    return std::nullopt;
}

// Reads `path` from start to end; returns the bytes read.
std::uint64_t readAll(const fs::path& path, std::vector<char>& buffer)
{
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    if (!file)
        throw std::runtime_error("cannot open " + path.string());
    std::uint64_t total = 0;
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;)
        total += got;
    std::fclose(file);
    return total;
}

// Writes `bytes` bytes of `buffer`, over and over, to `path`.
void writeBytes(const fs::path& path, const std::vector<char>& buffer, std::uint64_t bytes)
{
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot create " + path.string());
    bool ok = true;
    for (std::uint64_t left = bytes; ok && left > 0;) {
        const std::size_t n = std::min<std::uint64_t>(left, buffer.size());
        ok = std::fwrite(buffer.data(), 1, n, file) == n;
        left -= n;
    }
    if (std::fclose(file) != 0 || !ok)
        throw std::runtime_error("cannot write " + path.string());
}

// One layout's measurement: what the report run and its baseline work on.
struct Case {
    std::string name;
    Layout layout;
    GameFiles files;
    fs::path report;           // written by the report run
    fs::path plainOutput;      // written by the baseline
    std::uint64_t readBytes;   // both game files
    std::uint64_t reportBytes; // the report's size
    std::optional<std::string> failure;
};

// Whether the report at `path` ends by counting all `count` levels as listed.
bool listsEveryLevel(const fs::path& path, std::uint64_t count)
{
    const std::string expected =
        "Number of levels: " + std::to_string(count) + " of " + std::to_string(count);
    std::ifstream in(path, std::ios::binary);
    in.seekg(-200, std::ios::end);
    const std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return tail.find(expected) != std::string::npos;
}

// Runs the report once, to check that it lists every level and to learn the
// size the baseline must write. It also leaves the game files in the page
// cache, for the report and the baseline alike.
Case makeCase(std::string name, Layout layout, const GameFiles& files, const TempDir& folder,
              std::uint64_t count)
{
    Case c{.name = name,
           .layout = layout,
           .files = files,
           .report = folder / ("report-" + name + ".txt"),
           .plainOutput = folder / ("plain-" + name + ".txt"),
           .readBytes = fs::file_size(files.levels) + fs::file_size(files.scores),
           .reportBytes = 0,
           .failure = std::nullopt};
    if (auto problem = runReport(files, layout, c.report))
        throw std::runtime_error("the " + name + " report failed: " + *problem);
    if (!listsEveryLevel(c.report, count))
        throw std::runtime_error("the " + name + " report does not list every level");
    c.reportBytes = fs::file_size(c.report);
    return c;
}

void fail(benchmark::State& state, Case& c, const std::string& why)
{
    c.failure = why;
    state.SkipWithError(why.c_str());
}

// The plain buffered loop: read both game files, write the report's size.
void baseline(benchmark::State& state, Case& c)
{
    std::vector<char> buffer(plainBufferBytes);
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(readAll(c.files.levels, buffer) + readAll(c.files.scores, buffer));
            writeBytes(c.plainOutput, buffer, c.reportBytes);
        } catch (const std::exception& error) {
            fail(state, c, error.what());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(c.readBytes + c.reportBytes));
}

// The report run, replacing the report of the run before; with `fresh`,
// that report is removed first, untimed, so that the run writes a new file.
void report(benchmark::State& state, Case& c, bool fresh)
{
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            fs::remove(c.report);
            state.ResumeTiming();
        }
        if (auto problem = runReport(c.files, c.layout, c.report)) {
            fail(state, c, *problem);
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(c.readBytes + c.reportBytes));
}

void printSpeed(const TimeKeeper& times, const std::vector<Case>& cases)
{
    std::printf("\nReport time / baseline time, %llu levels (goal: at most 2.00):\n",
                static_cast<unsigned long long>(bigCount));
    for (const Case& c : cases) {
        const auto plain = times.seconds("baseline/" + c.name);
        const auto run = times.seconds("report/" + c.name);
        const auto fresh = times.seconds("report-new-file/" + c.name);
        if (c.failure)
            std::printf("  %-5s layout: failed: %s\n", c.name.c_str(), c.failure->c_str());
        else if (plain && run && fresh)
            std::printf("  %-5s layout: %.2f  (report %.0f ms, baseline %.0f ms, report %.1f MB);"
                        " to a new file: %.2f\n",
                        c.name.c_str(), *run / *plain, *run * 1e3, *plain * 1e3, c.reportBytes / 1e6,
                        *fresh / *plain);
    }
}

// Runs the report in a child process on each file and prints its peaks.
// Returns false when a run failed.
bool printMemory(const GameFiles& small, const GameFiles& big, const TempDir& folder)
{
    const auto idle = childPeakKiB([] { return true; });
    std::printf("\nPeak resident memory of the report run (a child doing nothing peaks at %ld KiB):\n",
                idle.value_or(0));
    for (const Layout layout : {Layout::Long, Layout::Short}) {
        const auto peakOf = [&](const GameFiles& files) {
            return childPeakKiB([&] { return !runReport(files, layout, folder / "peak.txt"); });
        };
        const auto smallPeak = peakOf(small);
        const auto bigPeak = peakOf(big);
        const char* name = layout == Layout::Long ? "long" : "short";
        if (!smallPeak || !bigPeak) {
            std::printf("  %-5s layout: a run failed\n", name);
            return false;
        }
        std::printf("  %-5s layout: %llu levels %ld KiB, %llu levels %ld KiB, ratio %.2f\n", name,
                    static_cast<unsigned long long>(smallCount), *smallPeak,
                    static_cast<unsigned long long>(bigCount), *bigPeak,
                    static_cast<double>(*bigPeak) / static_cast<double>(*smallPeak));
    }
    return true;
}

int runAll()
{
    TempDir folder;
    const GameFiles big{folder / "BIG.LVL", folder / "BIG.GHS"};
    const GameFiles small{folder / "SMALL.LVL", folder / "SMALL.GHS"};
    std::printf("Making game files of %llu and %llu levels...\n", static_cast<unsigned long long>(bigCount),
                static_cast<unsigned long long>(smallCount));
    std::fflush(stdout);
    writeGameFiles(big, bigCount);
    writeGameFiles(small, smallCount);

    std::vector<Case> cases;
    cases.push_back(makeCase("long", Layout::Long, big, folder, bigCount));
    cases.push_back(makeCase("short", Layout::Short, big, folder, bigCount));
    for (Case& c : cases) {
        benchmark::RegisterBenchmark(("baseline/" + c.name).c_str(),
                                     [&c](benchmark::State& state) { baseline(state, c); })
            ->Iterations(timedRuns)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("report/" + c.name).c_str(),
                                     [&c](benchmark::State& state) { report(state, c, false); })
            ->Iterations(timedRuns)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("report-new-file/" + c.name).c_str(),
                                     [&c](benchmark::State& state) { report(state, c, true); })
            ->Iterations(timedRuns)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }

    TimeKeeper times(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                           : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&times);
    printSpeed(times, cases);
    const bool memoryMeasured = printMemory(small, big, folder);

    bool failed = !memoryMeasured;
    for (const Case& c : cases)
        failed = failed || c.failure.has_value();
    return failed ? 1 : 0;
}

} // namespace

} // namespace varnolo::bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    int status = 1;
    try {
        status = varnolo::bench::runAll();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "varnolo_bench: %s\n", error.what());
    }
    benchmark::Shutdown();
    return status;
}
