#include "engine/report_run.h"

#include "engine/file_error.h"
#include "engine/names.h"
#include "engine/record_reader.h"
#include "engine/report_layout.h"
#include "engine/report_pipeline.h"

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
    RecordReader levels = RecordReader::open(levelFile, LevelRecord::size, "level file");
    const std::filesystem::path scoreFile = locateScoreFile(names.scoreFile);
    RecordReader scores = scoreFile.empty() ? RecordReader::absent(ScoreRecord::size)
                                            : RecordReader::open(scoreFile, ScoreRecord::size, "score file");
    return {std::move(levels), std::move(scores)};
}

std::vector<std::filesystem::path> pathsOf(const GameFiles& files, const DerivedNames& names)
{
    std::vector<std::filesystem::path> paths{files.levels.path(), names.scoreFile};
    if (files.scores.isPresent())
        paths.push_back(files.scores.path());
    return paths;
}

void writeReport(const std::string& levelFile, const DerivedNames& names, GameFiles& files,
                 const Module1& module, Platform& platform, ReportFile& report)
{
    ReportWriter out(report);
    std::string text;
    appendHeader(text, levelFile, names.scoreFile);
    out.append(text);

    const std::uint64_t length = files.levels.length();
    const std::uint64_t total = levelCount(length);
    const bool wholeRecords = length % LevelRecord::size == 0;
    const bool longLayout = module.longLayout();
    ShortLayout shortLayout;
    std::uint64_t selected = 0;
    std::uint64_t n = 0;
    RecordBlocks blocks(files.levels, files.scores, total);
    for (RecordBlocks::Block block; (block = blocks.next()).count > 0;) {
        for (std::size_t i = 0; i < block.count; ++i) {
            ++n;
            const LevelRecord level(block.levels.subspan(i * LevelRecord::size).first<LevelRecord::size>());
            const ScoreRecord score(block.scores.subspan(i * ScoreRecord::size).first<ScoreRecord::size>());
            if (!module.isSelected(level, score))
                continue;
            ++selected;
            if (longLayout)
                out.wrote(putLongEntry(out.room(longEntryMax), n, level, score));
            else
                out.wrote(
                    shortLayout.putEntry(out.room(ShortLayout::entryMax), n, wholeRecords && n == total));
        }
    }

    // A level file cut short while it was read would list blank levels.
    if (files.levels.bytesRead() < total * LevelRecord::size)
        throw FileError(fileProblem("read", "level file", levelFile, "it became shorter while it was read"));

    text.clear();
    appendFooter(text, selected, total, platform.dateTimeText());
    out.append(text);
    out.finish();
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
    ReportFile report(pathsOf(*files, names));
    windows_.askReportFile(report);
    if (!report.isOpen()) {
        platform_.endProgram(statusDone);
        return std::nullopt;
    }

    try {
        writeReport(levelFile, names, *files, module_, platform_, report);
    } catch (const FileError& error) {
        platform_.showError(error.what());
        platform_.endProgram(statusFailed);
        return std::nullopt;
    }
    platform_.endProgram(statusDone);
    return std::nullopt;
}

} // namespace varnolo
