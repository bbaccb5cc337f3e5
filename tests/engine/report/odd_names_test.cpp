// Names that are odd: a NUL in them, long ones, ones too long for the
// system, long ones in messages, a score file whose name differs in case,
// a folder beyond the system's path limit.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef __linux__
#include <climits>
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <fstream>
#include <functional>

#include "engine/report/file_error.h"
#include "run_fixture.h"
#include "support/current_folder.h"
#include "support/game_records.h"

namespace varnolo {
namespace {

// Rows of the tables print by their names.
using testing::PrintTo;

// Names.

struct NulCase {
    const char* name;
    std::string levelName;
    std::string reportName;
    std::string expected;
};

class NameWithANul : public RunFixture, public ::testing::WithParamInterface<NulCase> {};

TEST_P(NameWithANul, IsRefusedAndCreatesNothing)
{
    desktop.reportName = GetParam().reportName;
    const auto problem = run(GetParam().levelName);
    EXPECT_EQ(problem ? *problem : desktop.reportProblem.value_or(""), GetParam().expected);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameWithANul,
    ::testing::Values(
        NulCase{"ReportName", "LEVELS.LVL", std::string("x\0LEVELS.LVL", 12),
                "Cannot create the report file \"x?LEVELS.LVL\": the name holds a NUL character."},
        NulCase{"LevelName", std::string("LEVELS.LVL\0x", 12), "report.txt",
                "Cannot open the level file \"LEVELS.LVL?x\": the name holds a NUL character."}),
    [](const auto& info) { return info.param.name; });

struct LongNameCase {
    std::size_t length;
    TempFiles temps;
};

void PrintTo(const LongNameCase& row, std::ostream* out)
{
    *out << "a name of " << row.length << " bytes, temporary file ";
    PrintTo(row.temps, out);
}

class LongReportName : public ::testing::TestWithParam<LongNameCase> {};

// Every name the file system takes is a report name, however the
// unfinished report is kept.
TEST_P(LongReportName, IsAccepted)
{
    TempDir dir;
    const std::string name(GetParam().length, 'r');
    ReportFile report({}, GetParam().temps);
    ASSERT_EQ(report.open((dir / name).string()), std::nullopt);
    report.write("text");
    report.commit();
    EXPECT_EQ(dir.names(), std::vector<std::string>{name});
    EXPECT_EQ(dir.read(name), "text");
}

INSTANTIATE_TEST_SUITE_P(Cases, LongReportName,
                         ::testing::Values(LongNameCase{243, TempFiles::PreferUnnamed},
                                           LongNameCase{255, TempFiles::PreferUnnamed},
                                           LongNameCase{243, TempFiles::Named},
                                           LongNameCase{255, TempFiles::Named}));

#ifndef _WIN32 // the system's own limits and their messages
struct TooLongCase {
    const char* name;
    std::string reportName;
};

class TooLongReportName : public ::testing::TestWithParam<TooLongCase> {};

TEST_P(TooLongReportName, SaysSo)
{
    TempDir dir;
    testing::CurrentFolder here(dir.path());
    ReportFile report({});
    const auto problem = report.open(GetParam().reportName);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("\": File name too long."), std::string::npos) << *problem;
    EXPECT_LT(problem->size(), 400u);
    EXPECT_TRUE(dir.names().empty());
}

std::string nested(int depth)
{
    std::string name;
    for (int n = 0; n < depth; ++n)
        name += "folder/";
    return name + "r.txt";
}

INSTANTIATE_TEST_SUITE_P(Cases, TooLongReportName,
                         ::testing::Values(TooLongCase{"NameOf256", std::string(256, 'r')},
                                           TooLongCase{"PathBeyondTheSystemsLimit", nested(700)},
                                           TooLongCase{"NameOfAMegabyte", std::string(1 << 20, 'r')}),
                         [](const auto& info) { return info.param.name; });

// A report named by a symbolic link is written where the link leads, as the
// system would open the name, and the link stays.
struct LinkCase {
    const char* name;
    std::string reportName; // the link, made in the current folder
    std::string linkText;
    std::string lands; // where the report then is
};

class ReportNamedByALink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ReportNamedByALink, IsWrittenWhereTheLinkLeads)
{
    TempDir dir;
    testing::CurrentFolder here(dir.path());
    for (const char* folder : {"other", "out", "out/sub", "sub"})
        fs::create_directory(dir / folder);
    dir.write("other/real.txt", "earlier");
    const LinkCase& c = GetParam();
    fs::create_symlink(c.linkText, dir / c.reportName);
    ReportFile report({});
    ASSERT_EQ(report.open(c.reportName), std::nullopt);
    report.write("the report");
    report.commit();
    EXPECT_EQ(dir.read(c.lands), "the report");
    EXPECT_EQ(fs::read_symlink(dir / c.reportName), c.linkText);
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        if (!entry.is_directory())
            files.push_back(entry.path().lexically_relative(dir.path()).string());
    std::sort(files.begin(), files.end());
    std::vector<std::string> expected{c.reportName, c.lands, "other/real.txt"};
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    EXPECT_EQ(files, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportNamedByALink,
    ::testing::Values(LinkCase{"ToAnExistingFile", "report.txt", "other/real.txt", "other/real.txt"},
                      LinkCase{"ThatLeadsNowhere", "report.txt", "other/new.txt", "other/new.txt"},
                      // "sub" beside the current folder's own "sub".
                      LinkCase{"RelativeToTheFolderItIsIn", "out/report.txt", "sub/new.txt",
                               "out/sub/new.txt"}),
    [](const auto& info) { return info.param.name; });
#endif

#ifndef _WIN32 // POSIX descriptors and their names
// A name of one of the program's own open files by its number: a pipe open
// for writing is written to as it is, one open for reading is refused, a
// file is replaced under its own name as through any link, and a file that
// has no name (removed, never named) is written to as it is.

constexpr int ownNumber = 7;

enum class OwnFile { PipeForWriting, PipeForReading, RegularFile, RemovedFile, UnnamedFile, MemoryFile };

struct OwnFileCase {
    const char* name;
    OwnFile open; // what the program has open as ownNumber
    std::string reportName;
    std::string expected; // the reason it is refused, or what the pipe or file then holds
};

constexpr char noSuchFiles[] = "no such files here";

// Opens the file of `kind` in `dir` for writing, as a descriptor; -1 where
// the system or its file system has no such files.
int openOwnFile(OwnFile kind, const TempDir& dir)
{
    const std::string target = (dir / "target.txt").string();
    switch (kind) {
    case OwnFile::RegularFile: return ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    case OwnFile::RemovedFile: {
        const int fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ::unlink(target.c_str());
        return fd;
    }
    case OwnFile::UnnamedFile: return ::open(dir.path().c_str(), O_TMPFILE | O_RDWR, 0644);
    case OwnFile::MemoryFile: {
        // Named after the process, so that no other run's file can be taken
        // for one that this run made.
        const std::string name = "varnolo-test-" + std::to_string(::getpid());
        return static_cast<int>(::syscall(SYS_memfd_create, name.c_str(), 0));
    }
    default: return -1;
    }
}

class OwnOpenFile : public ::testing::TestWithParam<OwnFileCase> {};

TEST_P(OwnOpenFile, IsWrittenAsItIs)
{
    TempDir dir;
    const OwnFileCase& c = GetParam();
    const bool nameless =
        c.open == OwnFile::RemovedFile || c.open == OwnFile::UnnamedFile || c.open == OwnFile::MemoryFile;
    const std::string result = inChild([&] {
        int channel[2];
        if (::pipe(channel) != 0)
            return std::string("no pipe");
        const int own = c.open == OwnFile::PipeForWriting   ? channel[1]
                        : c.open == OwnFile::PipeForReading ? channel[0]
                                                            : openOwnFile(c.open, dir);
        if (own < 0)
            return std::string(noSuchFiles);
        if (::dup2(own, ownNumber) != ownNumber)
            return std::string("no descriptor");
        // What the system names the file by: "/tmp/…/target.txt (deleted)"
        // once it is removed; a file of that name that the run makes is one
        // that was not there before.
        std::error_code error;
        const fs::path shownAs = fs::read_symlink("/proc/self/fd/" + std::to_string(ownNumber), error);
        const bool wasThere = !shownAs.empty() && fs::exists(fs::symlink_status(shownAs));
        {
            ReportFile report({});
            if (auto problem = report.open(c.reportName))
                return *problem;
            report.write("text");
            report.commit();
        }
        if (nameless && !wasThere && !shownAs.empty() && fs::exists(fs::symlink_status(shownAs))) {
            fs::remove(shownAs, error);
            return "a file named \"" + shownAs.string() + "\" was made";
        }
        if (c.open == OwnFile::RegularFile)
            return dir.read("target.txt");
        char buffer[64];
        ssize_t got = 0;
        if (nameless) {
            got = ::pread(ownNumber, buffer, sizeof buffer, 0);
        } else {
            ::close(ownNumber);
            ::close(channel[1]);
            got = ::read(channel[0], buffer, sizeof buffer);
        }
        return std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    });
    if (result == noSuchFiles)
        GTEST_SKIP() << "this system or file system has no such files";
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(dir.names(), c.open == OwnFile::RegularFile ? std::vector<std::string>{"target.txt"}
                                                          : std::vector<std::string>{});
}

const std::string own = std::to_string(ownNumber);

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnOpenFile,
    ::testing::Values(
        OwnFileCase{"PipeForWriting", OwnFile::PipeForWriting, "/dev/fd/" + own, "text"},
        OwnFileCase{"PipeForWritingThroughProc", OwnFile::PipeForWriting, "/proc/self/fd/" + own, "text"},
        OwnFileCase{"PipeForReading", OwnFile::PipeForReading, "/dev/fd/" + own,
                    "Cannot create the report file \"/dev/fd/" + own + "\": it is not open for writing."},
        OwnFileCase{"RegularFile", OwnFile::RegularFile, "/dev/fd/" + own, "text"},
        OwnFileCase{"RemovedFile", OwnFile::RemovedFile, "/dev/fd/" + own, "text"},
        OwnFileCase{"UnnamedFile", OwnFile::UnnamedFile, "/dev/fd/" + own, "text"},
        OwnFileCase{"MemoryFile", OwnFile::MemoryFile, "/proc/self/fd/" + own, "text"}),
    [](const auto& info) { return info.param.name; });

