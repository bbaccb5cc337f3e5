// The report's permissions, and what a user without rights meets: rights
// missing on the game files, the folder or an earlier report, and a folder
// that lets nothing be removed; and what one with just the rights the report
// needs meets.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef __linux__
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <regex>

#include "engine/report/file_error.h"
#include "run_fixture.h"
#include "support/failing_calls.h"
#include "support/refused_calls.h"

namespace varnolo {
namespace {

// Rows of the tables print by their names.
using testing::PrintTo;

#ifndef _WIN32 // POSIX modes and rights, and chattr
struct ModeCase {
    const char* name;
    std::optional<fs::perms> earlier; // the earlier report's mode, if there is one
    mode_t umask;
    fs::perms expected;
    TempFiles temps;
};

class ReportMode : public ::testing::TestWithParam<ModeCase> {};

// A replaced report has the earlier one's permissions from its first byte,
// so that a report meant to be private never is readable by others; never
// its setuid, setgid or sticky bits. A new one has the mode of a new file.
TEST_P(ReportMode, IsTheEarlierReportsPermissionsOrANewFilesMode)
{
    TempDir dir;
    const ModeCase& c = GetParam();
    if (c.earlier) {
        dir.write("report.txt", "earlier");
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown((dir / "report.txt").c_str(), nobody, nobody),
                      0); // set-user-ID of another user
        }
        fs::permissions(dir / "report.txt", *c.earlier);
    }
    const mode_t savedUmask = ::umask(c.umask);
    ReportFile report({}, c.temps);
    const auto problem = report.open((dir / "report.txt").string());
    ::umask(savedUmask);
    ASSERT_EQ(problem, std::nullopt);
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename() != "report.txt") {
            EXPECT_EQ(entry.status().permissions(), c.expected) << entry.path();
        }
    }
    report.write("new");
    report.commit();
    EXPECT_EQ(dir.names(), std::vector<std::string>{"report.txt"});
    EXPECT_EQ(fs::status(dir / "report.txt").permissions(), c.expected);
    EXPECT_EQ(dir.read("report.txt"), "new");
}

constexpr fs::perms rw_r_____ = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
constexpr fs::perms rw_r__r__ = rw_r_____ | fs::perms::others_read;
constexpr fs::perms rw_______ = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms everyBit =
    fs::perms::all | fs::perms::set_uid | fs::perms::set_gid | fs::perms::sticky_bit;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportMode,
    ::testing::Values(
        ModeCase{"ReplacedKeepsItsMode", rw_r_____, 022, rw_r_____, TempFiles::PreferUnnamed},
        ModeCase{"ReplacedKeepsItsModeNamed", rw_r_____, 022, rw_r_____, TempFiles::Named},
        ModeCase{"ReplacedDropsSetIdAndSticky", everyBit, 022, fs::perms::all, TempFiles::PreferUnnamed},
        ModeCase{"ReplacedDropsSetIdAndStickyNamed", everyBit, 022, fs::perms::all, TempFiles::Named},
        ModeCase{"NewUnderUmask022", std::nullopt, 022, rw_r__r__, TempFiles::PreferUnnamed},
        ModeCase{"NewUnderUmask022Named", std::nullopt, 022, rw_r__r__, TempFiles::Named},
        ModeCase{"NewUnderUmask077", std::nullopt, 077, rw_______, TempFiles::PreferUnnamed}),
    [](const auto& info) { return info.param.name; });

// A replaced report keeps the earlier one's owner and group where the
// system lets this user give them (root may); where it does not, the report
// is written all the same, this user's as any new file.
struct OwnerCase {
    const char* name;
    TempFiles temps;
    bool asNobody;      // the run as nobody, else as root
    gid_t earlierGroup; // the earlier report's, its owner being nobody
    gid_t expectedGroup;
};

