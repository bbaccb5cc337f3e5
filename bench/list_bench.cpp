// Measures filling the main window's file list from a folder of 100,000
// files against listing that folder with std::filesystem, in the same run.
// The goal is at most three times the plain listing; the ratio is printed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/temp_folder.h"
#include "time_keeper.h"
#include "windows/file_list.h"
#include "windows/folder_listing.h"

namespace fs = std::filesystem;

namespace varnolo::bench {

namespace {

constexpr int fileCount = 100'000;

// Files with names of mixed case and kinds, as a big level collection has.
void makeFiles(const fs::path& folder)
{
    const char* kinds[] = {".lvl", ".GHS", ".txt", ".LVL", ""};
    for (int i = 0; i < fileCount; ++i) {
        const std::string name =
            (i % 3 ? "Level" : "tour") + std::to_string(i * 7919 % fileCount) + kinds[i % 5];
        std::ofstream(folder / name).put('x');
    }
}

void plainListing(benchmark::State& state, const fs::path& folder)
{
    for (auto _ : state) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        benchmark::DoNotOptimize(names.data());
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

} // namespace

int runAll()
{
    testing::TempDir folder;
    std::printf("Making %d files...\n", fileCount);
    std::fflush(stdout);
    makeFiles(folder.path());
    benchmark::RegisterBenchmark("listing/std::filesystem",
                                 [&](benchmark::State& s) { plainListing(s, folder.path()); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("listing/file list",
                                 [&](benchmark::State& s) { fillFileList(s, folder.path()); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    TimeKeeper times(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                           : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&times);
    const auto plain = times.seconds("listing/std::filesystem");
    const auto filled = times.seconds("listing/file list");
    if (plain && filled)
        std::printf("\nFilling the file list / listing the folder, %d files (goal: at most 3.00): %.2f\n",
                    fileCount, *filled / *plain);
    return 0;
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
