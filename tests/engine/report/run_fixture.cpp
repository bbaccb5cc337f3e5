#include "run_fixture.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "support/game_records.h"

namespace varnolo {

namespace fs = std::filesystem;

void PrintTo(TempFiles temps, std::ostream* out)
{
    *out << (temps == TempFiles::Named ? "Named" : "Unnamed");
}

std::string outcomeOf(const testing::FakeDesktop& desktop, const std::optional<std::string>& problem)
{
    std::string text = "status " + (desktop.endStatus ? std::to_string(*desktop.endStatus) : "none");
    for (const auto& message : {problem, desktop.reportProblem})
        if (message)
            text += "\n" + *message;
    for (const std::string& error : desktop.errors)
        text += "\n" + error;
    return text;
}

bool isTheFullReport(const std::string& text)
{
    return text.starts_with("File names:  LEVELS.LVL  &  LEVELS.GHS\r\n\r\n    1 One") &&
           text.ends_with("\r\nNumber of levels: 3 of 3.  Printing Date & Time: 1/2/2004 3:04:05 PM.\r\n");
}

void writeBigLevelFile(const testing::TempDir& dir)
{
    dir.write("LEVELS.LVL", "");
    fs::resize_file(dir / "LEVELS.LVL", std::uintmax_t{576} * 10'000'000);
}

#ifndef _WIN32
std::string inChild(const std::function<std::string()>& body, bool asNobody,
                    const std::vector<gid_t>& otherGroups)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (asNobody && (::chdir("/") != 0 ||
                         (::geteuid() == 0 && (::setgroups(otherGroups.size(), otherGroups.data()) != 0 ||
                                               ::setgid(nobody) != 0 || ::setuid(nobody) != 0))))
            ::_exit(2);
        const std::string result = body();
        const bool sent =
            ::write(channel[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        ::_exit(sent ? 0 : 3);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return result;
}

os::File unnamedFileIn(const testing::TempDir& dir)
{
    os::Folder folder;
    return folder.open(dir.path()) ? os::createUnnamedIn(folder) : os::File();
}
#endif

void RunFixture::SetUp()
{
    dir.write("LEVELS.LVL", testing::levelFile({{"One", "a", 2}, {"Two", "a", 2}, {"Three", "a", 2}}));
    dir.write("LEVELS.GHS", testing::scoreFile({{1, 1, "AAA"}, {2, 2, "BBB"}, {3, 3, "CCC"}}));
    level = dir.read("LEVELS.LVL");
    score = dir.read("LEVELS.GHS");
}

void RunFixture::TearDown()
{
    if (!level.empty() && fs::exists(dir / "LEVELS.LVL")) {
        EXPECT_EQ(dir.read("LEVELS.LVL"), level);
    }
    if (!score.empty() && fs::exists(dir / "LEVELS.GHS")) {
        EXPECT_EQ(dir.read("LEVELS.GHS"), score);
    }
    if (!earlier.empty()) {
        EXPECT_EQ(dir.read("report.txt"), earlier);
    }
}

void RunFixture::writeEarlierReport()
{
    earlier = "earlier report";
    dir.write("report.txt", earlier);
}

std::optional<std::string> RunFixture::run(const std::string& levelName)
{
    return testing::runReport(dir.path(), desktop, levelName);
}

std::string RunFixture::outcome(const std::optional<std::string>& problem) const
{
    return outcomeOf(desktop, problem);
}

#ifndef _WIN32
std::string RunFixture::runInChild(const std::function<void()>& setup)
{
    return inChild([&] {
        setup();
        return outcome(run());
    });
}
#endif

} // namespace varnolo
