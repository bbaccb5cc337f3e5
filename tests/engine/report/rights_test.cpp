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
#include <sys/xattr.h>
#endif

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <regex>
#include <set>
#include <tuple>

#include "engine/os/calls.h"
#include "engine/report/file_error.h"
#include "run_fixture.h"
#include "support/failing_calls.h"
#include "support/refused_calls.h"
#include "support/system_words.h"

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

// The permissions of each file the report is written to, as a file that has
// a name was created and as its first byte was written: the system's calls,
// watched for the life of the object.
class WatchedRights {
public:
    WatchedRights()
    {
        seen = this;
        watching = os::systemCalls();
        watching.createNewIn = [](const os::Folder& folder, const fs::path& name, os::NewRights rights) {
            os::File file = os::systemCalls().createNewIn(folder, name, rights);
            if (file)
                seen->created.push_back(modeOf(file));
            return file;
        };
        watching.writeSome = [](const os::File& file, const void* data, std::size_t size) {
            if (seen->written.insert(file.native()).second)
                seen->firstWrite.push_back(modeOf(file));
            return os::systemCalls().writeSome(file, data, size);
        };
        os::useCalls(watching);
    }
    ~WatchedRights()
    {
        os::useCalls(os::systemCalls());
        seen = nullptr;
    }

    std::vector<fs::perms> created;
    std::vector<fs::perms> firstWrite;

private:
    static fs::perms modeOf(const os::File& file)
    {
        os::FileInfo info;
        os::systemCalls().describe(file, info);
        return static_cast<fs::perms>(info.mode);
    }

    static inline WatchedRights* seen = nullptr;
    os::Calls watching{};
    std::set<std::intptr_t> written;
};

class ReportMode : public ::testing::TestWithParam<ModeCase> {};

// A replaced report has the earlier one's permissions from its first byte,
// so that a report meant to be private never is readable by others; never
// its setuid, setgid or sticky bits. A new one has the mode of a new file.
// A hidden file has no rights beyond those from its creation on.
TEST_P(ReportMode, IsTheEarlierReportsPermissionsOrANewFilesMode)
{
    TempDir dir;
    WatchedRights rights;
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
    for (const fs::perms created : rights.created) {
        EXPECT_EQ(created & ~c.expected, fs::perms::none)
            << "created with rights it does not end with: " << static_cast<unsigned>(created);
    }
    EXPECT_EQ(rights.firstWrite, std::vector<fs::perms>{c.expected});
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
        ModeCase{"NewUnderUmask077", std::nullopt, 077, rw_______, TempFiles::PreferUnnamed},
        ModeCase{"ReplacedPrivate", rw_______, 022, rw_______, TempFiles::PreferUnnamed},
        ModeCase{"ReplacedPrivateNamed", rw_______, 022, rw_______, TempFiles::Named}),
    [](const auto& info) { return info.param.name; });

// A replaced report keeps the earlier one's owner and group where the
// system lets this user give them (root may), its group alone where this
// user is a member of it; where it does not, the report is written all the
// same, this user's as any new file, and the group's bits are narrowed to
// those others have, so that no group gains access it did not have.
struct OwnerCase {
    const char* name;
    TempFiles temps;
    bool asNobody; // the run as nobody, else as root
    uid_t earlierOwner;
    gid_t earlierGroup;
    fs::perms earlierMode;
    std::vector<gid_t> nobodysGroups; // beside its own
    gid_t expectedGroup;              // the owner is nobody
    unsigned expectedMode;
};

