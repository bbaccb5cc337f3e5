// What the tests of a report run under trouble share: a run over three
// known levels in a temporary folder, which checks that the game files keep
// their bytes; how a run ended; a big level file; and, on POSIX, a body run
// in a child process. With GoogleTest, the engine's run and the way a row of
// a table prints.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <gtest/gtest.h>

#include "engine/os/file.h"
#include "engine/report/report_file.h"
#include "support/fake_desktop.h"
#include "support/row_name.h"
#include "support/temp_folder.h"

namespace varnolo {

// The names the tests use.
namespace fs = std::filesystem;
using testing::FakeDesktop;
using testing::PrintTo;
using testing::TempDir;

// A way of making the report as a failing case prints it and as the cases'
// names end.
void PrintTo(TempFiles temps, std::ostream* out);

// How a run ended: "status N", then each message on a line.
std::string outcomeOf(const testing::FakeDesktop& desktop, const std::optional<std::string>& problem);

// The report a run of RunFixture writes, up to its date.
bool isTheFullReport(const std::string& text);

// Ten million blank levels: 5.8 GB that take no room.
void writeBigLevelFile(const testing::TempDir& dir);

#ifndef _WIN32
constexpr uid_t nobody = 65534;

// Runs `body` in a child process and returns what the body returned. With
// `asNobody`, the child runs as the user nobody when this process runs as
// root (rights do not stop root), in a current folder that nobody can
// reach wherever the tests were started, a member of nobody's group and of
// `otherGroups`.
std::string inChild(const std::function<std::string()>& body, bool asNobody = false,
                    const std::vector<gid_t>& otherGroups = {});

// A file without a name in `dir`, where its file system has them.
os::File unnamedFileIn(const testing::TempDir& dir);
#endif

// Three levels with known scores, and a run over them in the folder.
class RunFixture : public ::testing::Test {
protected:
    void SetUp() override;
    // The game files are the same bytes after every run, and so is an
    // earlier report that the case keeps.
    void TearDown() override;

    void writeEarlierReport();
    std::optional<std::string> run(const std::string& levelName = "LEVELS.LVL");
    std::string outcome(const std::optional<std::string>& problem) const;
#ifndef _WIN32
    // The run in a child process, after `setup` there.
    std::string runInChild(const std::function<void()>& setup);
#endif

    testing::TempDir dir;
    testing::FakeDesktop desktop;
    std::string level;
    std::string score;
    std::string earlier; // the earlier report.txt, when the case keeps one
};

} // namespace varnolo
