// Measures varnolo-report as a whole process, from its start to its end,
// against a C program of the same kind (floor_process.c), in interleaved
// rounds (see rounds.h):
//
// - `--version` against a C program that does nothing: the start alone;
// - a report to a new name on the real level set (LaserTank.lvl and
//   LaserTank.ghs in VARNOLO_GAME_DATA), the process started again and
//   again within a round so that a round lasts long enough to time, and on
//   a generated level file of 1,000,000 levels, long and short, against a
//   C program that reads both game files and commits as many bytes as the
//   report does: written to a file without a name, the disk started on
//   each block, synced, linked into place, its folder synced.
//
// It also prints the page faults of each kind of process. (Not their peak
// memory: Linux counts a started program's peak from its parent's.) Ratios
// are printed against their goals, not asserted.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/report/records.h"
#include "rounds.h"
#include "support/game_files.h"
#include "support/temp_folder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace varnolo::bench {

namespace {

using testing::GameFiles;
using testing::TempDir;

constexpr std::uint64_t generatedCount = 1'000'000;
constexpr int startRepeats = 100; // processes of --version in a round
constexpr int realRepeats = 20;   // reports on the real level set in a round
constexpr double noGoal = 0;

// Runs `arguments` (the program first) with standard output on /dev/null
// and returns its page faults; throws when it does not end with status 0.
long runProcess(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed");
    return usage.ru_minflt + usage.ru_majflt;
}

// One case: the processes of either side, and what they write, if anything.
struct Case {
    std::string name;
    double goal;
    int repeats;
    std::vector<std::string> floor;   // the floor's command line
    std::vector<std::string> project; // varnolo-report's
    fs::path floorOutput;             // removed before each run, if any
    fs::path report;
    std::vector<double> floorFaults, projectFaults;
};

void runSide(benchmark::State& state, Case& c, bool project)
{
    const std::vector<std::string>& command = project ? c.project : c.floor;
    const fs::path& output = project ? c.report : c.floorOutput;
    std::vector<double>& faults = project ? c.projectFaults : c.floorFaults;
    std::error_code ignored;
    try {
        for (auto _ : state) {
            for (int repeat = 0; repeat < c.repeats; ++repeat) {
                if (!output.empty())
                    fs::remove(output, ignored);
                faults.push_back(static_cast<double>(runProcess(command)));
            }
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// The real level set copied into `folder`, or nothing when it is not there.
std::optional<GameFiles> realLevelSet(const fs::path& folder)
{
    const fs::path data = VARNOLO_GAME_DATA;
    const fs::path levels = data / "LaserTank.lvl";
    const fs::path scores = data / "LaserTank.ghs";
    std::error_code error;
    if (!fs::is_regular_file(levels, error) || !fs::is_regular_file(scores, error))
        return std::nullopt;
    fs::create_directory(folder);
    GameFiles files{folder / levels.filename(), folder / scores.filename()};
    fs::copy_file(levels, files.levels);
    fs::copy_file(scores, files.scores);
    return files;
}

// A report of `files`, with `options`, against the floor that reads them
// and commits as many bytes; the report is made once here to learn its size.
Case reportCase(const std::string& name, double goal, int repeats, const GameFiles& files,
                const std::vector<std::string>& options, const fs::path& folder)
{
    Case c{name, goal, repeats};
    c.report = folder / ("report " + name + ".txt");
    c.floorOutput = folder / ("floor " + name + ".txt");
    c.project = {VARNOLO_REPORT_PROGRAM};
    c.project.insert(c.project.end(), options.begin(), options.end());
    c.project.insert(c.project.end(), {"-o", c.report.string(), files.levels.string()});
    runProcess(c.project);
    const std::uint64_t bytes = fs::file_size(c.report);
    c.floor = {VARNOLO_FLOOR_PROCESS, files.levels.string(), files.scores.string(), c.floorOutput.string(),
               std::to_string(bytes)};
    return c;
}

int runAll()
{
    TempDir folder;
    std::printf("Making game files...\n");
    std::fflush(stdout);
    const GameFiles generated{folder / "LEVELS.LVL", folder / "LEVELS.GHS"};
    testing::writeGameFiles(generated, generatedCount);
    const std::optional<GameFiles> real = realLevelSet(folder / "real");

    std::vector<Case> cases;
    cases.push_back({"version x" + std::to_string(startRepeats),
                     noGoal,
                     startRepeats,
                     {VARNOLO_FLOOR_PROCESS},
                     {VARNOLO_REPORT_PROGRAM, "--version"}});
    if (real)
        cases.push_back(reportCase("real long new x" + std::to_string(realRepeats), 1.3, realRepeats, *real,
                                   {}, folder.path()));
    else
        std::printf("The real level set is not in %s: its case is skipped.\n", VARNOLO_GAME_DATA);
    const std::string size = " " + std::to_string(generatedCount);
    cases.push_back(reportCase("long new" + size, 1.1, 1, generated, {}, folder.path()));
    cases.push_back(reportCase("short new" + size, 1.15, 1, generated, {"--short"}, folder.path()));

    std::vector<Measured> measured;
    for (Case& c : cases) {
        measured.push_back({c.name, c.goal, [&c](benchmark::State& s) { runSide(s, c, false); },
                            [&c](benchmark::State& s) { runSide(s, c, true); }});
    }
    const int rounds = roundCount(11);
    registerRounds(measured, rounds);
    RunTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    for (const std::string& failure : times.failures())
        std::printf("failed: %s\n", failure.c_str());
    std::printf("\nvarnolo-report as a whole process against a C program of the same kind (\"version\": one\n"
                "that does nothing; else one that reads both game files and commits as many bytes):\n");
    const bool complete = printRounds(measured, rounds, times);
    std::printf("\nPage faults of a process (medians), C program / varnolo-report:\n");
    for (const Case& c : cases) {
        if (c.floorFaults.empty() || c.projectFaults.empty())
            continue;
        std::printf("  %-28s %6.0f / %6.0f\n", c.name.c_str(), spreadOf(c.floorFaults).median,
                    spreadOf(c.projectFaults).median);
    }
    return complete && times.failures().empty() ? 0 : 1;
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
        std::fprintf(stderr, "varnolo_process_bench: %s\n", error.what());
    }
    benchmark::Shutdown();
    return status;
}
