#include "engine/report_run.h"

#include <memory>
#include <new>
#include <system_error>

#include "engine/chunk_lister.h"
#include "engine/file_error.h"
#include "engine/names.h"
#include "engine/native_path.h"
#include "engine/record_reader.h"
#include "engine/report_layout.h"

namespace varnolo {

namespace {

constexpr int statusDone = 0;
constexpr int statusFailed = 1;

struct GameFiles {
    RecordReader levels;
    RecordReader scores;
};

GameFiles openGameFiles(const std::string& levelFile, const DerivedNames& names)
{
    RecordReader levels = RecordReader::open(nativePath(levelFile), "level file");
    const std::filesystem::path scoreFile = locateScoreFile(nativePath(names.scoreFile));
    RecordReader scores =
        scoreFile.empty() ? RecordReader::absent() : RecordReader::open(scoreFile, "score file");
    return {std::move(levels), std::move(scores)};
}

ReadFiles readFilesOf(const GameFiles& files, const DerivedNames& names)
{
    ReadFiles read{{files.levels.id()}, nativePath(names.scoreFile)};
    if (files.scores.isPresent())
        read.open.push_back(files.scores.id());
    return read;
}

void writeReport(const std::string& levelFile, const DerivedNames& names, GameFiles& files,
                 const Module1& module, Platform& platform, ReportFile& report)
{
    std::string text;
    appendHeader(text, levelFile, names.scoreFile);
    report.write(text);

    const std::uint64_t length = files.levels.measure();
    files.scores.measure();
    const std::uint64_t total = levelCount(length);
    const bool wholeRecords = length % LevelRecord::size == 0;
    const bool longLayout = module.longLayout();
    ChunkLister lister(
        files.levels, files.scores, total,
        [&](ChunkLister::Chunk& chunk, const LevelRecord& level, const ScoreRecord& score, std::uint64_t n) {
            if (!module.isSelected(level, score))
                return;
            ++chunk.selected;
            if (longLayout)
                chunk.end = putLongEntry(chunk.end, n, level, score);
            else
                chunk.numbers.push_back(n);
        });

    // The long layout's entries are written a chunk at a time; the short
    // layout's, whose line ends depend on every entry before them, are put
    // together here in order and written a block at a time.
    constexpr std::size_t blockBytes = 1 << 20;
    const auto block = std::make_unique_for_overwrite<char[]>(blockBytes + ShortLayout::entryMax);
    char* at = block.get();
    const auto writeBlock = [&] {
        report.write({block.get(), static_cast<std::size_t>(at - block.get())});
        at = block.get();
    };
    ShortLayout shortLayout;
    std::uint64_t selected = 0;
    while (const ChunkLister::Chunk* chunk = lister.next()) {
        selected += chunk->selected;
        if (longLayout)
            report.write(chunk->entries());
        for (const std::uint64_t n : chunk->numbers) {
            at = shortLayout.putEntry(at, n, wholeRecords && n == total);
            if (at - block.get() >= static_cast<std::ptrdiff_t>(blockBytes))
                writeBlock();
        }
    }
    writeBlock();

    text.clear();
    appendFooter(text, selected, total, platform.dateTimeText());
    report.write(text);
    report.commit();
}

} // namespace

ReportRun::ReportRun(Platform& platform, RunWindows& windows)
    : platform_(platform)
    , windows_(windows)
{}

std::optional<std::string> ReportRun::run(const std::string& levelFile)
{
    const DerivedNames names = deriveNames(levelFile);
    std::optional<GameFiles> files;
    try {
        files.emplace(openGameFiles(levelFile, names));
    } catch (const FileError& error) {
        return error.what();
    }

    windows_.hideMainWindow();
    if (windows_.askFilter(module_) == FilterAnswer::Cancel) {
        platform_.endProgram(statusDone);
        return std::nullopt;
    }

    platform_.setClipboardText(names.reportFile);
    ReportFile report(readFilesOf(*files, names));
    windows_.askReportFile(report);
    if (!report.isOpen()) {
        platform_.endProgram(statusDone);
        return std::nullopt;
    }

    // Memory or a thread that cannot be had fails the run as a file that
    // cannot be written does. The message is made once the run's own memory
    // is given back.
    std::optional<std::string> failure;
    bool outOfMemory = false;
    std::optional<std::error_code> systemError;
    try {
        writeReport(levelFile, names, *files, module_, platform_, report);
    } catch (const FileError& error) {
        failure = error.what();
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    } catch (const std::system_error& error) {
        systemError = error.code();
    }
    if (outOfMemory)
        failure = report.abandon("there is not enough memory");
    else if (systemError)
        failure = report.abandon(systemError->message());
    if (failure) {
        platform_.showError(*failure);
        platform_.endProgram(statusFailed);
        return std::nullopt;
    }
    platform_.endProgram(statusDone);
    return std::nullopt;
}

} // namespace varnolo
