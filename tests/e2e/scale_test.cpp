// The windows at a 200% desktop scale: each keeps its proportions (twice
// its size in pixels) and no button's caption is cut. Drives the built
// program on the X server the end-to-end test runs on, and reads the
// screen through ImageMagick's import.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <string>
#include <vector>

#include "program.h"

namespace varnolo {
namespace {

constexpr int scale = 2;

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(20000)) << arguments.join(u' ').toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << " " << arguments.join(u' ').toStdString()
                                     << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QString xdotool(const QStringList& arguments)
{
    return QString::fromLocal8Bit(run(QStringLiteral("xdotool"), arguments)).trimmed();
}

// A place in twips within a window's client area, as the windows' tables
// give it; on the screen it is twice its pixels.
struct Twips {
    int left, top, width, height;

    int x(int fraction = 2) const { return (left + width / fraction) * scale / 15; }
    int y(int fraction = 2) const { return (top + height / fraction) * scale / 15; }
};

struct Screen {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // Whether the pixel is caption ink: the buttons' captions are black.
    bool ink(int x, int y) const
    {
        const unsigned char* p = &rgb[3 * (std::size_t(y) * width + x)];
        return std::max({p[0], p[1], p[2]}) < 110;
    }
};

// The screen as import writes it in binary PPM.
Screen grabScreen()
{
    const QByteArray ppm = run(QStringLiteral("import"), {"-window", "root", "-depth", "8", "ppm:-"});
    Screen screen;
    int maximum = 0;
    int used = 0;
    EXPECT_EQ(std::sscanf(ppm.constData(), "P6 %d %d %d%n", &screen.width, &screen.height, &maximum, &used),
              3);
    EXPECT_EQ(maximum, 255);
    const auto* pixels = reinterpret_cast<const unsigned char*>(ppm.constData()) + used + 1;
    screen.rgb.assign(pixels, pixels + 3 * std::size_t(screen.width) * screen.height);
    EXPECT_EQ(ppm.size(), used + 1 + qsizetype(screen.rgb.size()));
    return screen;
}

struct Button {
    const char* name;
    Twips place;
};

struct Window {
    QString caption;
    int width, height; // the client area in twips
    std::vector<Button> buttons;
};

const Window load{"LOAD",
                  6915,
                  6600,
                  {{"cmdNext", {5500, 1200, 1200, 400}},
                   {"cmdCancel", {5520, 1900, 1200, 400}},
                   {"cmdIntro", {5500, 2600, 1215, 400}}}};
const Window intro{"Introduction", 5220, 3210, {{"cmdOK2", {2040, 2520, 1215, 495}}}};
const Window filter{
    "Filter", 8130, 8100, {{"cmdOK1", {4800, 7080, 1095, 495}}, {"cmdCancel1", {6480, 7080, 1095, 495}}}};
const Window save{"Output file",
                  6885,
                  2100,
                  {{"cmdSuggest", {1500, 1400, 1215, 495}}, {"cmdSave", {4200, 1400, 1215, 495}}}};

class AtScaleTwo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QFile level(folder.filePath(QStringLiteral("LEVELS.LVL")));
        ASSERT_TRUE(level.open(QIODevice::WriteOnly));
        level.write(QByteArray(2 * 576, '\0'));
        level.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(folder.path());
        testing::setProgram(program);
        program.start();
        ASSERT_TRUE(program.waitForStarted());
    }

    void TearDown() override
    {
        program.kill();
        program.waitForFinished();
    }

    // The window's id once it is up, moved to the screen's top left corner so
    // that all of it is on the screen.
    QString show(const Window& window)
    {
        const QString id =
            xdotool({"search", "--sync", "--onlyvisible", "--name", "^" + window.caption + "$"})
                .section(u'\n', 0, 0);
        xdotool({"windowmove", "--sync", id, "0", "0"});
        QThread::msleep(300); // the window repaints what it uncovered
        return id;
    }

    void click(const QString& id, const Twips& place)
    {
        xdotool(
            {"mousemove", "--sync", "--window", id, QString::number(place.x()), QString::number(place.y())});
        xdotool({"click", "1"});
    }

    void expectUncut(const QString& id, const Window& window)
    {
        SCOPED_TRACE(window.caption.toStdString());
        const QString geometry = xdotool({"getwindowgeometry", "--shell", id});
        EXPECT_TRUE(geometry.contains(QStringLiteral("WIDTH=%1\n").arg(window.width * scale / 15)) &&
                    geometry.contains(QStringLiteral("HEIGHT=%1\n").arg(window.height * scale / 15)))
            << geometry.toStdString();
        const Screen screen = grabScreen();
        for (const Button& button : window.buttons) {
            SCOPED_TRACE(button.name);
            expectCaptionInside(screen, button.place);
        }
    }

    // The caption's ink lies inside the button, clear of its frame: a cut
    // caption would run into the frame.
    static void expectCaptionInside(const Screen& screen, const Twips& place)
    {
        const int frame = 2 * scale;
        const int left = place.left * scale / 15 + frame, top = place.top * scale / 15 + frame;
        const int right = (place.left + place.width) * scale / 15 - frame - 1;
        const int bottom = (place.top + place.height) * scale / 15 - frame - 1;
        ASSERT_LT(bottom, screen.height);
        int inkLeft = right, inkRight = left, inkTop = bottom, inkBottom = top;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                if (screen.ink(x, y)) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
            }
        }
        ASSERT_LE(inkLeft, inkRight) << "no caption";
        EXPECT_GT(inkLeft, left);
        EXPECT_LT(inkRight, right);
        EXPECT_GT(inkTop, top);
        EXPECT_LT(inkBottom, bottom);
    }

    QTemporaryDir folder;
    QProcess program;
};

TEST_F(AtScaleTwo, EveryWindowDoublesAndEveryButtonsCaptionFits)
{
    QString id = show(load);
    expectUncut(id, load);

    click(id, {5500, 2600, 1215, 400}); // Intro
    const QString introId = show(intro);
    expectUncut(introId, intro);
    xdotool({"windowfocus", "--sync", introId});
    xdotool({"key", "Return"}); // OK has the focus

    id = show(load);
    click(id, {120, 840, 2500, 285}); // the file name box
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "LEVELS.LVL"});
    click(id, {5500, 1200, 1200, 400}); // Next

    id = show(filter);
    expectUncut(id, filter);
    click(id, {4800, 7080, 1095, 495}); // OK

    id = show(save);
    expectUncut(id, save);
}

} // namespace
} // namespace varnolo
