#include "engine/report/report_run.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <system_error>

#include "engine/os/names.h"
#include "engine/report/derived_names.h"
#include "engine/report/file_error.h"
#include "engine/report/record_reader.h"
#include "engine/report/report_layout.h"

namespace varnolo {

namespace {

constexpr int statusDone = 0;
constexpr int statusFailed = 1;

struct GameFiles {
    RecordReader levels;
    RecordReader scores;
};

GameFiles openGameFiles(const std::filesystem::path& levelFile, const DerivedNames& names)
{
    RecordReader levels = RecordReader::open(levelFile, "level file");
    const std::filesystem::path scoreFile = locateScoreFile(names.scoreFile);
    RecordReader scores =
        scoreFile.empty() ? RecordReader::absent() : RecordReader::open(scoreFile, "score file");
    // A score file picked as the level file ("LaserTank.ghs", whose score
    // file is "LaserTank.GHS") would be read as both: the same file by
    // another name, a link or another case, whatever its extension.
    if (scores.isPresent() && levels.id() != os::FileId{} && scores.id() == levels.id())
        throw FileError(fileProblem("open", "level file", levelFile, "it is its own score file"));
    return {std::move(levels), std::move(scores)};
}

ReadFiles readFilesOf(const GameFiles& files, const DerivedNames& names)
{
    ReadFiles read{{files.levels.id()}, names.scoreFile};
    if (files.scores.isPresent())
        read.open.push_back(files.scores.id());
    return read;
}

constexpr std::size_t recordsPerBlock = ReportRun::recordsPerBlock;
constexpr std::size_t scoresPerRead = ReportRun::scoresPerRead;

// The report text put together before it is written: the entries of many
// blocks, so that the report goes out in few large writes.
constexpr std::size_t textBytes = std::size_t{1} << 20;

// Reads go into buffers that start at a page boundary: the kernel copies a
// large read into an unaligned buffer at a third of the speed.
constexpr std::align_val_t pageAlignment{4096};

struct PageFree {
    void operator()(void* bytes) const { ::operator delete[](bytes, pageAlignment); }
};

template <typename T>
std::unique_ptr<T[], PageFree> pageBytes(std::size_t size)
{
    return std::unique_ptr<T[], PageFree>(static_cast<T*>(::operator new[](size, pageAlignment)));
}

// A block of level records, the score records of several blocks and the
// report text. They are made once and kept for the program's life: a run
// then finds their pages ready rather than mapping, faulting in and
// unmapping fresh ones.
struct RunBuffers {
    std::unique_ptr<std::uint8_t[], PageFree> levels =
        pageBytes<std::uint8_t>(recordsPerBlock * LevelRecord::size);
    std::unique_ptr<std::uint8_t[], PageFree> scores =
        pageBytes<std::uint8_t>(scoresPerRead * ScoreRecord::size);
    std::unique_ptr<char[], PageFree> text = pageBytes<char>(textBytes);
};

// The program runs one report at a time, in one thread.
RunBuffers& runBuffers()
{
    static RunBuffers buffers;
    return buffers;
}

// Collects report text in the run's buffer and writes it when it is full.
class ReportText {
public:
    ReportText(ReportFile& report, char* buffer)
        : report_(report)
        , buffer_(buffer)
        , end_(buffer)
    {}

    // Where the next text goes, with room for at least `size` bytes.
    char* room(std::size_t size)
    {
        if (static_cast<std::size_t>(buffer_ + textBytes - end_) < size)
            flush();
        return end_;
    }
    void advance(char* end) { end_ = end; }
    std::size_t size() const { return static_cast<std::size_t>(end_ - buffer_); }

    void add(std::string_view text)
    {
        if (text.size() > textBytes) {
            flush();
            report_.write(text);
            return;
        }
        char* at = room(text.size());
        std::memcpy(at, text.data(), text.size());
        end_ = at + text.size();
    }

