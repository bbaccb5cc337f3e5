// Measures the whole report run against the floor of the same kind, in
// interleaved rounds (see rounds.h), on the real level set when it is there
// (LaserTank.lvl and LaserTank.ghs in VARNOLO_GAME_DATA, its run repeated
// within a round so that a round lasts long enough to time) and on
// generated level files of 1,000,000 and 4,000,000 levels, or of the sizes
// in VARNOLO_BENCH_LEVELS (e.g. "1000000"):
//
// - a report to a new name against reading both game files and writing as
//   many bytes to a new file; on the real set also against writing them to
//   a file without a name that is then linked into place, as the report is
//   committed;
// - a report replacing an earlier one against the same, written to a
//   temporary file that is renamed over an old file of that size, as the
//   report is; on ext4 a rename over a big file pays for discarding it;
// - the short layout and a selective filter against the new-name floor.
//
// Every floor syncs as the report does: the disk started on each block as
// it is written (Linux), the written file's data synced before it is named
// or renamed, its folder after. The "sync" cases measure the floor that
// syncs against the same floor without the syncs. A replacing run, the
// floor's and the report's, keeps a second link to the file it replaces
// until the round is timed, so that neither pays for tearing down the old
// file; each run starts once the file system has finished with the files
// removed before it.
//
// It counts the page faults of each report run, and measures the run's peak
// memory against a process that does nothing, at 100,000 levels and at the
// largest size. Ratios are printed against their goals, not asserted:
// machines differ.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/report/module1.h"
#include "engine/report/records.h"
#include "engine/report/report_file.h"
#include "engine/report/report_run.h"
#include "peak_memory.h"
#include "rounds.h"
#include "support/fake_desktop.h"
#include "support/game_files.h"
#include "support/temp_folder.h"

// GCC 12 warns falsely that a std::string copy here may overlap (its bug 105651).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace fs = std::filesystem;

namespace varnolo::bench {

namespace {

using testing::GameFiles;
using testing::TempDir;
using testing::writeGameFiles;

constexpr std::uint64_t smallCount = 100'000; // the small size of the memory check
constexpr long maxAboveIdleKiB = 2048;
// What counts as the same peak at both sizes. Linux
// counts a process's resident pages per processor in batches of 32 or
// more, so that a peak read from the counts may be off by 128 KiB.
constexpr long flatKiB = 256;
constexpr int realRepeats = 100;           // runs of the real level set in a round
constexpr double realGoal = 1.3;
constexpr double realReplaceGoal = 1.2;
constexpr double noGoal = 0;
constexpr double realFaultsGoal = 10; // page faults in a run of the real set
constexpr std::size_t floorBlockBytes = 1 << 20;

enum class Filter { LongEveryLevel, ShortEveryLevel, LongHardAndDeadly };

// The whole report run on `files`, written to `report`, with the filter
// dialog's initial values (every level) changed as `filter` says. Returns
// why it failed, or nothing.
std::optional<std::string> runReport(const GameFiles& files, Filter filter, const fs::path& report)
{
    testing::FakeDesktop desktop;
    desktop.filter = [filter](Module1& module) {
        FilterDialogValues values = initialFilterValues();
        values.optLong = filter != Filter::ShortEveryLevel;
        if (filter == Filter::LongHardAndDeadly)
            values.chkNoRat = values.chkKids = values.chkEasy = values.chkMed = false;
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

// A page-aligned block for the floor's reads and writes.
struct Block {
    Block()
        : bytes(static_cast<char*>(std::aligned_alloc(4096, floorBlockBytes)))
    {
        std::fill_n(bytes.get(), floorBlockBytes, 'x');
    }
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> bytes;
};

[[noreturn]] void failOn(const std::string& what, const fs::path& path)
{
    throw std::runtime_error("cannot " + what + " " + path.string());
}

// Reads `path` to its end, a block at a time.
void readAll(const fs::path& path, Block& block)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        failOn("open", path);
    ssize_t got;
    while ((got = ::read(fd, block.bytes.get(), floorBlockBytes)) > 0) {
    }
    ::close(fd);
    if (got < 0)
        failOn("read", path);
}

// Whether a floor syncs what it writes, as the report does.
enum class Syncs { No, Yes };

// Syncs the folder of `path`, once a name was given in it.
void syncFolderOf(const fs::path& path)
{
    const fs::path folder = path.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        failOn("sync", folder);
}

// Writes `size` bytes to `fd`, a block at a time; with syncs, the disk
// starts on each block once it is written, and their data reach the disk
// before it returns. Whether all went well.
bool writeBlocks(int fd, const Block& block, std::uint64_t size, Syncs syncs)
{
    bool ok = true;
    for (std::uint64_t offset = 0; ok && offset < size;) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(size - offset, floorBlockBytes));
        ok = ::write(fd, block.bytes.get(), n) == static_cast<ssize_t>(n);
        if (ok && syncs == Syncs::Yes)
            ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
        offset += n;
    }
    return ok && (syncs == Syncs::No || ::fdatasync(fd) == 0);
}

// Writes `size` bytes to a new file `path`, a block at a time; with syncs,
// its data reach the disk before it is closed.
void writeNew(const fs::path& path, const Block& block, std::uint64_t size, Syncs syncs = Syncs::No)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        failOn("create", path);
    const bool ok = writeBlocks(fd, block, size, syncs);
    if (::close(fd) != 0 || !ok)
        failOn("write", path);
}