class ReplacedReport : public RunFixture, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(ReplacedReport, KeepsItsOwnerWhereTheSystemAllows)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const OwnerCase& c = GetParam();
    dir.write("report.txt", "earlier");
    ASSERT_EQ(::chown((dir / "report.txt").c_str(), nobody, c.earlierGroup), 0);
    fs::permissions(dir / "report.txt", rw_r_____);
    fs::permissions(dir.path(), fs::perms::all);
    testing::FailingCalls calls;
    if (c.temps == TempFiles::Named)
        calls.failEvery("createUnnamedIn", EOPNOTSUPP);
    const std::string result = c.asNobody ? inChild([&] { return outcome(run()); }, true) : outcome(run());
    EXPECT_EQ(result, "status 0");
    struct stat status {};
    ASSERT_EQ(::stat((dir / "report.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, nobody);
    EXPECT_EQ(status.st_gid, c.expectedGroup);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_TRUE(isTheFullReport(dir.read("report.txt")));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplacedReport,
                         ::testing::Values(OwnerCase{"ByRoot", TempFiles::PreferUnnamed, false, nobody,
                                                     nobody},
                                           OwnerCase{"ByRootNamed", TempFiles::Named, false, nobody, nobody},
                                           // nobody is not in root's group: the report is in its own.
                                           OwnerCase{"ByItsOwner", TempFiles::PreferUnnamed, true, 0, nobody},
                                           OwnerCase{"ByItsOwnerNamed", TempFiles::Named, true, 0, nobody}),
                         [](const auto& info) { return info.param.name; });

// What a user without rights meets. The cases run as nobody, so that they
// run as root too; the rights taken are taken from everyone.

constexpr fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms enterOnly = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

struct AccessCase {
    const char* name;
    std::function<void(const TempDir&)> prepare;
    fs::perms folderRights = fs::perms::all;
    std::string expected; // FOLDER stands for the folder's path
};

class WithoutAccess : public RunFixture, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(WithoutAccess, IsReportedAndWritesNothing)
{
    GetParam().prepare(dir);
    const auto before = dir.names();
    fs::permissions(dir.path(), GetParam().folderRights);
    const std::string problem = inChild(
        [&] {
            const auto problem = run();
            return problem ? *problem : desktop.reportProblem.value_or("no problem");
        },
        true);
    fs::permissions(dir.path(), fs::perms::owner_all);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    std::string expected = GetParam().expected;
    if (const auto at = expected.find("FOLDER"); at != std::string::npos)
        expected.replace(at, 6, shownName(dir.path().string()));
    EXPECT_EQ(problem, expected);
    EXPECT_EQ(dir.names(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WithoutAccess,
    ::testing::Values(
        AccessCase{"LevelFile",
                   [](const TempDir& dir) { fs::permissions(dir / "LEVELS.LVL", fs::perms::none); },
                   fs::perms::all, "Cannot open the level file \"LEVELS.LVL\": Permission denied."},
        AccessCase{"ScoreFile",
                   [](const TempDir& dir) { fs::permissions(dir / "LEVELS.GHS", fs::perms::none); },
                   fs::perms::all, "Cannot open the score file \"LEVELS.GHS\": Permission denied."},
        AccessCase{
            "FolderThatCannotBeListed",
            [](const TempDir& dir) { fs::rename(dir / "LEVELS.GHS", dir / "levels.ghs"); }, enterOnly,
            "Cannot look for the score file \"LEVELS.GHS\" in the folder \"FOLDER\": Permission denied."},
        AccessCase{"FolderThatCannotBeWritten", [](const TempDir&) {}, readOnly | enterOnly,
                   "Cannot create the report file \"report.txt\": Permission denied."},
        AccessCase{"EarlierReportThatCannotBeWritten",
                   [](const TempDir& dir) {
                       dir.write("report.txt", "earlier");
                       fs::permissions(dir / "report.txt", readOnly);
                   },
                   fs::perms::all, "Cannot create the report file \"report.txt\": Permission denied."}),
    [](const auto& info) { return info.param.name; });

// What an ordinary user with just the rights the report needs meets: the
// report is written all the same. The cases run as nobody, as above.

constexpr fs::perms writeAndEnter =
    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write | enterOnly;

struct EnoughRightsCase {
    const char* name;
    std::string reportName;
    fs::perms reportFolderRights;
    std::vector<testing::RefusedCall> refused; // in the child, before the run
};

class WithEnoughRights : public RunFixture, public ::testing::WithParamInterface<EnoughRightsCase> {};

TEST_P(WithEnoughRights, WritesTheReport)
{
    const fs::path reportName = GetParam().reportName;
    const fs::path reportFolder = dir / reportName.parent_path();
    fs::create_directories(reportFolder);
    std::vector<std::string> names = testing::namesIn(reportFolder);
    names.push_back(reportName.filename().string());
    std::sort(names.begin(), names.end());
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(reportFolder, GetParam().reportFolderRights);
    desktop.reportName = GetParam().reportName;
    const std::string result = inChild(
        [&] {
            if (!GetParam().refused.empty() && !testing::refuseCalls(GetParam().refused))
                return std::string("no refusals here");
            return outcome(run());
        },
        true);
    fs::permissions(reportFolder, fs::perms::owner_all);
    EXPECT_EQ(result, "status 0");
    EXPECT_TRUE(isTheFullReport(dir.read(GetParam().reportName))) << dir.read(GetParam().reportName);
    EXPECT_EQ(testing::namesIn(reportFolder), names);
}

// A user's link by descriptor refused, as kernels before 6.10 refuse it
// without CAP_DAC_READ_SEARCH, and renames refused, as a folder that lets
// no name be removed (chattr +a) refuses them.
std::vector<testing::RefusedCall> noLinkByDescriptorNorRename()
{
    std::vector<testing::RefusedCall> calls{
        {SYS_linkat, 4, AT_EMPTY_PATH, ENOENT}, {SYS_renameat, -1, 0, EPERM}, {SYS_renameat2, -1, 0, EPERM}};
#ifdef SYS_rename
    calls.push_back({SYS_rename, -1, 0, EPERM});
#endif
    return calls;
}

INSTANTIATE_TEST_SUITE_P(Cases, WithEnoughRights,
                         ::testing::Values(EnoughRightsCase{"FolderThatCanBeEnteredAndWrittenButNotListed",
                                                            "out/report.txt",
                                                            writeAndEnter,
                                                            {}},
                                           // Where a user may not link a file by its descriptor, a new report
                                           // takes its name through /proc, in one step all the same.
                                           EnoughRightsCase{"NewReportWhereNoNameCanBeRemoved", "report.txt",
                                                            fs::perms::all, noLinkByDescriptorNorRename()}),
                         [](const auto& info) { return info.param.name; });

// A folder that takes new names but lets none be removed (chattr +a).
class AppendOnlyFolder : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        const std::string command = "chattr +a '" + dir.path().string() + "' 2>/dev/null";
        appendOnly = std::system(command.c_str()) == 0;
    }
    void TearDown() override
    {
        const std::string command = "chattr -a '" + dir.path().string() + "' 2>/dev/null";
        if (appendOnly && std::system(command.c_str()) != 0)
            ADD_FAILURE() << "the folder stays append-only";
        RunFixture::TearDown();
    }

    bool appendOnly = false;
};

TEST_F(AppendOnlyFolder, TakesANewReport)
{
    if (!appendOnly)
        GTEST_SKIP() << "no append-only folder here (chattr +a needs root and a file system that has them)";
    if (!unnamedFileIn(dir))
        GTEST_SKIP() << "this file system has no unnamed files";
    EXPECT_EQ(outcome(run()), "status 0");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
    EXPECT_TRUE(isTheFullReport(dir.read("report.txt")));
}

struct StuckCase {
    const char* name;
    bool replacing;
    bool unnamedFiles;
    bool throughALink; // named "sub/report.txt", a link to "../report.txt"
};

class AppendOnlyFolderStuck : public AppendOnlyFolder, public ::testing::WithParamInterface<StuckCase> {};

// A hidden file that cannot be removed is named in the message, by the
// folder it is in.
TEST_P(AppendOnlyFolderStuck, NamesTheFileItLeaves)
{
    if (!appendOnly)
        GTEST_SKIP() << "no append-only folder here (chattr +a needs root and a file system that has them)";
    const StuckCase& c = GetParam();
    ::system(("chattr -a '" + dir.path().string() + "'").c_str());
    if (c.replacing)
        writeEarlierReport();
    if (c.throughALink) {
        fs::create_directory(dir / "sub");
        fs::create_symlink("../report.txt", dir / "sub/report.txt");
        desktop.reportName = "sub/report.txt";
    }
    ::system(("chattr +a '" + dir.path().string() + "'").c_str());
    testing::FailingCalls calls;
    if (!c.unnamedFiles)
        calls.failEvery("createUnnamedIn", EOPNOTSUPP);
    const std::string result = outcome(run());
    // The report's name, and the unfinished report's folder as messages
    // name it, as regular expressions.
    const std::string name = c.throughALink ? "sub/report\\.txt" : "report\\.txt";
    const std::string folder = c.throughALink ? "sub/\\.\\./" : "";
    const std::regex expected(
        "status 1\nCannot write the report file \"" + name +
        "\": Operation not permitted\\. The unfinished report \"" + folder +
        "(\\.varnolo-[0-9]{6}\\.part)\" could not be removed: Operation not permitted\\.");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(result, match, expected)) << result;
    std::vector<std::string> names{"LEVELS.GHS", "LEVELS.LVL", match[1]};
    if (c.replacing)
        names.push_back("report.txt");
    if (c.throughALink)
        names.push_back("sub");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(dir.names(), names);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppendOnlyFolderStuck,
                         ::testing::Values(StuckCase{"Replacing", true, true, false},
                                           StuckCase{"NewWithoutUnnamedFiles", false, false, false},
                                           StuckCase{"ReplacingThroughALinkFromAnotherFolder", true, true,
                                                     true}),
                         [](const auto& info) { return info.param.name; });
#endif

} // namespace
} // namespace varnolo
