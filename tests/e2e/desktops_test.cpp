// The windows on the desktops users have: the default one, dark colour
// schemes, other styles and larger scales. Each window keeps its designed
// size (times the scale), every caption lies inside its control and the
// text of every text box and label keeps the contrast its design gives it.
// Drives the built program on the X server the end-to-end test runs on, and
// reads the screen through ImageMagick's import.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "program.h"
#include "screen.h"
#include "support/wait_until.h"

namespace varnolo {
namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
    auto operator<=>(const Rgb&) const = default;
};

// Relative luminance and contrast ratio as WCAG defines them.
double luminance(const Rgb& c)
{
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(const Rgb& a, const Rgb& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The design's colours, and the light face it was drawn on.
const Rgb black{0, 0, 0}, white{255, 255, 255}, blue{0, 0, 255}, red{255, 0, 0}, darkBlue{0, 0, 128},
    grey{128, 128, 128}, lightGrey{192, 192, 192}, face{240, 240, 240};

struct Screen {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    Rgb at(int x, int y) const
    {
        const unsigned char* p = &rgb[3 * (std::size_t(y) * width + x)];
        return {p[0], p[1], p[2]};
    }
};

// The screen as import writes it in binary PPM.
Screen grabScreen()
{
    const QByteArray ppm =
        testing::run(QStringLiteral("import"), {"-window", "root", "-depth", "8", "ppm:-"});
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

enum class Kind { Button, Box, Label, TextBox };

// One control as the windows' tables give it: its place in twips within
// the window's client area (a frame's offset added), and its colours.
struct Control {
    const char* name;
    Kind kind;
    int left, top, width, height;
    Rgb text = black;
    Rgb background = face;
};

struct Window {
    QString caption;
    int width, height; // the client area in twips
    std::vector<Control> controls;
};

// clang-format off
const Window load{"LOAD", 6915, 6600, {
    {"lblHeader1", Kind::Label, 120, 120, 6135, 300, blue},
    {"lblFilName", Kind::Label, 120, 600, 915, 195},
    {"txtFilName", Kind::TextBox, 120, 840, 2500, 285, black, white},
    {"lblType", Kind::Label, 120, 5865, 1530, 195},
    {"lblDirsLabel", Kind::Label, 2800, 600, 990, 195},
    {"Label5", Kind::Label, 2805, 5865, 615, 195},
    {"cmdNext", Kind::Button, 5500, 1200, 1200, 400},
    {"cmdCancel", Kind::Button, 5520, 1900, 1200, 400},
    {"cmdIntro", Kind::Button, 5500, 2600, 1215, 400},
    {"lblAuthor", Kind::Label, 5700, 6150, 840, 195, grey, lightGrey},
}};
const Window intro{"Introduction", 5220, 3210, {
    {"Label1A", Kind::Label, 120, 120, 1860, 300},
    {"Label1B", Kind::Label, 2040, 120, 1935, 300, blue},
    {"Label2A", Kind::Label, 120, 480, 720, 300},
    {"Label2B", Kind::Label, 930, 480, 4080, 300, blue},
    {"Label3A", Kind::Label, 120, 840, 915, 300},
    {"Label3B", Kind::Label, 1075, 840, 3000, 300, blue},
    {"Label4", Kind::Label, 120, 1275, 2625, 300},
    {"Label5", Kind::Label, 480, 1635, 4125, 300, blue},
    {"Label6B", Kind::Label, 480, 1995, 3615, 300, blue},
    {"cmdOK2", Kind::Button, 2040, 2520, 1215, 495},
    {"Label8", Kind::Label, 4200, 2880, 840, 195, grey},
}};
// Frames: Frame1 at 360, 840; Frame2 at 360, 2760; Frame3 at 3600, 2880;
// Frame4 at 3600, 4560; Frame5 at 360, 6720.
const Window filter{"Filter", 8130, 8100, {
    {"Label1", Kind::Label, 360, 120, 7275, 240, blue},
    {"Label4", Kind::Label, 5520, 4320, 405, 195},
    {"cmdOK1", Kind::Button, 4800, 7080, 1095, 495},
    {"cmdCancel1", Kind::Button, 6480, 7080, 1095, 495},
    {"Label10", Kind::Label, 7080, 7800, 840, 195, grey},
    {"chkAuthor", Kind::Box, 360 + 600, 840 + 480, 1815, 375, black, lightGrey},
    {"Label2", Kind::Label, 360 + 1320, 840 + 840, 405, 195},
    {"chkInit", Kind::Box, 360 + 600, 840 + 1080, 1815, 375},
    {"Label3", Kind::Label, 360 + 1320, 840 + 1440, 405, 195},
    {"Label12", Kind::Label, 360 + 2520, 840 + 240, 2520, 195},
    {"Label13", Kind::Label, 360 + 2520, 840 + 840, 1785, 195},
    {"Label11", Kind::Label, 360 + 4560, 840 + 1080, 2760, 195},
    {"chkMG", Kind::Box, 360 + 600, 2760 + 360, 1000, 255},
    {"txtMG", Kind::TextBox, 360 + 1800, 2760 + 360, 645, 285, black, white},
    {"chkME", Kind::Box, 360 + 600, 2760 + 720, 1000, 255},
    {"chkML", Kind::Box, 360 + 600, 2760 + 1080, 1000, 255},
    {"chkSG", Kind::Box, 360 + 600, 2760 + 1440, 1000, 255},
    {"txtSG", Kind::TextBox, 360 + 1800, 2760 + 1440, 650, 285, black, white},
    {"chkSE", Kind::Box, 360 + 600, 2760 + 1800, 1000, 255},
    {"chkSL", Kind::Box, 360 + 600, 2760 + 2160, 1000, 255},
    {"chkMSG", Kind::Box, 360 + 600, 2760 + 2520, 1000, 255},
    {"chkMSE", Kind::Box, 360 + 600, 2760 + 2880, 1000, 255},
    {"chkMSL", Kind::Box, 360 + 600, 2760 + 3240, 1000, 225},
    {"optAND", Kind::Box, 3600 + 480, 2880 + 240, 1095, 375, darkBlue},
    {"optOR", Kind::Box, 3600 + 480, 2880 + 600, 1095, 375, darkBlue},
    {"chkNoRat", Kind::Box, 3600 + 480, 4560 + 360, 870, 368},
    {"Label5", Kind::Label, 3600 + 1440, 4560 + 360, 240, 195, darkBlue},
    {"chkKids", Kind::Box, 3600 + 480, 4560 + 840, 870, 255},
    {"Label6", Kind::Label, 3600 + 1440, 4560 + 840, 240, 195, darkBlue},
    {"chkEasy", Kind::Box, 3600 + 480, 4560 + 1320, 870, 255},
    {"Label7", Kind::Label, 3600 + 1440, 4560 + 1320, 240, 195, darkBlue},
    {"chkMed", Kind::Box, 3600 + 2480, 4560 + 360, 870, 255},
    {"Label8", Kind::Label, 3600 + 3400, 4560 + 360, 240, 195, darkBlue},
    {"chkHard", Kind::Box, 3600 + 2480, 4560 + 840, 870, 255},
    {"Label9", Kind::Label, 3600 + 3400, 4560 + 840, 240, 195, darkBlue},
    {"chkDead", Kind::Box, 3600 + 2480, 4560 + 1320, 870, 255},
    {"optLong", Kind::Box, 360 + 600, 6720 + 360, 3015, 255, red},
    {"optShort", Kind::Box, 360 + 600, 6720 + 720, 3015, 255, red},
}};
const Window save{"Output file", 6885, 2100, {
    {"lblHeader2", Kind::Label, 120, 120, 4980, 300, blue},
    {"lblFilName2", Kind::Label, 120, 600, 2145, 195},
    {"txtFilName2", Kind::TextBox, 120, 840, 6640, 285, black, white},
    {"cmdSuggest", Kind::Button, 1500, 1400, 1215, 495},
    {"cmdSave", Kind::Button, 4200, 1400, 1215, 495},
    {"lblAuthor2", Kind::Label, 5875, 1725, 840, 195, grey},
}};
// clang-format on

// A desktop: what the program's environment and command line set.
struct Desktop {
    const char* name;
    double scale;
    std::map<QString, QString> environment;
    QStringList arguments;
    const char* plugin = nullptr; // a Qt plugin the desktop needs
};

void PrintTo(const Desktop& desktop, std::ostream* out)
{
    *out << desktop.name;
}

// Whether Qt has the plugin, named by its folder and a part of its name.
bool hasPlugin(const char* plugin)
{
    const QString folder = QString::fromLatin1(plugin).section(u'/', 0, 0);
    const QString name = QString::fromLatin1(plugin).section(u'/', 1);
    const QDir plugins(QLibraryInfo::path(QLibraryInfo::PluginsPath) + u'/' + folder);
    return !plugins.entryList({u'*' + name + u'*'}, QDir::Files).isEmpty();
}

class OnDesktop : public ::testing::TestWithParam<Desktop> {
protected:
    void SetUp() override
    {
        if (GetParam().plugin && !hasPlugin(GetParam().plugin))
            GTEST_SKIP() << "Qt's plugin " << GetParam().plugin << " is not installed";
        ASSERT_TRUE(folder.isValid());
        QFile level(folder.filePath(QStringLiteral("LEVELS.LVL")));
        ASSERT_TRUE(level.open(QIODevice::WriteOnly));
        level.write(QByteArray(2 * 576, '\0'));
        level.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(GetParam().scale));
        for (const auto& [name, value] : GetParam().environment)
            environment.insert(name, value);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(folder.path());
        testing::setProgram(program);
        program.setArguments(program.arguments() + GetParam().arguments);
        program.start();
        ASSERT_TRUE(program.waitForStarted());
    }

    void TearDown() override { testing::endProgram(program); }

    int pixels(int twips) const { return int(std::lround((twips + 7) / 15 * GetParam().scale)); }

    // The window's id once it is up at its designed size.
    QString show(const Window& window)
    {
        const QString id = testing::waitForWindow(window.caption);
        std::vector<std::string> found;
        if (!testing::waitUntil([&] { return (found = sizeProblems(window, id)).empty(); }))
            fail(window, found);
        return id;
    }

    // What is wrong with the window's size, and where its client area lies
    // on the screen, where the program placed it.
    std::vector<std::string> sizeProblems(const Window& window, const QString& id)
    {
        const QString geometry = testing::xdotool({"getwindowgeometry", "--shell", id});
        origin = QPoint(value(geometry, "X"), value(geometry, "Y"));
        std::vector<std::string> found;
        const auto expectNear = [&](const char* name, int designed) {
            const int got = value(geometry, name);
            if (std::abs(got - pixels(designed)) > 1)
                found.push_back(std::string(name) + " " + std::to_string(got) + ", not " +
                                std::to_string(pixels(designed)));
        };
        expectNear("WIDTH", window.width);
        expectNear("HEIGHT", window.height);
        return found;
    }

    static void fail(const Window& window, const std::vector<std::string>& found)
    {
        for (const std::string& problem : found)
            ADD_FAILURE() << window.caption.toStdString() << ": " << problem;
    }

    static int value(const QString& geometry, const char* name)
    {
        for (const QString& line : geometry.split(u'\n')) {
            if (line.startsWith(QString::fromLatin1(name) + u'='))
                return line.section(u'=', 1).toInt();
        }
        return -1;
    }

    void click(const QString& id, int left, int top, int width, int height)
    {
        testing::click(id, pixels(left + width / 2), pixels(top + height / 2));
    }

    QRect onScreen(const Control& control) const
    {
        return QRect(origin.x() + pixels(control.left), origin.y() + pixels(control.top),
                     pixels(control.left + control.width) - pixels(control.left),
                     pixels(control.top + control.height) - pixels(control.top));
    }

    // Looks at the screen until the window shows every check holding (it has
    // drawn itself, or redrawn what a click changed), and fails with what
    // was still wrong after 20 seconds.
    void expectReadable(const Window& window, const QString& id)
    {
        std::vector<std::string> found;
        if (!testing::waitUntil([&] { return (found = problems(window, id)).empty(); }))
            fail(window, found);
    }

    // What one look at the window finds wrong, one line each.
    std::vector<std::string> problems(const Window& window, const QString& id)
    {
        std::vector<std::string> found = sizeProblems(window, id);
        const Screen screen = grabScreen();
        for (const Control& control : window.controls) {
            const QRect place = onScreen(control);
            const auto note = [&](const std::string& problem) {
                found.push_back(control.name + (": " + problem));
            };
            if (place.bottom() >= screen.height) {
                // A window taller than the screen keeps its top and its
                // buttons there, not all of its labels and boxes.
                if (control.kind == Kind::Button)
                    note("off the screen");
                continue;
            }
            const Rgb background = mostCommon(screen, place);
            if (control.kind == Kind::Label || control.kind == Kind::TextBox)
                checkContrast(screen, place, background, control, note);
            if (control.kind != Kind::Label)
                checkCaptionInside(screen, place, background, control.kind, note);
        }
        return found;
    }

    using Note = std::function<void(const std::string&)>;

    static Rgb mostCommon(const Screen& screen, const QRect& place)
    {
        std::map<Rgb, int> counts;
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x)
                ++counts[screen.at(x, y)];
        }
        return std::max_element(counts.begin(), counts.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    }

    // The text's strongest pixel against the background comes near the
    // contrast of the design's text colour on the design's background: the
    // thin strokes of small glyphs are smoothed, so no pixel of a "0" is
    // quite black. A dark face or a text colour taken from it falls far
    // short (white on white is 1, the blue on a dark window about 1.9).
    static void checkContrast(const Screen& screen, const QRect& place, const Rgb& background,
                              const Control& control, const Note& note)
    {
        double strongest = 1;
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x)
                strongest = std::max(strongest, contrast(screen.at(x, y), background));
        }
        const double wanted = 0.6 * contrast(control.text, control.background);
        if (strongest < wanted)
            note("contrast " + std::to_string(strongest) + ", under " + std::to_string(wanted) +
                 ", on the background " + std::to_string(background.r) + "," + std::to_string(background.g) +
                 "," + std::to_string(background.b));
    }

    // A caption's ink: what stands out from the control's background.
    static bool ink(const Screen& screen, int x, int y, const Rgb& background)
    {
        return contrast(screen.at(x, y), background) > 2.5;
    }

    // The caption lies inside the control: within a button it keeps clear of
    // the button's frame; a box's caption (beside the box drawn at the
    // left) reaches neither the right edge nor the top or bottom one, where
    // it would be cut; in a text box the text keeps clear of the frame.
    void checkCaptionInside(const Screen& screen, const QRect& place, const Rgb& background, Kind kind,
                            const Note& note) const
    {
        const int frame = kind == Kind::Box ? 0 : int(std::ceil(2 * GetParam().scale));
        const QRect inner = place.adjusted(frame, frame, -frame, -frame);
        QRect inked;
        for (int y = inner.top(); y <= inner.bottom(); ++y) {
            for (int x = inner.left(); x <= inner.right(); ++x) {
                if (ink(screen, x, y, background))
                    inked |= QRect(x, y, 1, 1);
            }
        }
        if (inked.isEmpty()) {
            note("no caption");
            return;
        }
        if (kind != Kind::Box && inked.left() <= inner.left())
            note("the caption reaches the left edge");
        if (inked.right() >= inner.right())
            note("the caption reaches the right edge");
        if (inked.top() <= inner.top())
            note("the caption reaches the top edge");
        if (inked.bottom() >= inner.bottom())
            note("the caption reaches the bottom edge");
    }

    QTemporaryDir folder;
    QProcess program;
    QPoint origin;
};

