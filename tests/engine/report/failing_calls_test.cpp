// Every file call of a report run failed in turn, with each error that call
// can meet, on this system's own implementation of the calls: whatever
// fails, the game files keep their bytes, and the run either writes the
// whole, right report and ends with status 0, or ends with status 1 and a
// one-line message, the earlier report as it was; nothing else is left in
// the folder but, at most, what a dead run left there.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/os/calls.h"
#include "engine/report/report_run.h"
#include "support/failing_calls.h"
#include "support/fake_desktop.h"
#include "support/game_records.h"
#include "support/row_name.h"
#include "support/temp_folder.h"

namespace varnolo {
namespace {

namespace fs = std::filesystem;
using testing::FailingCalls;
using testing::FakeDesktop;
using testing::PrintTo;
using testing::TempDir;

// The errors each call can meet: a read or write error, a full disk, a
// refusal (of a link, a rename, a removal), a name taken, and those that
// say a system or file system has no such call. (A name that is not there
// is no failure of the file that is: ENOENT only where it is one.)
const std::map<std::string, std::vector<int>> errorsOf = {
    {"openFolder", {ENOENT, EACCES}},
    {"describeFolder", {EIO}},
    {"describeName", {EACCES, EIO}},
    {"describeIn", {EACCES, EIO}},
    {"readLinkIn", {EIO}},
    {"listFolder", {EACCES, EIO}},
    {"listIn", {EACCES, EIO}},
    {"canWriteIn", {EACCES, EROFS}},
    {"createUnnamedIn", {EOPNOTSUPP, EISDIR, EACCES, ENOSPC}},
    {"nameUnnamedIn", {EEXIST, ENOENT, EACCES, EPERM, ENOSPC}},
    {"createNewIn", {EEXIST, EACCES, ENOSPC}},
    {"renameIn", {EACCES, EPERM, EBUSY, ENOSPC}},
    {"removeIn", {EACCES, EPERM, EBUSY}},
    {"openForReadingIn", {EACCES, ELOOP}},
    {"openOwnFileIn", {ENOENT, EBADF, EMFILE}},
    {"syncFolder", {EIO, EACCES}},
    {"openForReading", {ENOENT, EACCES, EIO}},
    {"makeBlocking", {EIO}},
    {"describe", {EIO}},
    {"readSomeAt", {EIO}},
    {"writeSome", {EIO, ENOSPC, EFBIG}},
    {"setMode", {EPERM}},
    {"setOwner", {EPERM}},
    {"flush", {EIO, ENOSPC}},
    {"startWriteback", {EIO, ENOSPC, ESPIPE, ENOSYS}},
    {"sync", {EIO, ENOSPC, EINVAL}},
    {"markInUse", {EWOULDBLOCK, ENOLCK}},
    {"openUnusedIn", {EWOULDBLOCK, EACCES, ENOLCK}},
    {"removeOpenIn", {ENOENT, EACCES, EPERM, EBUSY}},
    {"copyAccessIn", {EACCES, EIO, EPERM}},
    {"closeFile", {EIO, ENOSPC}},
};

// The calls whose failure costs only time: the run goes on and writes the
// whole report, as the sync after them decides whether it got to the disk.
const std::set<std::string> onlyCostTime = {"startWriteback"};

TEST(FailingCalls, EveryCallHasItsErrors)
{
    for (const std::string& entry : testing::failingEntries())
        EXPECT_TRUE(errorsOf.contains(entry)) << entry;
}

enum class Commit {
    NewName,        // no file of the report's name
    Replacing,      // an earlier report of that name
    NewNamedTemp,   // a new name, where unnamed files are refused
    ReplacingNamed, // an earlier report, where unnamed files are refused
    StandardOutput, // the report goes to an open file
};

struct CommitCase {
    const char* name;
    Commit commit;
    bool longLayout;
};

bool replaces(Commit commit)
{
    return commit == Commit::Replacing || commit == Commit::ReplacingNamed;
}

bool namedTemp(Commit commit)
{
    return commit == Commit::NewNamedTemp || commit == Commit::ReplacingNamed;
}

// Sends the report to `stream` when it has one; a refusal is noted as
// varnolo-report shows it.
class StreamDesktop : public FakeDesktop {
public:
    const os::File* stream = nullptr;
    void askReportFile(ReportFile& report) override
    {
        if (!stream)
            return FakeDesktop::askReportFile(report);
        calls.push_back("report file");
        if (auto problem = report.openStream(*stream, "standard output"))
            reportProblem = "Cannot write the report to standard output: " + *problem + ".";
    }
};

// How a run ended, as varnolo-report ends it: a status and its messages.
struct Outcome {
    std::optional<int> status;
    std::vector<std::string> messages;
};

const std::string earlierReport = "earlier report\r\n";

// What a run killed outright before it wrote leaves, which every run's
// sweep meets: it goes with a run that can remove it, and may stay.
const std::string deadRunsFile = ".varnolo-123456.part";

constexpr std::size_t levelCount = 2 * ReportRun::scoresPerRead + 1;

class EveryCallFailed : public ::testing::TestWithParam<CommitCase> {
protected:
    void SetUp() override
    {
        // Levels enough for the run to read either file, and to write the
        // long report, more than once.
        std::vector<testing::Level> levels;
        std::vector<testing::Score> scores;
        for (std::size_t n = 0; n < levelCount; ++n) {
            levels.push_back({.title = "Level " + std::to_string(n), .author = "An author"});
            scores.push_back(
                {static_cast<std::uint16_t>(n % 500), static_cast<std::uint16_t>(n % 70), "ABC"});
        }
        dir.write("LEVELS.LVL", testing::levelFile(levels));
        dir.write("LEVELS.GHS", testing::scoreFile(scores));
        level = dir.read("LEVELS.LVL");
        score = dir.read("LEVELS.GHS");
    }

