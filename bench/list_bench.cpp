// Measures filling the main window's file list from a folder of 100,000
// files against its floor, in interleaved rounds (see rounds.h): a raw
// readdir that keeps the regular files whose names do not start with a dot
// and sorts them ignoring case, the least any file list has to do.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "rounds.h"
#include "support/temp_folder.h"
#include "windows/file_list.h"
#include "windows/folder_listing.h"

namespace fs = std::filesystem;

namespace varnolo::bench {

namespace {

constexpr int fileCount = 100'000;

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

void floorListing(benchmark::State& state, const fs::path& folder)
{
    for (auto _ : state) {
        struct Keyed {
            std::string key;
            std::string name;
        };
        std::vector<Keyed> files;
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) {
            state.SkipWithError("cannot open the folder");
            break;
        }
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
    return printRounds(cases, rounds, times) && times.failures().empty() ? 0 : 1;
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
