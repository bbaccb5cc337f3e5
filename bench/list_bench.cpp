// Measures filling the main window's file list from a folder of 100,000
// files against its floor, in interleaved rounds (see rounds.h): a raw
// readdir that keeps the regular files whose names do not start with a dot
// and sorts them ignoring case, the least any file list has to do.
//
// Then the same through the whole program's start, on an Xvfb server of its
// own (on the display VARNOLO_BENCH_DISPLAY names, else the first free
// one): the time from starting the program until its file list's first
// entry is on the screen, in that folder and in a folder of one file. What
// the 100,000 files add to the start, the difference of the two, is set
// against the floor measured in the same round (the fastest of three). The
// start in the folder of one file is set against a minimal Qt Widgets
// window's, from its start until its list's one entry is on the screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "program_start.h"
#include "rounds.h"
#include "support/temp_folder.h"
#include "windows/file_list.h"
#include "windows/folder_listing.h"

namespace fs = std::filesystem;

namespace varnolo::bench {

namespace {

constexpr int fileCount = 100'000;
constexpr double minimalGoal = 1.25; // the program's start against a minimal window's

// Files with names of mixed case and kinds, as a big level collection has,
// and a few folders and hidden files that the list leaves out.
void makeFiles(const fs::path& folder)
{
    const char* kinds[] = {".lvl", ".GHS", ".txt", ".LVL", ""};
    for (int i = 0; i < fileCount; ++i) {
        const std::string name =
            (i % 3 ? "Level" : "tour") + std::to_string(i * 7919 % fileCount) + kinds[i % 5];
        std::ofstream(folder / name).put('x');
    }
    for (int i = 0; i < 100; ++i) {
        fs::create_directory(folder / ("Folder" + std::to_string(i)));
        std::ofstream(folder / (".hidden" + std::to_string(i))).put('x');
    }
}

bool isRegular(const fs::path& folder, const dirent& entry)
{
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_REG;
    struct stat status {};
    return ::stat((folder / entry.d_name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The floor's work: the regular, not hidden files of `folder`, sorted
// ignoring case; false when the folder cannot be read.
bool listRaw(const fs::path& folder)
{
    struct Keyed {
        std::string key;
        std::string name;
    };
    std::vector<Keyed> files;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || !isRegular(folder, *entry))
            continue;
        std::string name(entry->d_name);
        std::string key(name);
        std::transform(key.begin(), key.end(), key.begin(), lower);
        files.push_back({std::move(key), std::move(name)});
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    benchmark::DoNotOptimize(files.data());
    return true;
}

void floorListing(benchmark::State& state, const fs::path& folder)
{
    for (auto _ : state) {
        if (!listRaw(folder)) {
            state.SkipWithError("cannot open the folder");
            break;
        }
    }
}

void fillFileList(benchmark::State& state, const fs::path& folder)
{
    const QByteArray path = QByteArray::fromStdString(folder.string());
    FileList list;
    for (auto _ : state) {
        std::error_code error;
        const FolderListing listing = readFolder(path, error);
        list.setFiles(listing.files);
        benchmark::DoNotOptimize(list.count());
    }
}

double secondsOf(const std::function<void()>& work)
{
    const auto started = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// The program's start in `big` and in a folder of one file, against the
// floor on `big`, and the minimal window's start, in interleaved rounds
// whose order turns each round; the first round only warms up. Returns
// false when a start failed.
bool measureStart(const fs::path& big, int rounds)
{
    const auto server = ScreenServer::start();
    if (!server) {
        std::printf("\nXvfb is not there or did not start: the program's start is not measured.\n");
        return true;
    }
    testing::TempDir small;
    std::ofstream(small / "LEVELS.LVL").put('x');
    std::vector<double> floor, startSmall, startBig, added, whole, minimal, againstMinimal;
    bool failed = false;
    for (int round = 0; round < rounds && !failed; ++round) {
        double f = 0, s = 0, b = 0, m = 0;
        const std::function<void()> steps[] = {
            [&] {
                // The fastest of three, so that a slow spell does not
                // flatter the program.
                f = secondsOf([&] { listRaw(big); });
                for (int again = 0; again < 2; ++again)
                    f = std::min(f, secondsOf([&] { listRaw(big); }));
            },
            [&] { s = server->timeStart(VARNOLO_PROGRAM, small.path()).value_or(-1); },
            [&] { b = server->timeStart(VARNOLO_PROGRAM, big).value_or(-1); },
            [&] { m = server->timeStart(VARNOLO_MINIMAL_WINDOW, small.path()).value_or(-1); },
        };
        constexpr int stepCount = std::size(steps);
        for (int step = 0; step < stepCount; ++step)
            steps[(step + round) % stepCount]();
        failed = s < 0 || b < 0 || m < 0;
        if (round == 0 || failed)
            continue;
        floor.push_back(f * 1e3);
        startSmall.push_back(s * 1e3);
        startBig.push_back(b * 1e3);
        added.push_back((b - s) / f);
        whole.push_back(b / f);
        minimal.push_back(m * 1e3);
        againstMinimal.push_back(s / m);
    }
    if (failed || floor.empty()) {
        std::printf("\nThe program did not show its file list within 20 s.\n");
        return false;
    }
    const Spread fl = spreadOf(floor), sm = spreadOf(startSmall), bg = spreadOf(startBig);
    const Spread ad = spreadOf(added), wh = spreadOf(whole), mi = spreadOf(minimal);
    const Spread am = spreadOf(againstMinimal);
    std::printf("\nThe program's start until its file list shows the first entry, on Xvfb, in ms min/med:\n"
                "  one file %.1f / %.1f, %d files %.1f / %.1f; floor %.1f / %.1f\n",
                sm.min, sm.median, fileCount, bg.min, bg.median, fl.min, fl.median);
    std::printf("  what the files add to the start, against the floor: ratio %.2f / %.2f (goal 2.00)%s\n",
                ad.min, ad.median, ad.median > 2.0 ? "  over the goal" : "");
    std::printf("  the whole start in that folder, against the floor:  ratio %.2f / %.2f\n", wh.min,
                wh.median);
    std::printf("  a minimal Qt Widgets window %.1f / %.1f; the start in the folder of one file\n"
                "  against it: ratio %.2f / %.2f (goal %.2f)%s\n",
                mi.min, mi.median, am.min, am.median, minimalGoal,
                am.median > minimalGoal ? "  over the goal" : "");
    std::printf("(%d rounds, the first dropped)\n", rounds);
    return true;
}

} // namespace

int runAll()
{
    testing::TempDir folder;
    std::printf("Making %d files...\n", fileCount);
    std::fflush(stdout);
    makeFiles(folder.path());
    std::vector<Measured> cases{{"file list " + std::to_string(fileCount), 2.0,
                                 [&](benchmark::State& s) { floorListing(s, folder.path()); },
                                 [&](benchmark::State& s) { fillFileList(s, folder.path()); }}};
    const int rounds = roundCount(11);
    registerRounds(cases, rounds);
    RunTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    for (const std::string& failure : times.failures())
        std::printf("failed: %s\n", failure.c_str());
    std::printf("\nFilling the file list against a raw readdir that keeps the regular, not hidden\n"
                "files and sorts them ignoring case:\n");
    const bool listed = printRounds(cases, rounds, times) && times.failures().empty();
    const bool started = measureStart(folder.path(), rounds);
    return listed && started ? 0 : 1;
}

} // namespace varnolo::bench

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const int status = varnolo::bench::runAll();
    benchmark::Shutdown();
    return status;
}