    // One run, with the calls of `calls` failing as it was told; the
    // folder as the case starts.
    Outcome run(FailingCalls& calls)
    {
        const Commit commit = GetParam().commit;
        std::error_code ignored;
        fs::remove(dir / "report.txt", ignored);
        dir.write(deadRunsFile, "");
        if (replaces(commit))
            dir.write("report.txt", earlierReport);
        fs::remove(out / "stdout", ignored);
        os::File stream;
        StreamDesktop desktop;
        // The stream is the test's own: its calls do not count.
        if (commit == Commit::StandardOutput) {
            os::Folder folder;
            EXPECT_TRUE(os::systemCalls().openFolder(nullptr, out.path(), folder));
            stream = os::systemCalls().createNewIn(folder, "stdout", os::NewRights::Usual);
            EXPECT_TRUE(stream);
            desktop.stream = &stream;
        }
        desktop.filter = [](Module1& module) {
            FilterDialogValues values = initialFilterValues();
            values.optLong = GetParam().longLayout;
            module.commit(values);
            return FilterAnswer::Continue;
        };
        if (namedTemp(commit))
            calls.failEvery("createUnnamedIn", EOPNOTSUPP);
        const auto problem = testing::runReport(dir.path(), desktop, "LEVELS.LVL");
        if (stream)
            os::systemCalls().closeFile(stream.release());
        Outcome outcome;
        if (problem || desktop.reportProblem) {
            outcome.status = 1;
            outcome.messages.push_back(problem ? *problem : *desktop.reportProblem);
        } else {
            outcome.status = desktop.endStatus;
        }
        outcome.messages.insert(outcome.messages.end(), desktop.errors.begin(), desktop.errors.end());
        return outcome;
    }

    // The names in the folder but the dead run's file.
    std::vector<std::string> namesLeft() const
    {
        std::vector<std::string> names = dir.names();
        std::erase(names, deadRunsFile);
        return names;
    }

    // The report the run wrote, if any.
    std::optional<std::string> report() const
    {
        const fs::path written =
            GetParam().commit == Commit::StandardOutput ? out / "stdout" : dir / "report.txt";
        if (!fs::exists(written))
            return std::nullopt;
        return testing::readFile(written);
    }