TEST_P(OnDesktop, EveryWindowKeepsItsSizeItsCaptionsAndItsContrast)
{
    QString id = show(load);
    expectReadable(load, id);

    click(id, 5500, 2600, 1215, 400); // Intro
    id = show(intro);
    expectReadable(intro, id);
    testing::keys(id, {"Return"}); // OK has the focus

    id = show(load);
    click(id, 120, 840, 2500, 285); // the file name box
    testing::keys(id, {"ctrl+a"});
    testing::type(id, QStringLiteral("LEVELS.LVL"));
    click(id, 5500, 1200, 1200, 400); // Next

    id = show(filter);
    // Placed so that its top-left corner, and OK, are on the screen.
    EXPECT_GE(origin.x(), 0);
    EXPECT_GE(origin.y(), 0);
    expectReadable(filter, id);
    click(id, 4800, 7080, 1095, 495); // OK

    id = show(save);
    click(id, 1500, 1400, 1215, 495); // the suggestion fills the box
    expectReadable(save, id);
}

const Desktop desktops[] = {
    {"default", 1, {}, {}},
    // GNOME's dark theme, whose colours Qt's GTK theme hands on.
    {"dark palette", 1, {{"QT_QPA_PLATFORMTHEME", "gtk3"}, {"GTK_THEME", "Adwaita:dark"}}, {}, "platformthemes/gtk3"},
    {"Adwaita-Dark", 1, {{"QT_STYLE_OVERRIDE", "Adwaita-Dark"}}, {}, "styles/adwaita"},
    {"Fusion named by the user", 1, {}, {"-style", "Fusion"}},
    {"Adwaita", 1, {{"QT_STYLE_OVERRIDE", "Adwaita"}}, {}, "styles/adwaita"},
    {"scale 1.25", 1.25, {}, {}},
    {"scale 1.5", 1.5, {}, {}},
    {"Adwaita at scale 1.5", 1.5, {{"QT_STYLE_OVERRIDE", "Adwaita"}}, {}, "styles/adwaita"},
    {"scale 2", 2, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Desktops, OnDesktop, ::testing::ValuesIn(desktops),
                         [](const ::testing::TestParamInfo<Desktop>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
} // namespace varnolo