class ReplacedReport : public RunFixture, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(ReplacedReport, KeepsItsOwnerWhereTheSystemAllows)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const OwnerCase& c = GetParam();
    dir.write("report.txt", "earlier");
    ASSERT_EQ(::chown((dir / "report.txt").c_str(), c.earlierOwner, c.earlierGroup), 0);
    fs::permissions(dir / "report.txt", c.earlierMode);
    fs::permissions(dir.path(), fs::perms::all);
    testing::FailingCalls calls;
    if (c.temps == TempFiles::Named)
        calls.failEvery("createUnnamedIn", EOPNOTSUPP);
    const std::string result =
        c.asNobody ? inChild([&] { return outcome(run()); }, true, c.nobodysGroups) : outcome(run());
    EXPECT_EQ(result, "status 0");
    struct stat status {};
    ASSERT_EQ(::stat((dir / "report.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, nobody);
    EXPECT_EQ(status.st_gid, c.expectedGroup);
    EXPECT_EQ(status.st_mode & 07777, c.expectedMode);
    EXPECT_TRUE(isTheFullReport(dir.read("report.txt")));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
}

constexpr fs::perms rw_rw____ = rw_r_____ | fs::perms::group_write;
constexpr gid_t someGroup = 4321; // no one's own
constexpr TempFiles unnamed = TempFiles::PreferUnnamed;
constexpr TempFiles named = TempFiles::Named;

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacedReport,
    ::testing::Values(
        OwnerCase{"ByRoot", unnamed, false, nobody, nobody, rw_r_____, {}, nobody, 0640},
        OwnerCase{"ByRootNamed", named, false, nobody, nobody, rw_r_____, {}, nobody, 0640},
        // nobody is not in root's group: the report is in its own, which may not read it.
        OwnerCase{"ByItsOwner", unnamed, true, nobody, 0, rw_r_____, {}, nobody, 0600},
        OwnerCase{"ByItsOwnerNamed", named, true, nobody, 0, rw_r_____, {}, nobody, 0600},
        // The group keeps what others may do.
        OwnerCase{"ByItsOwnerOthersRead", named, true, nobody, 0, rw_r__r__, {}, nobody, 0644},
        // root's report, which nobody may write as a member of its group: the group stays, the
        // owner cannot.
        OwnerCase{
            "ByAMemberOfItsGroup", unnamed, true, 0, someGroup, rw_rw____, {someGroup}, someGroup, 0660},
        OwnerCase{
            "ByAMemberOfItsGroupNamed", named, true, 0, someGroup, rw_rw____, {someGroup}, someGroup, 0660}),
    [](const auto& info) { return info.param.name; });

#ifdef __linux__
// An access list on the earlier report, such as one that keeps a user out
// whom the permissions let in, stays on the report that replaces it; and
// where it had none, the report has none, whatever its folder gives a new
// file. The lists are set as extended attributes, as setfacl sets them.

constexpr char accessList[] = "system.posix_acl_access";
constexpr char defaultList[] = "system.posix_acl_default";

struct ListEntry {
    std::uint16_t tag; // ACL_USER_OBJ 1, ACL_USER 2, ACL_GROUP_OBJ 4, ACL_MASK 0x10, ACL_OTHER 0x20
    std::uint16_t rights;
    std::uint32_t id = 0xFFFFFFFF; // none
};

// A list as Linux keeps it in the attribute: a version, then each entry,
// in little-endian order.
std::string listBytes(const std::vector<ListEntry>& entries)
{
    std::string bytes;
    const auto put = [&](std::uint32_t value, int size) {
        for (int n = 0; n < size; ++n)
            bytes.push_back(static_cast<char>(value >> (8 * n) & 0xFF));
    };
    put(2, 4);
    for (const ListEntry& entry : entries) {
        put(entry.tag, 2);
        put(entry.rights, 2);
        put(entry.id, 4);
    }
    return bytes;
}

// The access list of `file`; empty where it has none.
std::string accessListOf(const fs::path& file)
{
    std::string bytes(4096, '\0');
    const ssize_t size = ::getxattr(file.c_str(), accessList, bytes.data(), bytes.size());
    bytes.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    return bytes;
}

struct AccessListCase {
    const char* name;
    bool earlierList;   // whether the earlier report has one
    bool folderDefault; // whether the folder gives new files one
    TempFiles temps;
};

class ReplacedAccessList : public RunFixture, public ::testing::WithParamInterface<AccessListCase> {};

TEST_P(ReplacedAccessList, IsTheEarlierReportsOwn)
{
    const AccessListCase& c = GetParam();
    dir.write("report.txt", "earlier");
    fs::permissions(dir / "report.txt", rw_r__r__);
    // rw-r--r--, but nobody may not read it.
    const std::string earlierList = listBytes({{1, 6}, {2, 0, nobody}, {4, 4}, {0x10, 4}, {0x20, 4}});
    // Whoever nobody is, it may read and write every new file.
    const std::string folderList = listBytes({{1, 7}, {2, 6, nobody}, {4, 5}, {0x10, 7}, {0x20, 5}});
    if (c.earlierList &&
        ::setxattr((dir / "report.txt").c_str(), accessList, earlierList.data(), earlierList.size(), 0) != 0)
        GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
    if (c.folderDefault &&
        ::setxattr(dir.path().c_str(), defaultList, folderList.data(), folderList.size(), 0) != 0)
        GTEST_SKIP() << "no default access lists here: " << std::strerror(errno);
    testing::FailingCalls calls;
    if (c.temps == TempFiles::Named)
        calls.failEvery("createUnnamedIn", EOPNOTSUPP);
    EXPECT_EQ(outcome(run()), "status 0");
    EXPECT_EQ(accessListOf(dir / "report.txt"), c.earlierList ? earlierList : "");
    EXPECT_EQ(fs::status(dir / "report.txt").permissions(), rw_r__r__);
    EXPECT_TRUE(isTheFullReport(dir.read("report.txt")));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplacedAccessList,
                         ::testing::Values(AccessListCase{"Kept", true, false, unnamed},
                                           AccessListCase{"KeptNamed", true, false, named},
                                           AccessListCase{"KeptOverTheFoldersDefault", true, true, unnamed},
                                           AccessListCase{"KeptOverTheFoldersDefaultNamed", true, true,
                                                          named},
                                           AccessListCase{"NoneWhereItHadNone", false, true, unnamed},
                                           AccessListCase{"NoneWhereItHadNoneNamed", false, true, named}),
                         [](const auto& info) { return info.param.name; });
#endif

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

// A link in a sticky folder that every user may write to (as /tmp) is
// followed only where it is the follower's own or the folder owner's, as
// Linux follows links there (fs.protected_symlinks): no user's link leads
// another one's report over a file of theirs. Root runs the cases, as
// itself or as nobody.
struct SharedLinkCase {
    const char* name;
    fs::perms folderRights;
    uid_t linkOwner; // the folder is root's
    bool asNobody;   // the follower, else root
    bool followed;
};

constexpr fs::perms stickyForAll = fs::perms::all | fs::perms::sticky_bit;
constexpr uid_t someoneElse = nobody - 1;

class LinkInASharedFolder : public ::testing::TestWithParam<SharedLinkCase> {};

TEST_P(LinkInASharedFolder, IsFollowedAsTheSystemFollowsIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give files and links to other users";
    const SharedLinkCase& c = GetParam();
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    fs::create_directory(dir / "shared");
    fs::create_directory(dir / "mine");
    dir.write("mine/target.txt", "the follower's own");
    const uid_t follower = c.asNobody ? nobody : 0;
    ASSERT_EQ(::chown((dir / "mine").c_str(), follower, follower), 0);
    ASSERT_EQ(::chown((dir / "mine/target.txt").c_str(), follower, follower), 0);
    fs::create_symlink("../mine/target.txt", dir / "shared/r.txt");
    ASSERT_EQ(::lchown((dir / "shared/r.txt").c_str(), c.linkOwner, c.linkOwner), 0);
    fs::permissions(dir / "shared", c.folderRights);
    const fs::path name = dir / "shared/r.txt";
    const auto write = [&] {
        ReportFile report({});
        if (auto problem = report.open(name))
            return *problem;
        report.write("the report");
        report.commit();
        return std::string("written");
    };
    const std::string result = c.asNobody ? inChild(write, true) : write();
    EXPECT_EQ(result, c.followed ? "written"
                                 : "Cannot create the report file \"" + shownName(name.string()) +
                                       "\": it is another user's link in a folder that every user may "
                                       "write to, which is not followed.");
    EXPECT_EQ(dir.read("mine/target.txt"), c.followed ? "the report" : "the follower's own");
    EXPECT_EQ(fs::read_symlink(name), "../mine/target.txt");
    EXPECT_EQ(testing::namesIn(dir / "shared"), std::vector<std::string>{"r.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkInASharedFolder,
    ::testing::Values(SharedLinkCase{"AnotherUsersLinkByRoot", stickyForAll, nobody, false, false},
                      SharedLinkCase{"AnotherUsersLink", stickyForAll, someoneElse, true, false},
                      SharedLinkCase{"OwnLink", stickyForAll, nobody, true, true},
                      SharedLinkCase{"TheFolderOwnersLink", stickyForAll, 0, true, true},
                      SharedLinkCase{"InAFolderThatIsNotSticky", fs::perms::all, nobody, false, true},
                      SharedLinkCase{"InAStickyFolderOthersMayNotWrite",
                                     (fs::perms::all & ~fs::perms::others_write) | fs::perms::sticky_bit,
                                     nobody, false, true}),
    [](const auto& info) { return info.param.name; });
#endif

#ifdef _WIN32 // Windows' attributes
// A read-only earlier report is refused, as Explorer and copy refuse it, and
// kept as it was, under Wine by root too.
TEST_F(RunFixture, AReadOnlyEarlierReportIsRefusedAndKept)
{
    writeEarlierReport();
    ASSERT_TRUE(::SetFileAttributesW((dir / "report.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(outcome(run()), "status 0\nCannot create the report file \"report.txt\": " +
                                  testing::systemWords(testing::SystemError::AccessDenied) + ".");
    EXPECT_EQ(::GetFileAttributesW((dir / "report.txt").c_str()) & FILE_ATTRIBUTE_READONLY,
              DWORD{FILE_ATTRIBUTE_READONLY});
    ::SetFileAttributesW((dir / "report.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Made read-only once it was accepted, while the report is written, the
// earlier report is refused all the same, and kept.
class ReadOnlyMeanwhile : public RunFixture, public ::testing::WithParamInterface<TempFiles> {};

class MarkingDesktop : public FakeDesktop {
public:
    fs::path marked;
    void askReportFile(ReportFile& report) override
    {
        FakeDesktop::askReportFile(report);
        ::SetFileAttributesW(marked.c_str(), FILE_ATTRIBUTE_READONLY);
    }
};

TEST_P(ReadOnlyMeanwhile, TheEarlierReportIsKept)
{
    writeEarlierReport();
    testing::FailingCalls calls;
    if (GetParam() == TempFiles::Named)
        calls.failEvery("createUnnamedIn", EOPNOTSUPP);
    MarkingDesktop marking;
    marking.marked = dir / "report.txt";
    EXPECT_EQ(outcomeOf(marking, testing::runReport(dir.path(), marking, "LEVELS.LVL")),
              "status 1\nCannot write the report file \"report.txt\": " +
                  testing::systemWords(testing::SystemError::AccessDenied) + ".");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "report.txt"}));
    ::SetFileAttributesW((dir / "report.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyMeanwhile,
                         ::testing::Values(TempFiles::PreferUnnamed, TempFiles::Named),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// While it is written the report is hidden; a replaced report keeps the
// earlier one's hidden and system marks, and a new one has none, whatever
// its name (a dot first hides no name on Windows).
struct MarksCase {
    const char* name;
    const char* reportName;
    std::optional<DWORD> earlier; // the earlier report's attributes, if there is one
    DWORD expected;
};

constexpr DWORD marks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;

class ReportMarks : public ::testing::TestWithParam<std::tuple<MarksCase, TempFiles>> {};

TEST_P(ReportMarks, AreTheEarlierReportsOrNone)
{
    TempDir dir;
    const auto& [c, temps] = GetParam();
    // Wine shows every name that starts with a dot as hidden, whatever the
    // file's own marks, unless its option ShowDotFiles is on, as make
    // windows sets it in the tests' prefix.
    dir.write(".shown", "");
    ASSERT_EQ(::GetFileAttributesW((dir / ".shown").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u)
        << "a name that starts with a dot is hidden here: Wine's ShowDotFiles is off";
    fs::remove(dir / ".shown");
    if (c.earlier) {
        dir.write(c.reportName, "earlier");
        ASSERT_TRUE(::SetFileAttributesW((dir / c.reportName).c_str(), *c.earlier));
    }
    ReportFile report({}, temps);
    ASSERT_EQ(report.open(dir / c.reportName), std::nullopt);
    report.write("new");
    for (const std::string& name : dir.names()) {
        if (!c.earlier || name != c.reportName) {
            EXPECT_EQ(::GetFileAttributesW((dir / name).c_str()) & FILE_ATTRIBUTE_HIDDEN,
                      DWORD{FILE_ATTRIBUTE_HIDDEN})
                << name << " is shown while it is unfinished";
        }
    }
    report.commit();
    EXPECT_EQ(dir.names(), std::vector<std::string>{c.reportName});
    EXPECT_EQ(dir.read(c.reportName), "new");
    EXPECT_EQ(::GetFileAttributesW((dir / c.reportName).c_str()) & marks, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportMarks,
    ::testing::Combine(
        ::testing::Values(MarksCase{"ReplacedHidden", "r.txt", FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN},
                          MarksCase{"ReplacedSystem", "r.txt", FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_SYSTEM},
                          MarksCase{"ReplacedPlain", "r.txt", FILE_ATTRIBUTE_NORMAL, 0},
                          MarksCase{"ReplacedPlainOfADotName", ".levels.txt", FILE_ATTRIBUTE_NORMAL, 0},
                          MarksCase{"NewOfADotName", ".levels.txt", std::nullopt, 0},
                          MarksCase{"New", "r.txt", std::nullopt, 0}),
        ::testing::Values(TempFiles::PreferUnnamed, TempFiles::Named)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + ::testing::PrintToString(std::get<1>(info.param));
    });
#endif

} // namespace
} // namespace varnolo
