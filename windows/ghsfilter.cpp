#include "windows/ghsfilter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "adapters/ansi_text.h"
#include "engine/report/filter_controls.h"
#include "windows/controls.h"

namespace varnolo {

namespace {

using looks::bold;
const Look blueTitle{.points = 9.75, .bold = true, .text = colors::blue};
const Look redTitle{.points = 9.75, .bold = true, .text = colors::red};
const Look darkBlue{.text = colors::darkBlue};
const Look layoutOption{.bold = true, .text = colors::red};
const Look greyBackground{.background = colors::lightGrey};

// Frame2's rows: a condition's check box and the text box of its threshold,
// whose numbers line up on the right.
struct EquationRow {
    int top;
    const char* check;
    const char* caption;
    const char* box;
    int checkHeight = 255;
    int boxWidth = 650;
};

// clang-format off
const EquationRow equationRows[] = {
    {360, "chkMG", "M >=", "txtMG", 255, 645},
    {720, "chkME", "M =", "txtME"},
    {1080, "chkML", "M <=", "txtML"},
    {1440, "chkSG", "S >=", "txtSG"},
    {1800, "chkSE", "S =", "txtSE"},
    {2160, "chkSL", "S <=", "txtSL"},
    {2520, "chkMSG", "M+S >=", "txtMSG"},
    {2880, "chkMSE", "M+S =", "txtMSE"},
    {3240, "chkMSL", "M+S <=", "txtMSL", 225},
};
// clang-format on

// Frame4's difficulties, each but the last with an "OR" label to its right.
struct DifficultyRow {
    Control check;
    const char* orLabel;
    int orLeft;
};

const DifficultyRow difficultyRows[] = {
    {{"chkNoRat", QStringLiteral("No Rating"), {480, 360, 870, 368}}, "Label5", 1440},
    {{"chkKids", QStringLiteral("Kids"), {480, 840, 870, 255}}, "Label6", 1440},
    {{"chkEasy", QStringLiteral("Easy"), {480, 1320, 870, 255}}, "Label7", 1440},
    {{"chkMed", QStringLiteral("Medium"), {2480, 360, 870, 255}}, "Label8", 3400},
    {{"chkHard", QStringLiteral("Hard"), {2480, 840, 870, 255}}, "Label9", 3400},
    {{"chkDead", QStringLiteral("Deadly"), {2480, 1320, 870, 255}}, nullptr, 0},
};

// Tab enters an option group at its selected button; the arrow keys move
// within the group. Qt then keeps the tab stop on whichever button last had
// the focus.
void tabToSelected(std::initializer_list<QAbstractButton*> group)
{
    for (QAbstractButton* option : group) {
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
}

void GHSFilter::createControls()
{
    // clang-format off
    makeLabel(this, {"Label1", QStringLiteral("Filter   =   Author   AND   Initial   AND   M&S_Equations   AND   Difficulty"), {360, 120, 7275, 240}, blueTitle});
    QGroupBox* frame1 = makeFrame(this, {"Frame1", QStringLiteral("Author AND Initial"), {360, 840, 7695, 1815}, bold});
    QGroupBox* frame2 = makeFrame(this, {"Frame2", QStringLiteral("M&S_Equations"), {360, 2760, 2895, 3615}, bold});
    QGroupBox* frame3 = makeFrame(this, {"Frame3", QStringLiteral("Relation (among M&S_Equations only)"), {3600, 2880, 3015, 1095}, darkBlue});
    makeLabel(this, {"Label4", QStringLiteral("AND"), {5520, 4320, 405, 195}, bold});
    QGroupBox* frame4 = makeFrame(this, {"Frame4", QStringLiteral("Difficulty"), {3600, 4560, 4095, 1815}, bold});
    QGroupBox* frame5 = makeFrame(this, {"Frame5", QStringLiteral("Output format"), {360, 6720, 3735, 1215}, redTitle});
    // Neither button reacts to Enter, nor the dialog to Esc.
    QPushButton* cmdOK1 = makeButton(this, {"cmdOK1", QStringLiteral("OK"), {4800, 7080, 1095, 495}, {.points = 13.5, .bold = true}}, ButtonKeys::SpaceOnly);
    QPushButton* cmdCancel1 = makeButton(this, {"cmdCancel1", QStringLiteral("Cancel"), {6480, 7080, 1095, 495}, looks::largeBold}, ButtonKeys::SpaceOnly);
    makeLabel(this, {"Label10", QStringLiteral("Olvanek"), {7080, 7800, 840, 195}, looks::signature});
    // clang-format on

    createAuthorFrame(frame1);
    createEquationsFrame(frame2);
    createRelationFrame(frame3);
    createDifficultyFrame(frame4);
    createFormatFrame(frame5);
    fill(initialFilterValues());

    // txtSE comes last, after the layout group, not in its row's place.
    chainTabOrder(this, {"chkAuthor", "chkInit", "txtAuthor",  "txtInit", "chkMG",    "chkME",  "chkML",
                         "chkSG",     "chkSE",   "chkSL",      "chkMSG",  "chkMSE",   "chkMSL", "txtMG",
                         "txtME",     "txtML",   "txtSG",      "txtSL",   "txtMSG",   "txtMSE", "txtMSL",
                         "optAND",    "optOR",   "chkNoRat",   "chkKids", "chkEasy",  "chkMed", "chkHard",
                         "chkDead",   "cmdOK1",  "cmdCancel1", "optLong", "optShort", "txtSE"});
    findChild<QWidget*>(QStringLiteral("chkAuthor"))->setFocus();

    connect(cmdOK1, &QPushButton::clicked, this, &GHSFilter::cmdOK1_Click);
    connect(cmdCancel1, &QPushButton::clicked, this, &GHSFilter::cmdCancel1_Click);
}

void GHSFilter::createAuthorFrame(QGroupBox* frame)
{
    // clang-format off
    makeCheckBox(frame, {"chkAuthor", QStringLiteral("Author (of the level)"), {600, 480, 1815, 375}, greyBackground});
    makeLabel(frame, {"Label2", QStringLiteral("AND"), {1320, 840, 405, 195}, bold});
    makeCheckBox(frame, {"chkInit", QStringLiteral("Initial (GHS winner)"), {600, 1080, 1815, 375}});
    makeLabel(frame, {"Label3", QStringLiteral("AND"), {1320, 1440, 405, 195}, bold});
    QLabel* label12 = makeLabel(frame, {"Label12", QStringLiteral("Author's name, up to 29 characters:"), {2520, 240, 2520, 195}});
    QLineEdit* txtAuthor = makeTextBox(frame, {"txtAuthor", {}, {2520, 480, 5055, 285}});
    QLabel* label13 = makeLabel(frame, {"Label13", QStringLiteral("Initial, up to 4 characters:"), {2520, 840, 1785, 195}});
    QLineEdit* txtInit = makeTextBox(frame, {"txtInit", {}, {2520, 1080, 1575, 285}});
    makeLabel(frame, {"Label11", QStringLiteral("Capitalization, spacing, etc. are crucial."), {4560, 1080, 2760, 195}});
    // clang-format on
    labelFor(label12, txtAuthor);
    labelFor(label13, txtInit);
}

void GHSFilter::createEquationsFrame(QGroupBox* frame)
{
    for (const EquationRow& row : equationRows) {
        const QString caption = QString::fromLatin1(row.caption);
        makeCheckBox(frame, {row.check, caption, {600, row.top, 1000, row.checkHeight}});
        QLineEdit* box = makeTextBox(frame, {row.box, {}, {1800, row.top, row.boxWidth, 285}});
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setAccessibleName(caption);
    }
}

void GHSFilter::createRelationFrame(QGroupBox* frame)
{
    makeOption(frame, {"optAND", QStringLiteral("AND"), {480, 240, 1095, 375}, darkBlue});
    makeOption(frame, {"optOR", QStringLiteral("OR"), {480, 600, 1095, 375}, darkBlue});
}

void GHSFilter::createDifficultyFrame(QGroupBox* frame)
{
    for (const DifficultyRow& row : difficultyRows) {
        makeCheckBox(frame, row.check);
        if (!row.orLabel)
            continue;
        const Twips beside{row.orLeft, row.check.place.top, 240, 195};
        makeLabel(frame, {row.orLabel, QStringLiteral("OR"), beside, darkBlue});
    }
}

void GHSFilter::createFormatFrame(QGroupBox* frame)
{
    // clang-format off
    makeOption(frame, {"optLong", QStringLiteral("Long and complete information"), {600, 360, 3015, 255}, layoutOption});
    makeOption(frame, {"optShort", QStringLiteral("Short (Level numbers only)"), {600, 720, 3015, 255}, layoutOption});
    // clang-format on
}

template <typename T>
T* GHSFilter::named(std::string_view name) const
{
    return findChild<T*>(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

void GHSFilter::fill(const FilterDialogValues& values)
{
    for (const TickControl& tick : tickControls) {
        auto* control = named<QAbstractButton>(tick.name);
        if (tick.otherwise.empty()) {
            control->setChecked(values.*tick.value);
            continue;
        }
        // An option is unselected by selecting the other of its group.
        auto* otherwise = named<QAbstractButton>(tick.otherwise);
        (values.*tick.value ? control : otherwise)->setChecked(true);
        tabToSelected({control, otherwise});
    }
    for (const TextControl& text : textControls)
        named<QLineEdit>(text.name)->setText(fromAnsi(values.*text.value));
}

FilterAnswer GHSFilter::ask()
{
    exec();
    return answer_;
}

void GHSFilter::cmdOK1_Click()
{
    FilterDialogValues values;
    for (const TickControl& tick : tickControls)
        values.*tick.value = named<QAbstractButton>(tick.name)->isChecked();
    for (const TextControl& text : textControls)
        values.*text.value = toAnsi(named<QLineEdit>(text.name)->text());
    module_.commit(values);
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