// A link named by a number in any other folder is a link like any other,
// even where the program has a file of that number open.
TEST(OwnOpenFileByItsNumber, IsOnlyInTheFolderOfTheProgramsOwnFiles)
{
    TempDir dir;
    testing::CurrentFolder here(dir.path());
    fs::create_symlink("target.txt", dir / own);
    const std::string piped = inChild([&] {
        int channel[2];
        if (::pipe(channel) != 0 || ::dup2(channel[1], ownNumber) != ownNumber)
            return std::string("no pipe");
        ::close(channel[1]);
        {
            ReportFile report({});
            if (auto problem = report.open(own))
                return *problem;
            report.write("text");
            report.commit();
        }
        ::close(ownNumber);
        char buffer[64];
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        return std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    });
    EXPECT_EQ(piped, "");
    EXPECT_EQ(dir.read("target.txt"), "text");
}
#endif

struct ShownCase {
    const char* name;
    std::string text;
    std::string shown;
};

class ShownName : public ::testing::TestWithParam<ShownCase> {};

// What stands for a cut middle.
const std::string cut = "\u2026";

TEST_P(ShownName, KeepsMessagesReadable)
{
    EXPECT_EQ(shownName(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownName,
    ::testing::Values(
        ShownCase{"ShortNameAsItIs", "LEVELS.LVL", "LEVELS.LVL"},
        ShownCase{"LongNameKeepsStartAndEnd", "start" + std::string(1 << 20, 'x') + "end",
                  "start" + std::string(45, 'x') + cut + std::string(47, 'x') + "end"},
        // 0xC3 0xA9 is "é": the cuts fall between characters.
        ShownCase{"CutsBetweenCharacters", "a" + std::string(300, 'x') + "\xC3\xA9" + std::string(49, 'y'),
                  "a" + std::string(49, 'x') + cut + std::string(49, 'y')},
        ShownCase{"CutsBeforeACharacter", std::string(49, 'x') + "\xC3\xA9" + std::string(300, 'y'),
                  std::string(49, 'x') + cut + std::string(50, 'y')},
        ShownCase{"ControlCharactersShowAsQuestionMarks", std::string("a\nb\0c\x7F", 6), "a?b?c?"},
        // U+009B and U+0085 in UTF-8, which terminals take as an escape and
        // a line end.
        ShownCase{"C1ControlsShowAsQuestionMarks", "a\u009B2Jb\u0085c\u0080", "a?2Jb?c?"},
        // The same bytes inside other characters, and alone (no UTF-8), stay.
        ShownCase{"BytesOfC1ControlsInOtherCharactersStay", "\u201B\u0100\x9B\xC2", "\u201B\u0100\x9B\xC2"}),
    [](const auto& info) { return info.param.name; });

#ifndef _WIN32 // names that differ in case only are one file on Windows
// The score file lookup that ignores case.

struct LookupCase {
    const char* name;
    std::function<void(const TempDir&)> make;
    std::string expectedScores; // the long entry's last columns
};

class ScoreLookup : public RunFixture, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ScoreLookup, TakesARegularFileInAStableOrder)
{
    fs::rename(dir / "LEVELS.LVL", dir / "Levels.lvl"); // looks for "Levels.GHS"
    fs::remove(dir / "LEVELS.GHS");
    score = {};
    GetParam().make(dir);
    EXPECT_FALSE(run("Levels.lvl"));
    const std::string text = dir.read("report.txt");
    EXPECT_NE(text.find(GetParam().expectedScores + "\r\n\r\nNumber"), std::string::npos) << text;
    fs::rename(dir / "Levels.lvl", dir / "LEVELS.LVL");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreLookup,
    ::testing::Values(LookupCase{"FolderBesideTheFile",
                                 [](const TempDir& dir) {
                                     fs::create_directory(dir / "LEVELS.ghs");
                                     dir.write("levels.ghs", testing::scoreFile({{}, {}, {7, 7, "Real"}}));
                                 },
                                 "    7    7 Real"},
                      LookupCase{"PipeBesideTheFile",
                                 [](const TempDir& dir) {
                                     ::mkfifo((dir / "LEVELS.ghs").c_str(), 0600);
                                     dir.write("levels.ghs", testing::scoreFile({{}, {}, {7, 7, "Real"}}));
                                 },
                                 "    7    7 Real"},
                      LookupCase{"OnlyAFolder",
                                 [](const TempDir& dir) { fs::create_directory(dir / "levels.ghs"); },
                                 "    0    0     "},
                      LookupCase{"FirstInByteOrder",
                                 [](const TempDir& dir) {
                                     // Written in another order than the one chosen, and
                                     // enough of them that the folder's own order is
                                     // unlikely to give the first by chance.
                                     for (const char* name : {"levels.ghs", "lEVELS.ghs", "Levels.ghs",
                                                              "LEVELs.ghs", "LEVELS.gHs", "LeVeLs.GhS"})
                                         dir.write(name, testing::scoreFile({{}, {}, {2, 2, "low"}}));
                                     dir.write("LEVELS.GHs", testing::scoreFile({{}, {}, {1, 1, "UP"}}));
                                 },
                                 "    1    1 UP  "}),
    [](const auto& info) { return info.param.name; });

// A bare report name in a folder whose path is longer than the system's
// limit: the name is never made absolute.
TEST_F(RunFixture, BareReportNameInAFolderBeyondTheSystemsPathLimit)
{
    const std::string part(200, 'd');
    const int depth = PATH_MAX / 200 + 2;
    const int start = ::open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(start, 0);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    for (int n = 0; n < depth; ++n)
        ASSERT_TRUE(::mkdir(part.c_str(), 0700) == 0 && ::chdir(part.c_str()) == 0);
    std::ofstream("LEVELS.LVL", std::ios::binary) << level;
    std::ofstream("LEVELS.GHS", std::ios::binary) << score;
    ReportRun run(desktop, desktop);
    const auto problem = run.run("LEVELS.LVL");
    const std::string report = testing::readFile("report.txt");
    for (const char* name : {"LEVELS.LVL", "LEVELS.GHS", "report.txt"})
        ::unlink(name);
    for (int n = 0; n < depth; ++n)
        ASSERT_TRUE(::chdir("..") == 0 && ::rmdir(part.c_str()) == 0);
    ASSERT_EQ(::fchdir(start), 0);
    ::close(start);
    EXPECT_EQ(outcome(problem), "status 0");
    EXPECT_TRUE(isTheFullReport(report)) << report;
}
#endif

} // namespace
} // namespace varnolo