// Writes `size` bytes to a new file without a name in the folder of `path`,
// a block at a time, then links it into place as `path`; with syncs, its
// data reach the disk before it is linked.
void writeUnnamed(const fs::path& path, const Block& block, std::uint64_t size, Syncs syncs = Syncs::No)
{
    const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        failOn("open", path.parent_path());
    const int fd = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
    if (fd < 0) {
        ::close(folder);
        failOn("create a file without a name beside", path);
    }
    bool ok = writeBlocks(fd, block, size, syncs);
    // Linking by the descriptor may want a right the process has not; its
    // /proc name needs none.
    const std::string name = path.filename().string();
    ok = ok && (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0 ||
                ::linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(fd)).c_str(), folder, name.c_str(),
                         AT_SYMLINK_FOLLOW) == 0);
    ok = ::close(fd) == 0 && ok;
    ::close(folder);
    if (!ok)
        failOn("write", path);
}

void removeIfThere(const fs::path& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Has the file system of `folder` finish, before a timed run, what removed
// files left it: mounted with discard, it discards their blocks at its next
// commit, which would fall in that run's syncs.
void settle(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// One size of level file and what its cases share.
struct Input {
    std::uint64_t count;
    GameFiles files;
};

// How the floor writes its file.
enum class FloorWrite {
    NewName, // a new file created under its name
    Unnamed, // a file without a name, linked into place
    Replace, // a temporary file renamed over an old one
};

// One case: a filter, and whether the report replaces an earlier one.
struct Case {
    std::string name;
    const Input* input;
    Filter filter;
    FloorWrite floorWrite;
    fs::path report;      // written by the run
    fs::path floorOutput; // written by the floor
    double goal;          // the highest ratio to the floor, or noGoal
    int repeats = 1;      // runs in a round
    std::uint64_t reportBytes = 0;
    std::vector<double> faults; // per run, the mean of each round in turn

    bool replace() const { return floorWrite == FloorWrite::Replace; }
};

void skip(benchmark::State& state, const std::string& why)
{
    state.SkipWithError(why.c_str());
}

// Second links to the files that the runs of a round replace, made while
// the timing is paused and removed once the round is timed: the file a
// rename replaces then keeps its data, which the file system would
// otherwise discard within the rename.
class KeptFiles {
public:
    KeptFiles(benchmark::State& state, int repeats)
        : state_(state)
    {
        links_.reserve(static_cast<std::size_t>(repeats)); // no allocation counts as the run's page fault
    }
    ~KeptFiles()
    {
        for (const fs::path& link : links_)
            removeIfThere(link);
        if (!links_.empty())
            settle(links_.front().parent_path());
    }
    KeptFiles(const KeptFiles&) = delete;
    KeptFiles& operator=(const KeptFiles&) = delete;

    void keep(const fs::path& path)
    {
        state_.PauseTiming();
        fs::path link = path.string() + ".kept" + std::to_string(links_.size());
        removeIfThere(link);
        fs::create_hard_link(path, link);
        links_.push_back(std::move(link));
        state_.ResumeTiming();
    }

private:
    benchmark::State& state_;
    std::vector<fs::path> links_;
};

// A repeated run to a new name removes the file of the run before it, on
// both sides alike.
void floorRun(benchmark::State& state, const Case& c, Syncs syncs = Syncs::Yes)
{
    Block block;
    const fs::path temp = c.floorOutput.string() + ".part";
    if (!c.replace())
        removeIfThere(c.floorOutput);
    settle(c.floorOutput.parent_path());
    try {
        KeptFiles kept(state, c.repeats);
        for (auto _ : state) {
            for (int repeat = 0; repeat < c.repeats; ++repeat) {
                if (!c.replace() && repeat > 0)
                    removeIfThere(c.floorOutput);
                readAll(c.input->files.levels, block);
                readAll(c.input->files.scores, block);
                switch (c.floorWrite) {
                case FloorWrite::NewName: writeNew(c.floorOutput, block, c.reportBytes, syncs); break;
                case FloorWrite::Unnamed: writeUnnamed(c.floorOutput, block, c.reportBytes, syncs); break;
                case FloorWrite::Replace:
                    kept.keep(c.floorOutput);
                    writeNew(temp, block, c.reportBytes, syncs);
                    fs::rename(temp, c.floorOutput);
                    break;
                }
                if (syncs == Syncs::Yes)
                    syncFolderOf(c.floorOutput);
            }
        }
    } catch (const std::exception& error) {
        skip(state, error.what());
    }
}

long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void projectRun(benchmark::State& state, Case& c)
{
    if (!c.replace())
        removeIfThere(c.report);
    settle(c.report.parent_path());
    KeptFiles kept(state, c.repeats);
    for (auto _ : state) {
        const long faultsBefore = pageFaults();
        for (int repeat = 0; repeat < c.repeats; ++repeat) {
            if (!c.replace() && repeat > 0)
                removeIfThere(c.report);
            if (c.replace())
                kept.keep(c.report);
            if (auto problem = runReport(c.input->files, c.filter, c.report)) {
                skip(state, *problem);
                return;
            }
        }
        c.faults.push_back(static_cast<double>(pageFaults() - faultsBefore) / c.repeats);
    }
}

// The page faults of a report run, the median over the rounds but the first.
void printFaults(const std::vector<Case>& cases)
{
    std::printf("\nPage faults of a report run (median of the rounds; goal for the real set: at most %g):\n",
                realFaultsGoal);
    for (const Case& c : cases) {
        if (c.faults.size() < 2)
            continue;
        const double median = spreadOf({c.faults.begin() + 1, c.faults.end()}).median;
        const bool real = c.repeats == realRepeats;
        std::printf("  %-28s %8.1f%s\n", c.name.c_str(), median,
                    real && median > realFaultsGoal ? "  over the goal" : "");
    }
}

// Whether the report at `path` ends by counting `count` levels.
bool countsLevels(const fs::path& path, std::uint64_t count)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(-200, std::ios::end);
    const std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return tail.find(" of " + std::to_string(count) + ".") != std::string::npos;
}

// Runs the report once to learn its size and leave an earlier report for
// the replacing case; the floor gets an old file of the same size.
void prepare(Case& c)
{
    if (auto problem = runReport(c.input->files, c.filter, c.report))
        throw std::runtime_error(c.name + ": " + *problem);
    if (!countsLevels(c.report, c.input->count))
        throw std::runtime_error(c.name + ": the report does not count every level");
    c.reportBytes = fs::file_size(c.report);
    removeIfThere(c.floorOutput);
    writeNew(c.floorOutput, Block(), c.reportBytes);
}

std::vector<std::uint64_t> levelCounts()
{
    std::vector<std::uint64_t> counts;
    if (const char* text = std::getenv("VARNOLO_BENCH_LEVELS")) {
        std::istringstream in(text);
        for (std::string item; std::getline(in, item, ',');)
            if (const std::uint64_t n = std::strtoull(item.c_str(), nullptr, 10); n > 0)
                counts.push_back(n);
    }
    if (counts.empty())
        counts = {1'000'000, 4'000'000};
    return counts;
}

// The peak memory of a run in a child process, long and short, at 100,000
// levels and at `big`. Returns false when a run failed.
bool printMemory(const Input& small, const Input& big, const TempDir& folder)
{
    const auto idle = childPeakKiB([] { return true; });
    if (!idle)
        return false;
    std::printf("\nPeak resident memory of the report run (a child doing nothing peaks at %ld KiB;\n"
                "goal: at most %ld KiB above it, and the same at both sizes):\n",
                *idle, maxAboveIdleKiB);
    for (const Filter filter : {Filter::LongEveryLevel, Filter::ShortEveryLevel}) {
        const auto peakOf = [&](const Input& input) {
            return childPeakKiB([&] { return !runReport(input.files, filter, folder / "peak.txt"); });
        };
        // First runs, not counted, read the code they take into the page
        // cache: a child maps more of a library's pages that are there
        // already, and the first size measured would peak lower.
        if (!peakOf(small) || !peakOf(big))
            return false;
        const auto smallPeak = peakOf(small);
        const auto bigPeak = peakOf(big);
        const char* name = filter == Filter::LongEveryLevel ? "long" : "short";
        if (!smallPeak || !bigPeak) {
            std::printf("  %-5s: a run failed\n", name);
            return false;
        }
        const long above = std::max(*smallPeak, *bigPeak) - *idle;
        const bool flat = std::labs(*bigPeak - *smallPeak) <= flatKiB;
        std::printf("  %-5s: %llu levels %ld KiB, %llu levels %ld KiB; %ld KiB above idle%s%s\n", name,
                    static_cast<unsigned long long>(small.count), *smallPeak,
                    static_cast<unsigned long long>(big.count), *bigPeak, above,
                    above > maxAboveIdleKiB ? "  over the goal" : "", flat ? "" : "  not flat");
    }
    return true;
}

// The real level set copied into `folder`, or nothing when it is not there.
std::unique_ptr<Input> realLevelSet(const fs::path& folder)
{
    const fs::path data = VARNOLO_GAME_DATA;
    const fs::path levels = data / "LaserTank.lvl";
    const fs::path scores = data / "LaserTank.ghs";
    std::error_code error;
    if (!fs::is_regular_file(levels, error) || !fs::is_regular_file(scores, error))
        return nullptr;
    // The score file keeps its lower-case extension, so that the run looks
    // for it as it does for the game's own files.
    fs::create_directory(folder);
    auto input = std::make_unique<Input>(Input{fs::file_size(levels) / LevelRecord::size,
                                               {folder / levels.filename(), folder / scores.filename()}});
    fs::copy_file(levels, input->files.levels);
    fs::copy_file(scores, input->files.scores);
    return input;
}

int runAll()
{
    TempDir folder;
    std::vector<std::unique_ptr<Input>> inputs;
    for (const std::uint64_t count : levelCounts()) {
        const std::string stem = "L" + std::to_string(count);
        inputs.push_back(
            std::make_unique<Input>(Input{count, {folder / (stem + ".LVL"), folder / (stem + ".GHS")}}));
    }
    Input small{smallCount, {folder / "SMALL.LVL", folder / "SMALL.GHS"}};
    std::printf("Making game files...\n");
    std::fflush(stdout);
    for (const auto& input : inputs)
        writeGameFiles(input->files, input->count);
    writeGameFiles(small.files, small.count);
    const std::unique_ptr<Input> real = realLevelSet(folder / "real");

    // The memory is measured before this process runs a report, so that
    // the children do not start with the buffers a run keeps.
    const bool memory = printMemory(small, *inputs.back(), folder);

    std::vector<Case> cases;
    const auto add = [&](const Input& input, const std::string& name, Filter filter, FloorWrite floorWrite,
                         double goal, int repeats) {
        cases.push_back({name, &input, filter, floorWrite, folder / ("report " + name + ".txt"),
                         folder / ("floor " + name + ".txt"), goal, repeats});
    };
    if (real) {
        const std::string times = " x" + std::to_string(realRepeats);
        add(*real, "real long new" + times, Filter::LongEveryLevel, FloorWrite::NewName, noGoal, realRepeats);
        add(*real, "real long new unnamed" + times, Filter::LongEveryLevel, FloorWrite::Unnamed, realGoal,
            realRepeats);
        add(*real, "real long replace" + times, Filter::LongEveryLevel, FloorWrite::Replace, realReplaceGoal,
            realRepeats);
    } else {
        std::printf("The real level set is not in %s: its cases are skipped.\n", VARNOLO_GAME_DATA);
    }
    for (const auto& input : inputs) {
        const std::string size = " " + std::to_string(input->count);
        // Up to 1,000,000 levels the goals of floors that start the disk
        // early; beyond, the earlier ones.
        const bool upToMillion = input->count <= 1'000'000;
        const double longGoal = upToMillion ? 1.1 : 1.3, replaceGoal = upToMillion ? 1.1 : 1.5;
        const double shortGoal = upToMillion ? 1.15 : 1.2;
        add(*input, "long new" + size, Filter::LongEveryLevel, FloorWrite::NewName, longGoal, 1);
        add(*input, "long replace" + size, Filter::LongEveryLevel, FloorWrite::Replace, replaceGoal, 1);
        add(*input, "short new" + size, Filter::ShortEveryLevel, FloorWrite::NewName, shortGoal, 1);
        add(*input, "selective new" + size, Filter::LongHardAndDeadly, FloorWrite::NewName, 1.2, 1);
    }
    for (Case& c : cases)
        prepare(c);

    std::vector<Measured> measured;
    for (Case& c : cases) {
        measured.push_back({c.name, c.goal, [&c](benchmark::State& s) { floorRun(s, c); },
                            [&c](benchmark::State& s) { projectRun(s, c); }});
    }
    // What the syncs cost the floor itself, on the real level set and at the
    // first size: no goal, a figure to read.
    for (const Case& c : cases) {
        if (c.filter != Filter::LongEveryLevel || (c.input != real.get() && c.input != inputs.front().get()))
            continue;
        measured.push_back({"sync " + c.name, noGoal,
                            [&c](benchmark::State& s) { floorRun(s, c, Syncs::No); },
                            [&c](benchmark::State& s) { floorRun(s, c, Syncs::Yes); }});
    }
    const int rounds = roundCount(11);
    registerRounds(measured, rounds);
    RunTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    for (const std::string& failure : times.failures())
        std::printf("failed: %s\n", failure.c_str());
    std::printf("\nThe report run against its floor: read both game files and write as many bytes,\n"
                "synced before they are named and their folder after (\"unnamed\": to a file without\n"
                "a name linked into place; \"replace\": to a temporary file renamed over an old\n"
                "one); \"sync\": that floor against the same without the syncs:\n");
    const bool complete = printRounds(measured, rounds, times);
    printFaults(cases);
    return complete && memory && times.failures().empty() ? 0 : 1;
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
