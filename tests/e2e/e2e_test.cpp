// The whole program on a real X server: starts the built varnolo, drives it
// with real input events through xdotool, and checks the report it writes.
// Runs under xvfb-run, which provides the display.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "close_box.h"
#include "program.h"
#include "screen.h"
#include "support/game_records.h"
#include "support/temp_folder.h"
#include "support/wait_until.h"

namespace varnolo {
namespace {

using testing::Level;
using testing::Score;
using testing::TempDir;

using testing::isVisible;
using testing::keys;
using testing::type;
using testing::waitForWindow;

void closeByCloseBox(const QString& windowId)
{
    EXPECT_TRUE(testing::pressCloseBox(windowId.toULong()));
}

// Where a control's centre lies in its window, from its place in twips.
struct Place {
    int left, top, width, height;
};

void click(const QString& windowId, Place twips)
{
    testing::click(windowId, (twips.left + twips.width / 2) / 15, (twips.top + twips.height / 2) / 15);
}

const Place txtFilName{120, 840, 2500, 285};
const Place cmdNext{5500, 1200, 1200, 400};
const Place cmdCancel{5520, 1900, 1200, 400};
const Place cmdIntro{5500, 2600, 1215, 400};
const Place cmdOK2{2040, 2520, 1215, 495};
const Place cmdCancel1{6480, 7080, 1095, 495};
const Place chkAuthor{360 + 600, 840 + 480, 1815, 375};
const Place chkSG{360 + 600, 2760 + 1440, 1000, 255};
const Place txtAuthor{360 + 2520, 840 + 480, 5055, 285};
const Place optShort{360 + 600, 6720 + 720, 3015, 255};
const Place cmdOK1{4800, 7080, 1095, 495};
const Place cmdSuggest{1500, 1400, 1215, 495};
const Place cmdSave{4200, 1400, 1215, 495};
const Place txtFilName2{120, 840, 6640, 285};

class EndToEnd : public ::testing::Test {
protected:
    // The game files lie in game/ below the folder the program starts in.
    void SetUp() override
    {
        std::filesystem::create_directory(dir / "game");
        dir.write("game/LEVELS.LVL", testing::levelFile({{"Boot Camp", "Jim Kindley", 2},
                                                         {"Mirror Maze", "Reed", 8},
                                                         {"Unrated", "Reed", 3},
                                                         {"Last One", "Jim Kindley", 16}}));
        dir.write("game/LEVELS.GHS",
                  testing::scoreFile({{103, 46, "Duck"}, {250, 41, "XYZ"}, {1, 1, "A"}, {12, 3, "ABC"}}));
        levelBytes = dir.read("game/LEVELS.LVL");
        scoreBytes = dir.read("game/LEVELS.GHS");
        testing::setProgram(program);
        program.setWorkingDirectory(QString::fromStdString(dir.path().string()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LC_TIME"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(environment);
        program.start();
        ASSERT_TRUE(program.waitForStarted());
    }

    // Whatever the road, the game files keep their bytes.
    void TearDown() override
    {
        testing::endProgram(program);
        EXPECT_EQ(dir.read("game/LEVELS.LVL"), levelBytes);
        EXPECT_EQ(dir.read("game/LEVELS.GHS"), scoreBytes);
    }

    // Only the game files are there: no report, no other file.
    void expectNothingWritten()
    {
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"game"}));
        EXPECT_EQ(testing::namesIn(dir / "game"), (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL"}));
    }

    // Opens game/ in the directory list and picks LEVELS.LVL in the file
    // list, all by keyboard: Tab to the directory list, Down to "game",
    // Enter; back to the file list, End to its last file.
    void pickLevelFile()
    {
        const QString load = waitForWindow(QStringLiteral("LOAD"));
        keys(load, {"Tab", "Tab", "Down", "Return", "shift+Tab", "End"});
        click(load, cmdNext);
    }

    void expectEnd()
    {
        ASSERT_TRUE(program.waitForFinished(20000));
        const std::string output = program.readAllStandardError().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(program.exitCode(), 0) << output;
    }

    // Checks the report up to its date and time, and the form of those.
    void expectReport(const std::string& name, const std::string& upToTheDate)
    {
        const std::string report = dir.read("game/" + name);
        ASSERT_EQ(report.substr(0, upToTheDate.size()), upToTheDate);
        const QString rest = QString::fromStdString(report.substr(upToTheDate.size()));
        static const QRegularExpression usDateTime(
            QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4} \\d{1,2}:\\d{2}:\\d{2} [AP]M\\.\r\n$"));
        EXPECT_TRUE(usDateTime.match(rest).hasMatch()) << rest.toStdString();
    }

    TempDir dir;
    QProcess program;
    std::string levelBytes;
    std::string scoreBytes;
};

TEST_F(EndToEnd, TheTypicalReport)
{
    pickLevelFile();
    click(waitForWindow(QStringLiteral("Filter")), cmdOK1);
    const QString save = waitForWindow(QStringLiteral("Output file"));
    click(save, cmdSuggest);
    click(save, cmdSave);
    expectEnd();
    expectReport("LEVELS_GHS.TXT",
                 "File names:  LEVELS.LVL  &  LEVELS.GHS\r\n"
                 "\r\n"
                 "    1 Boot Camp                    Jim Kindley                 E  103   46 Duck\r\n"
                 "    2 Mirror Maze                  Reed                        H  250   41 XYZ \r\n"
                 "    4 Last One                     Jim Kindley                 D   12    3 ABC \r\n"
                 "\r\n"
                 "Number of levels: 3 of 4.  Printing Date & Time: ");
}

TEST_F(EndToEnd, AShortReportOfOneAuthor)
{
    pickLevelFile();
    const QString filter = waitForWindow(QStringLiteral("Filter"));
    click(filter, chkAuthor);
    click(filter, txtAuthor);
    type(filter, QStringLiteral("Jim Kindley"));
    click(filter, chkSG);
    click(filter, optShort);
    click(filter, cmdOK1);
    const QString save = waitForWindow(QStringLiteral("Output file"));
    type(save, QStringLiteral("jim.txt"));
    click(save, cmdSave);
    expectEnd();
    expectReport("jim.txt", "File names:  LEVELS.LVL  &  LEVELS.GHS\r\n"
                            "\r\n"
                            "     1,     4.\r\n"
                            "\r\n"
                            "Number of levels: 2 of 4.  Printing Date & Time: ");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"game"}));
}