    TempDir dir;
    TempDir out; // where standard output goes
    std::string level;
    std::string score;
};

TEST_P(EveryCallFailed, LosesNothing)
{
    std::vector<std::string> made;
    std::string expected;
    {
        FailingCalls counted;
        const Outcome outcome = run(counted);
        ASSERT_EQ(outcome.status, 0);
        ASSERT_TRUE(outcome.messages.empty()) << outcome.messages[0];
        made = counted.made();
        expected = report().value_or("");
        EXPECT_EQ(fs::exists(dir / deadRunsFile), GetParam().commit == Commit::StandardOutput)
            << "the dead run's file is not swept";
        const std::string count = std::to_string(levelCount);
        ASSERT_TRUE(expected.ends_with("Number of levels: " + count + " of " + count +
                                       ".  Printing Date & Time: 1/2/2004 3:04:05 PM.\r\n"))
            << expected.substr(expected.size() - std::min<std::size_t>(expected.size(), 200));
    }
    const bool toFile = GetParam().commit != Commit::StandardOutput;
    std::vector<std::string> kept{"LEVELS.GHS", "LEVELS.LVL"};
    if (toFile)
        kept.push_back("report.txt");

    for (std::size_t n = 1; n <= made.size(); ++n) {
        for (const int error : errorsOf.at(made[n - 1])) {
            std::ostringstream trace;
            trace << "call " << n << ", " << made[n - 1] << ", failing with " << std::strerror(error);
            SCOPED_TRACE(trace.str());
            Outcome outcome;
            {
                FailingCalls calls;
                calls.failCall(n, error);
                outcome = run(calls);
            }
            EXPECT_EQ(dir.read("LEVELS.LVL"), level);
            EXPECT_EQ(dir.read("LEVELS.GHS"), score);
            const std::optional<std::string> written = report();
            if (onlyCostTime.contains(made[n - 1])) {
                EXPECT_EQ(outcome.status, 0) << "the report was lost to a call that only saves time";
            }
            if (outcome.status == 0) {
                EXPECT_TRUE(outcome.messages.empty()) << outcome.messages[0];
                EXPECT_TRUE(written == expected) << "the report is not the whole, right one";
                EXPECT_EQ(namesLeft(), kept);
            } else {
                EXPECT_EQ(outcome.status, 1);
                ASSERT_EQ(outcome.messages.size(), 1u);
                EXPECT_TRUE(outcome.messages[0].starts_with("Cannot ")) << outcome.messages[0];
                EXPECT_EQ(outcome.messages[0].find('\n'), std::string::npos) << outcome.messages[0];
                if (toFile) {
                    EXPECT_EQ(written,
                              replaces(GetParam().commit) ? std::optional(earlierReport) : std::nullopt);
                    const std::vector<std::string> left{"LEVELS.GHS", "LEVELS.LVL"};
                    EXPECT_EQ(namesLeft(), replaces(GetParam().commit) ? kept : left);
                } else {
                    EXPECT_EQ(namesLeft(), kept);
                }
            }
        }
    }
}

// The order of the calls that put the report in place: the disk starts on
// its bytes as they are written, they are synced after the last is
// written and before any name shows them, and its folder is synced once the
// report has its name, so that a power cut leaves the earlier report or the
// whole new one. Standard output is not synced.
TEST_P(EveryCallFailed, ReportReachesTheDiskBeforeItsName)
{
    std::vector<std::string> made;
    {
        FailingCalls counted;
        ASSERT_EQ(run(counted).status, 0);
        made = counted.made();
    }
    const auto first = [&](const std::vector<std::string>& entries, std::size_t from) {
        for (std::size_t i = from; i < made.size(); ++i)
            if (std::find(entries.begin(), entries.end(), made[i]) != entries.end())
                return i;
        return made.size();
    };
    const auto last = [&](const std::vector<std::string>& entries) {
        std::size_t found = made.size();
        for (std::size_t i = 0; i < made.size(); ++i)
            if (std::find(entries.begin(), entries.end(), made[i]) != entries.end())
                found = i;
        return found;
    };
    std::ostringstream calls;
    for (const std::string& entry : made)
        calls << entry << ' ';
    SCOPED_TRACE(calls.str());
    if (GetParam().commit == Commit::StandardOutput) {
        EXPECT_EQ(first({"sync", "syncFolder", "startWriteback"}, 0), made.size());
        return;
    }
    const std::size_t lastWrite = last({"writeSome"});
    const std::size_t synced = first({"sync"}, lastWrite);
    EXPECT_LT(first({"startWriteback"}, first({"writeSome"}, 0)), synced)
        << "the disk was not started on the report's bytes before the sync";
    const std::size_t named = first({"nameUnnamedIn", "renameIn"}, lastWrite);
    const std::size_t lastNamed = last({"nameUnnamedIn", "renameIn"});
    ASSERT_LT(lastWrite, made.size());
    ASSERT_LT(named, made.size());
    EXPECT_LT(synced, named) << "no sync between the last write and the first name";
    EXPECT_LT(first({"syncFolder"}, lastNamed), made.size()) << "no sync of the folder after the name";
}

INSTANTIATE_TEST_SUITE_P(Commits, EveryCallFailed,
                         ::testing::Values(CommitCase{"NewName", Commit::NewName, true},
                                           CommitCase{"NewNameShort", Commit::NewName, false},
                                           CommitCase{"Replacing", Commit::Replacing, true},
                                           CommitCase{"ReplacingShort", Commit::Replacing, false},
                                           CommitCase{"NewNamedTemp", Commit::NewNamedTemp, true},
                                           CommitCase{"ReplacingNamedTemp", Commit::ReplacingNamed, true},
                                           CommitCase{"ReplacingNamedTempShort", Commit::ReplacingNamed,
                                                      false},
                                           CommitCase{"StandardOutput", Commit::StandardOutput, true},
                                           CommitCase{"StandardOutputShort", Commit::StandardOutput, false}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace varnolo
