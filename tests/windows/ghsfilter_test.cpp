/*
 * Drives the filter dialog the way a user does and checks what it leaves in a Module1's settings.
 * runDialog queues the user's steps, then blocks in ask() while those steps click and type inside
 * the dialog's event loop; once it returns, the tests read the answer and the settings. OK is what
 * commits the boxes, while Cancel and the close box leave the settings as they were. Tests that
 * run the dialog more than once make a new Module1 and dialog for each round, so no round sees
 * another's values.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "find_control.h"
#include "qt_printers.h"
#include "windows/ghsfilter.h"

namespace varnolo {
namespace {

// The flags in the settings' field order, fLong last.
std::array<Flag, 19> flagsOf(const FilterSettings& s)
{
    // The literal arrays in the tests rely on this order, and the compiler would not notice two
    // swapped fields of the same type, so both must change together.
    return {s.fAuthor, s.fInit,  s.fMG,   s.fME,   s.fML,  s.fSG,   s.fSE,   s.fSL,  s.fMSG, s.fMSE,
            s.fMSL,    s.fNoRat, s.fKids, s.fEasy, s.fMed, s.fHard, s.fDead, s.fAND, s.fLong};
}

// Value-initialised flags are what a new Module1 holds before a commit. They differ from flagOff,
// which is how the tests tell "switched off" from "not committed".
constexpr std::array<Flag, 19> unset{};

using testing::control;

// Shows the dialog modally; `interact` runs once it is up and active.
FilterAnswer runDialog(GHSFilter& dialog, const std::function<void()>& interact)
{
    // The timer must be set before ask() blocks; it fires once the dialog's event loop runs.
    // Capturing by reference holds because the dialog and interact outlive that loop.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        interact();
        // A dialog left open would keep ask() waiting for good, so a closing step that did not
        // work becomes a test failure and the dialog is ended by hand.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog.done(0);
        }
    });
    return dialog.ask();
}

void click(const GHSFilter& dialog, const char* name)
{
    QTest::mouseClick(control<QAbstractButton>(dialog, name), Qt::LeftButton);
}

// Replaces the box's text, as typing over a selection does.
void type(const GHSFilter& dialog, const char* name, const QString& text)
{
    QLineEdit* box = control<QLineEdit>(dialog, name);
    // insert() replaces the selection and obeys the box's validator, which setText() would bypass.
    box->selectAll();
    box->insert(text);
}

TEST(GHSFilter, OpensWithItsBoxesAndOptionsAsDesigned)
{
    Module1 module;
    const GHSFilter dialog(module);
    const QStringList ticked{"chkMG",  "chkSG",   "chkNoRat", "chkKids", "chkEasy",
                             "chkMed", "chkHard", "chkDead",  "optOR",   "optLong"};
    const auto buttons = dialog.findChildren<QAbstractButton*>();
    QStringList checked;
    for (const QAbstractButton* button : buttons) {
        if (button->isChecked())
            checked.append(button->objectName());
    }
    checked.sort();
    QStringList expected = ticked;
    expected.sort();
    EXPECT_EQ(checked, expected);
    // Seventeen check boxes and four option buttons.
    EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(), [](auto* b) { return b->isCheckable(); }), 21);
}

TEST(GHSFilter, OkWithTheInitialValuesCommitsMOrSAllDifficultiesAndTheLongLayout)
{
    Module1 module;
    GHSFilter dialog(module);
    EXPECT_EQ(runDialog(dialog, [&] { click(dialog, "cmdOK1"); }), FilterAnswer::Continue);

    // In the array below, 5 is a flag that is on and 4 one that is off. The relation OR is the 4
    // in the last place but one, since fAND is off; the closing 5 is fLong.
    const FilterSettings& s = module.settings();
    // fMG and fSG on, relation OR, the six difficulties on, long layout.
    EXPECT_EQ(flagsOf(s), (std::array<Flag, 19>{4, 4, 5, 4, 4, 5, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 4, 5}));
    EXPECT_EQ(s.vMG, 0);
    EXPECT_EQ(s.vSG, 0);
    EXPECT_EQ(s.sAuthor, std::string(29, ' '));
    EXPECT_EQ(s.sInit, std::string(4, ' '));
    EXPECT_FALSE(dialog.isVisible());
}

TEST(GHSFilter, TextBesideAnUntickedBoxIsIgnored)
{
    Module1 module;
    GHSFilter dialog(module);
    runDialog(dialog, [&] {
        type(dialog, "txtAuthor", QStringLiteral("Somebody"));
        type(dialog, "txtInit", QStringLiteral("ABC"));
        type(dialog, "txtME", QStringLiteral("12"));
        type(dialog, "txtMSL", QStringLiteral("99"));
        click(dialog, "chkMG"); // untick a row that starts ticked
        click(dialog, "cmdOK1");
    });

    const FilterSettings& s = module.settings();
    EXPECT_EQ(s.fAuthor, flagOff);
    EXPECT_EQ(s.sAuthor, std::string(29, ' '));
    EXPECT_EQ(s.sInit, std::string(4, ' '));
    EXPECT_EQ(s.fME, flagOff);
    EXPECT_EQ(s.vME, 0);
    EXPECT_EQ(s.vMSL, 0);
    EXPECT_EQ(s.fMG, flagOff);
}

TEST(GHSFilter, TickedRowsReachTheSettingsAsNumbers)
{
    struct Case {
        const char* box;
        const char* text;
        QString typed;
        std::function<double(const FilterSettings&)> threshold;
        double expected;
    };
    // 131070 is twice 65535 and 70000 is above it too, so sums beyond 16 bits must come through
    // whole. Exact comparison works for 10.5 as well, which has an exact binary value.
    const std::vector<Case> cases = {
        {"chkME", "txtME", QStringLiteral("12"), [](const auto& s) { return s.vME; }, 12},
        {"chkML", "txtML", QStringLiteral("10.5"), [](const auto& s) { return s.vML; }, 10.5},
        {"chkSE", "txtSE", QStringLiteral("4"), [](const auto& s) { return s.vSE; }, 4},
        {"chkSL", "txtSL", QStringLiteral("250"), [](const auto& s) { return s.vSL; }, 250},
        {"chkMSG", "txtMSG", QStringLiteral("131070"), [](const auto& s) { return s.vMSG; }, 131070},
        {"chkMSL", "txtMSL", QStringLiteral("70000"), [](const auto& s) { return s.vMSL; }, 70000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Module1 module;
        GHSFilter dialog(module);
        runDialog(dialog, [&] {
            click(dialog, c.box);
            type(dialog, c.text, c.typed);
            type(dialog, "txtMG", QStringLiteral("3")); // replaces the initial 0
            click(dialog, "cmdOK1");
        });
        EXPECT_EQ(c.threshold(module.settings()), c.expected);
        EXPECT_EQ(module.settings().vMG, 3);
    }
}

TEST(GHSFilter, AuthorAndInitialsAreCommittedInTheGameFilesCodePage)
{
    Module1 module;
    GHSFilter dialog(module);
    runDialog(dialog, [&] {
        click(dialog, "chkAuthor");
        click(dialog, "chkInit");
        type(dialog, "txtAuthor", QStringLiteral("Jos\u00E9 O\u2019Neil"));
        type(dialog, "txtInit", QStringLiteral("\u20ACBCDE"));
        click(dialog, "cmdOK1");
    });

    // The name has 11 characters, one byte each in the code page, so 18 blanks fill it to 29. The
    // initials keep four of the five characters typed. Their literal is split because B, C and D
    // are hex digits and would otherwise be read into the "\x80" escape.
    const FilterSettings& s = module.settings();
    // "\x92" is the typographic apostrophe and "\x80" the euro sign in
    // Windows-1252, which Latin-1 lacks.
    EXPECT_EQ(s.sAuthor, "Jos\xE9 O\x92Neil" + std::string(18, ' '));
    EXPECT_EQ(s.sInit, "\x80"
                       "BCD");
}

// A character that the code page has not becomes "?", as Windows converts
// it, not a control character: one for each UTF-16 unit, so the emoji,
// beyond the first 65536 characters, is two.
TEST(GHSFilter, CharactersTheCodePageHasNotAreCommittedAsQuestionMarks)
{
    Module1 module;
    GHSFilter dialog(module);
    runDialog(dialog, [&] {
        click(dialog, "chkAuthor");
        type(dialog, "txtAuthor", QStringLiteral("\u4E2D\u6587 \U0001F600"));
        click(dialog, "cmdOK1");
    });
    // Two ideographs, a blank and the emoji's two units make 5 bytes, and 24 blanks bring them to
    // 29.
    EXPECT_EQ(module.settings().sAuthor, "?? ??" + std::string(24, ' '));
}

TEST(GHSFilter, EachOptionGroupHoldsOneSelection)
{
    Module1 module;
    GHSFilter dialog(module);
    runDialog(dialog, [&] {
        click(dialog, "optAND");
        click(dialog, "optShort");
        // AND and OR exclude each other, as do long and short, yet a choice in one pair must leave
        // the other pair alone.
        EXPECT_FALSE(control<QRadioButton>(dialog, "optOR")->isChecked());
        EXPECT_FALSE(control<QRadioButton>(dialog, "optLong")->isChecked());
        click(dialog, "cmdOK1");
    });

    EXPECT_EQ(module.settings().fAND, flagOn);
    EXPECT_EQ(module.settings().fLong, flagOff);
}

TEST(GHSFilter, CancelAnswersCancelAndCommitsNothing)
{
    Module1 module;
    GHSFilter dialog(module);
    EXPECT_EQ(runDialog(dialog,
                        [&] {
                            click(dialog, "chkAuthor");
                            click(dialog, "cmdCancel1");
                        }),
              FilterAnswer::Cancel);
    // Even flagOff would mean a commit here; the flags must still be unset.
    EXPECT_EQ(flagsOf(module.settings()), unset);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(GHSFilter, TheCloseBoxCommitsNothingAndTheRunGoesOn)
{
    Module1 module;
    GHSFilter dialog(module);
    EXPECT_EQ(runDialog(dialog,
                        [&] {
                            click(dialog, "chkAuthor");
                            dialog.close();
                        }),
              FilterAnswer::Continue);
    EXPECT_EQ(flagsOf(module.settings()), unset);
}

TEST(GHSFilter, TabStartsOnTheAuthorBoxAndEndsOnTheSEquals)
{
    // Of each option pair only the chosen button is a Tab stop, so optAND and optShort are absent.
    // The last entry repeats the first, which shows that the 32 stops form a ring.
    const std::vector<QString> order = {
        "chkAuthor", "chkInit",    "txtAuthor", "txtInit", "chkMG",    "chkME",   "chkML",
        "chkSG",     "chkSE",      "chkSL",     "chkMSG",  "chkMSE",   "chkMSL",  "txtMG",
        "txtME",     "txtML",      "txtSG",     "txtSL",   "txtMSG",   "txtMSE",  "txtMSL",
        "optOR",     "chkNoRat",   "chkKids",   "chkEasy", "chkMed",   "chkHard", "chkDead",
        "cmdOK1",    "cmdCancel1", "optLong",   "txtSE",   "chkAuthor"};
    Module1 module;
    GHSFilter dialog(module);
    std::vector<QString> visited;
    runDialog(dialog, [&] {
        for (std::size_t i = 0; i < order.size(); ++i) {
            QWidget* focus = QApplication::focusWidget();
            // The focus is noted before Tab moves it on; an empty name records that no control had
            // it.
            visited.push_back(focus ? focus->objectName() : QString());
            if (focus)
                QTest::keyClick(focus, Qt::Key_Tab);
        }
        dialog.close();
    });
    EXPECT_EQ(visited, order);
}

TEST(GHSFilter, EnterAndEscDoNothing)
{
    for (const char* focus : {"chkAuthor", "txtMG", "optOR", "cmdOK1", "cmdCancel1"}) {
        SCOPED_TRACE(focus);
        Module1 module;
        GHSFilter dialog(module);
        const FilterAnswer answer = runDialog(dialog, [&] {
            QWidget* widget = control<QWidget>(dialog, focus);
            widget->setFocus();
            // A QDialog normally closes on Esc and clicks a default button on Enter, so the dialog
            // has to hold both off, even with the focus on OK or Cancel.
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                QTest::keyClick(widget, key);
            EXPECT_TRUE(dialog.isVisible());
            dialog.close();
        });
        EXPECT_EQ(answer, FilterAnswer::Continue);
        EXPECT_EQ(flagsOf(module.settings()), unset);
    }
}

} // namespace
} // namespace varnolo