TEST_F(EndToEnd, CancelInTheMainWindow)
{
    click(waitForWindow(QStringLiteral("LOAD")), cmdCancel);
    expectEnd();
    expectNothingWritten();
}

TEST_F(EndToEnd, CancelInTheFilter)
{
    pickLevelFile();
    click(waitForWindow(QStringLiteral("Filter")), cmdCancel1);
    expectEnd();
    expectNothingWritten();
}

TEST_F(EndToEnd, TheOutputFilesCloseBoxWritesNoReport)
{
    pickLevelFile();
    click(waitForWindow(QStringLiteral("Filter")), cmdOK1);
    const QString save = waitForWindow(QStringLiteral("Output file"));
    type(save, QStringLiteral("never.txt"));
    closeByCloseBox(save);
    expectEnd();
    expectNothingWritten();
}

TEST_F(EndToEnd, ARefusedReportNameThenAGoodOne)
{
    pickLevelFile();
    click(waitForWindow(QStringLiteral("Filter")), cmdOK1);
    const QString save = waitForWindow(QStringLiteral("Output file"));
    click(save, txtFilName2);
    type(save, QStringLiteral("LEVELS.LVL"));
    click(save, cmdSave);
    keys(waitForWindow(QStringLiteral("Varnolo")), {"Return"});
    testing::waitUntilGone(QStringLiteral("Varnolo"));
    EXPECT_TRUE(isVisible(QStringLiteral("Output file")));
    click(save, txtFilName2);
    keys(save, {"ctrl+a"});
    type(save, QStringLiteral("good.txt"));
    click(save, cmdSave);
    expectEnd();
    expectReport("good.txt",
                 "File names:  LEVELS.LVL  &  LEVELS.GHS\r\n"
                 "\r\n"
                 "    1 Boot Camp                    Jim Kindley                 E  103   46 Duck\r\n"
                 "    2 Mirror Maze                  Reed                        H  250   41 XYZ \r\n"
                 "    4 Last One                     Jim Kindley                 D   12    3 ABC \r\n"
                 "\r\n"
                 "Number of levels: 3 of 4.  Printing Date & Time: ");
    EXPECT_EQ(testing::namesIn(dir / "game"),
              (std::vector<std::string>{"LEVELS.GHS", "LEVELS.LVL", "good.txt"}));
}

// Docks and window lists match the window with its desktop entry by the
// entry's StartupWMClass under X (and by the entry's name under Wayland).
TEST_F(EndToEnd, TheWindowsClassIsTheOneItsDesktopEntryNames)
{
    const QString load = waitForWindow(QStringLiteral("LOAD"));
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-id", load, "WM_CLASS"});
    ASSERT_TRUE(xprop.waitForFinished(20000));
    const QString windowClass = QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
    QFile entry(QStringLiteral(VARNOLO_DESKTOP_ENTRY));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    QString named;
    for (const QString& line : QString::fromUtf8(entry.readAll()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("StartupWMClass=")))
            named = line.section(u'=', 1);
    }
    ASSERT_FALSE(named.isEmpty());
    EXPECT_EQ(windowClass, QStringLiteral("WM_CLASS(STRING) = \"%1\", \"%1\"").arg(named));
    click(load, cmdCancel);
    expectEnd();
}