    void flush()
    {
        if (end_ != buffer_)
            report_.write({buffer_, static_cast<std::size_t>(end_ - buffer_)});
        end_ = buffer_;
    }

private:
    ReportFile& report_;
    char* buffer_;
    char* end_;
};

// The text written at once, whatever number of levels a filter lets
// through: 832 KiB of long entries (as many as 21 blocks of them), 256 KiB
// of short ones, so that a short report touches a quarter of the text
// buffer whatever its length; both in writes large enough not to cost more
// than their share (one of 70 KiB costs the system twice as much a byte).
constexpr std::size_t longWriteBytes = std::size_t{832} << 10;
constexpr std::size_t shortWriteBytes = std::size_t{256} << 10;
static_assert(longWriteBytes + recordsPerBlock * longEntryMax <= textBytes);

// Lists the selected levels of the first `total` records, a block at a
// time, and has the text written once it holds as much as above. Returns
// the number of levels listed.
std::uint64_t writeEntries(const GameFiles& files, const Module1& module, std::uint64_t total,
                           bool wholeRecords, const RunBuffers& buffers, ReportText& text)
{
    std::uint8_t* const levels = buffers.levels.get();
    std::uint8_t* const scores = buffers.scores.get();
    const bool longLayout = module.longLayout();
    const std::size_t blockText = recordsPerBlock * (longLayout ? longEntryMax : ShortLayout::entryMax);
    ShortLayout shortLayout;
    LevelNumber number(1);
    std::uint64_t selected = 0;
    const std::size_t writeBytes = longLayout ? longWriteBytes : shortWriteBytes;
    for (std::uint64_t first = 0; first < total; first += recordsPerBlock) {
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(recordsPerBlock, total - first));
        // Either file found shorter than it was measured fails the read.
        files.levels.readAt({levels, count * LevelRecord::size}, first * LevelRecord::size);
        // The scores are read for several blocks at once.
        const std::size_t scoreIndex = first % scoresPerRead;
        if (scoreIndex == 0) {
            const auto scoreCount =
                static_cast<std::size_t>(std::min<std::uint64_t>(scoresPerRead, total - first));
            files.scores.readAt({scores, scoreCount * ScoreRecord::size}, first * ScoreRecord::size);
        }
        const std::uint8_t* const blockScores = scores + scoreIndex * ScoreRecord::size;

        char* at = text.room(blockText);
        for (std::size_t i = 0; i < count; ++i, number.next()) {
            const LevelRecord level(std::span<const std::uint8_t, LevelRecord::size>(
                levels + i * LevelRecord::size, LevelRecord::size));
            const ScoreRecord score(std::span<const std::uint8_t, ScoreRecord::size>(
                blockScores + i * ScoreRecord::size, ScoreRecord::size));
            if (!module.isSelected(level, score))
                continue;
            ++selected;
            at = longLayout ? putLongEntry(at, number, level, score)
                            : shortLayout.putEntry(at, number, wholeRecords && number.value() == total);
        }
        text.advance(at);
        if (text.size() >= writeBytes)
            text.flush();
    }
    return selected;
}

void writeReport(const std::filesystem::path& levelFile, const DerivedNames& names, GameFiles& files,
                 const Module1& module, Platform& platform, ReportFile& report)
{
    RunBuffers& buffers = runBuffers();
    ReportText text(report, buffers.text.get());
    std::string part;
    appendHeader(part, os::nameInCodePage(levelFile), os::nameInCodePage(names.scoreFile));
    text.add(part);

    const std::uint64_t length = files.levels.measure();
    files.scores.measure();
    const std::uint64_t total = levelCount(length);
    const std::uint64_t selected =
        writeEntries(files, module, total, length % LevelRecord::size == 0, buffers, text);

    part.clear();
    appendFooter(part, selected, total, platform.dateTimeText());
    text.add(part);
    text.flush();
    report.commit();
}

} // namespace

ReportRun::ReportRun(Platform& platform, RunWindows& windows)
    : platform_(platform)
    , windows_(windows)
{}

std::optional<std::string> ReportRun::run(const std::filesystem::path& levelFile)
{
    // The score file and the report's names, and the header, go by the level
    // file's own name: another name of it (a short 8.3 name) would give a
    // score file name that names no file.
    const std::filesystem::path levelName = os::longName(levelFile);
    const DerivedNames names = deriveNames(levelName);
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

    platform_.setClipboardName(names.reportFile);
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
        writeReport(levelName, names, *files, module_, platform_, report);
    } catch (const FileError& error) {
        // A game file that cannot be read: the report goes before the
        // message shows (one of the report's own was given up already).
        failure = error.what() + report.discard();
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
