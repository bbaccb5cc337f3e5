#include "engine/report_run.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <system_error>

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

constexpr std::size_t recordsPerBlock = ReportRun::recordsPerBlock;

// Reads go into buffers that start at a page boundary: the kernel copies a
// large read into an unaligned buffer at a third of the speed.
constexpr std::align_val_t pageAlignment{4096};

struct PageFree {
    void operator()(std::uint8_t* bytes) const { ::operator delete[](bytes, pageAlignment); }
};

using PageBytes = std::unique_ptr<std::uint8_t[], PageFree>;

PageBytes pageBytes(std::size_t size)
{
    return PageBytes(static_cast<std::uint8_t*>(::operator new[](size, pageAlignment)));
}

// Lists the selected levels of the first `total` records, a block at a
// time: the block's entries are put together in one buffer and written at
// once. Returns the number of levels listed.
std::uint64_t writeEntries(const GameFiles& files, const Module1& module, std::uint64_t total,
                           bool wholeRecords, ReportFile& report)
{
    const PageBytes levelBlock = pageBytes(recordsPerBlock * LevelRecord::size);
    const PageBytes scoreBlock = pageBytes(recordsPerBlock * ScoreRecord::size);
    const bool longLayout = module.longLayout();
    const std::size_t entryMax = longLayout ? longEntryMax : ShortLayout::entryMax;
    const auto text = std::make_unique_for_overwrite<char[]>(recordsPerBlock * entryMax);
    ShortLayout shortLayout;
    LevelNumber number(1);
    std::uint64_t selected = 0;
    for (std::uint64_t first = 0; first < total; first += recordsPerBlock) {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(recordsPerBlock, total - first));
        // Either file found shorter than it was measured fails the read.
        files.levels.readAt({levelBlock.get(), count * LevelRecord::size}, first * LevelRecord::size);
        files.scores.readAt({scoreBlock.get(), count * ScoreRecord::size}, first * ScoreRecord::size);

        char* at = text.get();
        for (std::size_t i = 0; i < count; ++i, number.next()) {
            const LevelRecord level(std::span<const std::uint8_t, LevelRecord::size>(
                levelBlock.get() + i * LevelRecord::size, LevelRecord::size));
            const ScoreRecord score(std::span<const std::uint8_t, ScoreRecord::size>(
                scoreBlock.get() + i * ScoreRecord::size, ScoreRecord::size));
            if (!module.isSelected(level, score))
                continue;
            ++selected;
            at = longLayout ? putLongEntry(at, number, level, score)
                            : shortLayout.putEntry(at, number, wholeRecords && number.value() == total);
        }
        if (at != text.get())
            report.write({text.get(), static_cast<std::size_t>(at - text.get())});
    }
    return selected;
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
    const std::uint64_t selected =
        writeEntries(files, module, total, length % LevelRecord::size == 0, report);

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

    // Memory or another resource of the system that cannot be had (a
    // std::system_error) fails the run as a file that cannot be written
    // does. The message is made once the run's own memory is given back.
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
