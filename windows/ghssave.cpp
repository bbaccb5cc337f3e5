#include "windows/ghssave.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "windows/clipboard_name.h"
#include "windows/controls.h"

namespace varnolo {

GHSSave::GHSSave(ReportFile& report, Platform& platform, QWidget* parent)
    : FormDialog(QStringLiteral("Output file"), {2565, 1440, 6885, 2100}, parent)
    , report_(report)
    , platform_(platform)
{
    setObjectName(QStringLiteral("GHSSave"));
    createControls();
}

void GHSSave::createControls()
{
    // clang-format off
    makeLabel(this, {"lblHeader2", QStringLiteral("Save the output file at the same directory"), {120, 120, 4980, 300}, looks::blueHeading});
    QLabel* lblFilName2 = makeLabel(this, {"lblFilName2", QStringLiteral("File Name (without path):"), {120, 600, 2145, 195}, looks::bold});
    txtFilName2 = makeTextBox(this, {"txtFilName2", {}, {120, 840, 6640, 285}});
    auto* cmdSuggest = makeButton(this, {"cmdSuggest", QStringLiteral("File Name Suggestion?"), {1500, 1400, 1215, 495}});
    auto* cmdSave = makeButton(this, {"cmdSave", QStringLiteral("Save"), {4200, 1400, 1215, 495}, looks::largeBold});
    makeLabel(this, {"lblAuthor2", QStringLiteral("Olvanek"), {5875, 1725, 840, 195}, looks::signature});
    // clang-format on
    labelFor(lblFilName2, txtFilName2);

    chainTabOrder(this, {"txtFilName2", "cmdSave", "cmdSuggest"});
    txtFilName2->setFocus();

    connect(cmdSuggest, &QPushButton::clicked, this, &GHSSave::cmdsuggest_Click);
    connect(cmdSave, &QPushButton::clicked, this, &GHSSave::cmdSave_Click);
}

void GHSSave::cmdsuggest_Click()
{
    suggested_ = nameOnClipboard();
    txtFilName2->setText(suggested_.text);
}

// A name that cannot become a report is refused with the reason, and the
// dialog stays open for another name.
void GHSSave::cmdSave_Click()
{
    if (const auto problem = report_.open(pathOfName(typedNameBytes(txtFilName2->text(), suggested_)))) {
        platform_.showError(*problem);
        return;
    }
    accept();
}

} // namespace varnolo
