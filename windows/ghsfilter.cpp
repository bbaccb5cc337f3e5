#include "windows/ghsfilter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "windows/ansi_text.h"
#include "windows/controls.h"

namespace varnolo {

namespace {

const Look bold{.bold = true};
const Look darkBlue{.text = colors::darkBlue};
const Look layoutOption{.bold = true, .text = colors::red};

// A threshold of Frame2: numbers line up on the right.
QLineEdit* makeThreshold(QWidget* parent, const Control& control)
{
    QLineEdit* box = makeTextBox(parent, control);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

// Tab enters an option group at its selected button; the arrow keys move
// within the group. Qt then keeps the tab stop on whichever button last had
// the focus.
void tabToSelected(std::initializer_list<QRadioButton*> group)
{
    for (QRadioButton* option : group) {
        if (!option->isChecked())
            option->setFocusPolicy(Qt::FocusPolicy(option->focusPolicy() & ~Qt::TabFocus));
    }
}

} // namespace

GHSFilter::GHSFilter(Module1& module, QWidget* parent)
    : FormDialog(QStringLiteral("Filter"), {2085, 390, 8130, 8100}, parent)
    , module_(module)
{
    setObjectName(QStringLiteral("GHSFilter"));
    createControls();
    chainControls();
    chkAuthor->setFocus();
    connect(cmdOK1, &QPushButton::clicked, this, &GHSFilter::cmdOK1_Click);
    connect(cmdCancel1, &QPushButton::clicked, this, &GHSFilter::cmdCancel1_Click);
}

void GHSFilter::createControls()
{
    Label1 =
        makeLabel(this, {"Label1",
                         QStringLiteral("Filter   =   Author   AND   Initial   AND   M&S_Equations   AND   "
                                        "Difficulty"),
                         {360, 120, 7275, 240},
                         {.points = 9.75, .bold = true, .text = colors::blue}});
    Frame1 = makeFrame(this, {"Frame1", QStringLiteral("Author AND Initial"), {360, 840, 7695, 1815}, bold});
    Frame2 = makeFrame(this, {"Frame2", QStringLiteral("M&S_Equations"), {360, 2760, 2895, 3615}, bold});
    Frame3 = makeFrame(this, {"Frame3",
                              QStringLiteral("Relation (among M&S_Equations only)"),
                              {3600, 2880, 3015, 1095},
                              darkBlue});
    Label4 = makeLabel(this, {"Label4", QStringLiteral("AND"), {5520, 4320, 405, 195}, bold});
    Frame4 = makeFrame(this, {"Frame4", QStringLiteral("Difficulty"), {3600, 4560, 4095, 1815}, bold});
    Frame5 = makeFrame(this, {"Frame5",
                              QStringLiteral("Output format"),
                              {360, 6720, 3735, 1215},
                              {.points = 9.75, .bold = true, .text = colors::red}});
    cmdOK1 = makeButton(
        this, {"cmdOK1", QStringLiteral("OK"), {4800, 7080, 1095, 495}, {.points = 13.5, .bold = true}});
    cmdCancel1 = makeButton(
        this,
        {"cmdCancel1", QStringLiteral("Cancel"), {6480, 7080, 1095, 495}, {.points = 12, .bold = true}});
    Label10 = makeLabel(
        this, {"Label10", QStringLiteral("Olvanek"), {7080, 7800, 840, 195}, {.text = colors::grey}});

    createAuthorFrame();
    createEquationsFrame();
    createRelationFrame();
    createDifficultyFrame();
    createFormatFrame();
}

void GHSFilter::createAuthorFrame()
{
    QGroupBox* f = Frame1;
    chkAuthor = makeCheckBox(f,
                             {"chkAuthor",
                              QStringLiteral("Author (of the level)"),
                              {600, 480, 1815, 375},
                              {.background = colors::lightGrey}},
                             false);
    Label2 = makeLabel(f, {"Label2", QStringLiteral("AND"), {1320, 840, 405, 195}, bold});
    chkInit =
        makeCheckBox(f, {"chkInit", QStringLiteral("Initial (GHS winner)"), {600, 1080, 1815, 375}}, false);
    Label3 = makeLabel(f, {"Label3", QStringLiteral("AND"), {1320, 1440, 405, 195}, bold});
    Label12 = makeLabel(
        f, {"Label12", QStringLiteral("Author's name, up to 29 characters:"), {2520, 240, 2520, 195}});
    txtAuthor = makeTextBox(f, {"txtAuthor", {}, {2520, 480, 5055, 285}});
    Label13 =
        makeLabel(f, {"Label13", QStringLiteral("Initial, up to 4 characters:"), {2520, 840, 1785, 195}});
    txtInit = makeTextBox(f, {"txtInit", {}, {2520, 1080, 1575, 285}});
    Label11 = makeLabel(
        f,
        {"Label11", QStringLiteral("Capitalization, spacing, etc. are crucial."), {4560, 1080, 2760, 195}});
}

void GHSFilter::createEquationsFrame()
{
    QGroupBox* f = Frame2;
    chkMG = makeCheckBox(f, {"chkMG", QStringLiteral("M >="), {600, 360, 1000, 255}}, true);
    chkME = makeCheckBox(f, {"chkME", QStringLiteral("M ="), {600, 720, 1000, 255}}, false);
    chkML = makeCheckBox(f, {"chkML", QStringLiteral("M <="), {600, 1080, 1000, 255}}, false);
    chkSG = makeCheckBox(f, {"chkSG", QStringLiteral("S >="), {600, 1440, 1000, 255}}, true);
    chkSE = makeCheckBox(f, {"chkSE", QStringLiteral("S ="), {600, 1800, 1000, 255}}, false);
    chkSL = makeCheckBox(f, {"chkSL", QStringLiteral("S <="), {600, 2160, 1000, 255}}, false);
    chkMSG = makeCheckBox(f, {"chkMSG", QStringLiteral("M+S >="), {600, 2520, 1000, 255}}, false);
    chkMSE = makeCheckBox(f, {"chkMSE", QStringLiteral("M+S ="), {600, 2880, 1000, 255}}, false);
    chkMSL = makeCheckBox(f, {"chkMSL", QStringLiteral("M+S <="), {600, 3240, 1000, 225}}, false);
    txtMG = makeThreshold(f, {"txtMG", QStringLiteral("0"), {1800, 360, 645, 285}});
    txtME = makeThreshold(f, {"txtME", {}, {1800, 720, 650, 285}});
    txtML = makeThreshold(f, {"txtML", {}, {1800, 1080, 650, 285}});
    txtSG = makeThreshold(f, {"txtSG", QStringLiteral("0"), {1800, 1440, 650, 285}});
    txtSE = makeThreshold(f, {"txtSE", {}, {1800, 1800, 650, 285}});
    txtSL = makeThreshold(f, {"txtSL", {}, {1800, 2160, 650, 285}});
    txtMSG = makeThreshold(f, {"txtMSG", {}, {1800, 2520, 650, 285}});
    txtMSE = makeThreshold(f, {"txtMSE", {}, {1800, 2880, 650, 285}});
    txtMSL = makeThreshold(f, {"txtMSL", {}, {1800, 3240, 650, 285}});
}

void GHSFilter::createRelationFrame()
{
    QGroupBox* f = Frame3;
    optAND = makeOption(f, {"optAND", QStringLiteral("AND"), {480, 240, 1095, 375}, darkBlue}, false);
    optOR = makeOption(f, {"optOR", QStringLiteral("OR"), {480, 600, 1095, 375}, darkBlue}, true);
}

void GHSFilter::createDifficultyFrame()
{
    QGroupBox* f = Frame4;
    chkNoRat = makeCheckBox(f, {"chkNoRat", QStringLiteral("No Rating"), {480, 360, 870, 368}}, true);
    chkKids = makeCheckBox(f, {"chkKids", QStringLiteral("Kids"), {480, 840, 870, 255}}, true);
    chkEasy = makeCheckBox(f, {"chkEasy", QStringLiteral("Easy"), {480, 1320, 870, 255}}, true);
    chkMed = makeCheckBox(f, {"chkMed", QStringLiteral("Medium"), {2480, 360, 870, 255}}, true);
    chkHard = makeCheckBox(f, {"chkHard", QStringLiteral("Hard"), {2480, 840, 870, 255}}, true);
    chkDead = makeCheckBox(f, {"chkDead", QStringLiteral("Deadly"), {2480, 1320, 870, 255}}, true);
    Label5 = makeLabel(f, {"Label5", QStringLiteral("OR"), {1440, 360, 240, 195}, darkBlue});
    Label6 = makeLabel(f, {"Label6", QStringLiteral("OR"), {1440, 840, 240, 195}, darkBlue});
    Label7 = makeLabel(f, {"Label7", QStringLiteral("OR"), {1440, 1320, 240, 195}, darkBlue});
    Label8 = makeLabel(f, {"Label8", QStringLiteral("OR"), {3400, 360, 240, 195}, darkBlue});
    Label9 = makeLabel(f, {"Label9", QStringLiteral("OR"), {3400, 840, 240, 195}, darkBlue});
}

void GHSFilter::createFormatFrame()
{
    QGroupBox* f = Frame5;
    optLong = makeOption(
        f, {"optLong", QStringLiteral("Long and complete information"), {600, 360, 3015, 255}, layoutOption},
        true);
    optShort = makeOption(
        f, {"optShort", QStringLiteral("Short (Level numbers only)"), {600, 720, 3015, 255}, layoutOption},
        false);
}

// txtSE comes last, after the layout group, not in its row's place.
void GHSFilter::chainControls()
{
    chainTabOrder({chkAuthor, chkInit, txtAuthor, txtInit,    chkMG,   chkME,    chkML,   chkSG,   chkSE,
                   chkSL,     chkMSG,  chkMSE,    chkMSL,     txtMG,   txtME,    txtML,   txtSG,   txtSL,
                   txtMSG,    txtMSE,  txtMSL,    optAND,     optOR,   chkNoRat, chkKids, chkEasy, chkMed,
                   chkHard,   chkDead, cmdOK1,    cmdCancel1, optLong, optShort, txtSE});
    tabToSelected({optAND, optOR});
    tabToSelected({optLong, optShort});
}

FilterAnswer GHSFilter::ask()
{
    exec();
    return answer_;
}

void GHSFilter::cmdOK1_Click()
{
    const auto text = [](const QLineEdit* box) { return toAnsi(box->text()); };
    module_.commit({
        .chkAuthor = chkAuthor->isChecked(),
        .chkInit = chkInit->isChecked(),
        .chkMG = chkMG->isChecked(),
        .chkME = chkME->isChecked(),
        .chkML = chkML->isChecked(),
        .chkSG = chkSG->isChecked(),
        .chkSE = chkSE->isChecked(),
        .chkSL = chkSL->isChecked(),
        .chkMSG = chkMSG->isChecked(),
        .chkMSE = chkMSE->isChecked(),
        .chkMSL = chkMSL->isChecked(),
        .chkNoRat = chkNoRat->isChecked(),
        .chkKids = chkKids->isChecked(),
        .chkEasy = chkEasy->isChecked(),
        .chkMed = chkMed->isChecked(),
        .chkHard = chkHard->isChecked(),
        .chkDead = chkDead->isChecked(),
        .optAND = optAND->isChecked(),
        .optLong = optLong->isChecked(),
        .txtAuthor = text(txtAuthor),
        .txtInit = text(txtInit),
        .txtMG = text(txtMG),
        .txtME = text(txtME),
        .txtML = text(txtML),
        .txtSG = text(txtSG),
        .txtSE = text(txtSE),
        .txtSL = text(txtSL),
        .txtMSG = text(txtMSG),
        .txtMSE = text(txtMSE),
        .txtMSL = text(txtMSL),
    });
    hide();
    accept();
}

// The run ends the program on this answer, before anything is written.
void GHSFilter::cmdCancel1_Click()
{
    answer_ = FilterAnswer::Cancel;
    reject();
}

} // namespace varnolo
