/*
 * Shows a fixed text about the program's input and output, with an OK button. The main window
 * hides itself before running this one, and done() brings it back, whichever way the window is
 * closed.
 */
#include "windows/ghsintro.h"

#include <QLabel>
#include <QPushButton>

#include "windows/controls.h"

namespace varnolo {

namespace {

const Look heading{.points = 12, .bold = true, .underline = true};
const Look& statement = looks::blueHeading;

} // namespace

// The main window is kept as a reference and not passed as the Qt parent; it must outlive this
// window.
GHSIntro::GHSIntro(QWidget& mainWindow)
    : FormDialog(QStringLiteral("Introduction"), {2565, 1440, 5220, 3210})
    , mainWindow_(mainWindow)
{
    setObjectName(QStringLiteral("GHSIntro"));
    createControls();
}

void GHSIntro::createControls()
{
    const Control labels[] = {
        {"Label1A", QStringLiteral("Program Name:"), {120, 120, 1860, 300}, heading},
        {"Label1B", QStringLiteral("Varnolo.EXE."), {2040, 120, 1935, 300}, statement},
        {"Label2A", QStringLiteral("Input:"), {120, 480, 720, 300}, heading},
        {"Label2B", QStringLiteral("LaserTank's .LVL and .GHS Files."), {930, 480, 4080, 300}, statement},
        {"Label3A", QStringLiteral("Output:"), {120, 840, 915, 300}, heading},
        {"Label3B", QStringLiteral("A readable plain text file."), {1075, 840, 3000, 300}, statement},
        {"Label4", QStringLiteral("Two possible outputs:"), {120, 1275, 2625, 300}, heading},
        {"Label5", QStringLiteral("1) Long and complete information."), {480, 1635, 4125, 300}, statement},
        {"Label6B", QStringLiteral("2) Short (Level numbers only)."), {480, 1995, 3615, 300}, statement},
        {"Label8", QStringLiteral("Olvanek"), {4200, 2880, 840, 195}, looks::signature},
    };
    for (const Control& label : labels)
        makeLabel(this, label);
    QPushButton* cmdOK2 = makeButton(
        this, {"cmdOK2", QStringLiteral("OK"), {2040, 2520, 1215, 495}, {.points = 9.75, .bold = true}});
    cmdOK2->setFocus();

    connect(cmdOK2, &QPushButton::clicked, this, &GHSIntro::cmdOK2_Click);
}

void GHSIntro::cmdOK2_Click()
{
    // Goes through done(), which is where the main window returns.
    accept();
}

// accept() and reject() both end here, so OK and the close box need no separate handling.
void GHSIntro::done(int result)
{
    // The base class hides this window and ends exec()'s loop; the main window is shown before
    // exec() returns to its caller.
    FormDialog::done(result);
    mainWindow_.show();
}

} // namespace varnolo