// The threads Qt starts with the application (the X event reader) hold back
// the signals that end the program, so that the main thread, which knows
// whether a file it creates is named yet, takes them; a thread started
// later hands them on to it. From /proc, which lists each thread's blocked
// signals.
TEST_F(EndToEnd, TheMainThreadTakesTheInterrupts)
{
    const QString load = waitForWindow(QStringLiteral("LOAD")); // Qt and its threads are up
    std::uint64_t interrupts = 0;
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF})
        interrupts |= std::uint64_t{1} << (signal - 1);
    const std::string process = std::to_string(program.processId());
    const auto blocked = [](const std::filesystem::path& task) {
        std::ifstream status(task / "status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("SigBlk:"))
                return std::stoull(line.substr(7), nullptr, 16);
        return 0ull;
    };
    int holding = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + process + "/task")) {
        if (task.path().filename() != process)
            holding += (blocked(task.path()) & interrupts) == interrupts;
    }
    EXPECT_GT(holding, 0) << "no thread of Qt's holds them back";
    // While it starts a thread the main thread holds every signal back for
    // a moment, as the C library does.
    const std::filesystem::path mainThread = "/proc/" + process + "/task/" + process;
    EXPECT_TRUE(testing::waitUntil([&] { return (blocked(mainThread) & interrupts) == 0; }))
        << "the main thread holds them back";
    click(load, cmdCancel);
    expectEnd();
    expectNothingWritten();
}

// Each window that takes the place of another comes to the front with the
// keyboard, while another program's window is open, which the desktop makes
// the active one as the window before it hides. That program, a Windows one
// (VARNOLO_E2E_ANOTHER_PROGRAM), writes which window is in front.
TEST_F(EndToEnd, EachWindowShownComesToTheFront)
{
    QStringList another = QProcess::splitCommand(qEnvironmentVariable("VARNOLO_E2E_ANOTHER_PROGRAM"));
    if (another.isEmpty())
        GTEST_SKIP() << "no other program that tells the window in front (Windows only)";
    std::filesystem::create_directory(dir / "another");
    QProcess other;
    other.setProgram(another.takeFirst());
    other.setArguments(another);
    other.setWorkingDirectory(QString::fromStdString((dir / "another").string()));
    other.start();
    ASSERT_TRUE(other.waitForStarted());
    struct Ending {
        QProcess& process;
        ~Ending() { testing::endProgram(process); }
    } ending{other};
    const auto inFront = [&](const std::string& caption) {
        const bool shown = testing::waitUntil([&] { return dir.read("another/foreground.txt") == caption; });
        return shown ? caption : "not " + caption + " but " + dir.read("another/foreground.txt");
    };

    waitForWindow(QStringLiteral("Another program"));
    ASSERT_EQ(inFront("Another program"), "Another program");
    click(waitForWindow(QStringLiteral("LOAD")), cmdIntro);
    EXPECT_EQ(inFront("Introduction"), "Introduction");
    click(waitForWindow(QStringLiteral("Introduction")), cmdOK2);
    EXPECT_EQ(inFront("LOAD"), "LOAD");
    // The focus is on Intro now: the level file is typed.
    const QString load = waitForWindow(QStringLiteral("LOAD"));
    click(load, txtFilName);
    keys(load, {"ctrl+a"});
    type(load, QStringLiteral("game/LEVELS.LVL"));
    click(load, cmdNext);
    EXPECT_EQ(inFront("Filter"), "Filter");
    click(waitForWindow(QStringLiteral("Filter")), cmdOK1);
    EXPECT_EQ(inFront("Output file"), "Output file");
    const QString save = waitForWindow(QStringLiteral("Output file"));
    click(save, cmdSuggest);
    click(save, cmdSave);
    expectEnd();
}

TEST_F(EndToEnd, IntroAndBack)
{
    click(waitForWindow(QStringLiteral("LOAD")), cmdIntro);
    const QString intro = waitForWindow(QStringLiteral("Introduction"));
    EXPECT_FALSE(isVisible(QStringLiteral("LOAD")));
    click(intro, cmdOK2);
    const QString load = waitForWindow(QStringLiteral("LOAD"));
    EXPECT_FALSE(isVisible(QStringLiteral("Introduction")));
    click(load, cmdCancel);
    expectEnd();
    expectNothingWritten();
}

} // namespace
} // namespace varnolo
