// Every control of every window has a name a screen reader can announce,
// and each window its role.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <memory>

#include "find_control.h"
#include "windows_fixture.h"

namespace varnolo {
namespace {

// The name a screen reader announces for `widget`.
QString announced(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

bool isControl(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget) ||
           qobject_cast<const QLabel*>(widget) || qobject_cast<const QGroupBox*>(widget);
}

// The main window's file list shows a file.
class AccessibleNames : public testing::WindowsFixture {
protected:
    AccessibleNames() { dir.write("LEVELS.LVL", "x"); }
};

TEST_F(AccessibleNames, EveryControlHasOne)
{
    for (const char* kind : {"GHSLoad", "GHSSave", "GHSIntro", "GHSFilter"}) {
        const std::unique_ptr<QWidget> window = make(kind);
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            const auto* label = qobject_cast<const QLabel*>(widget);
            if (!isControl(widget) || widget->objectName().isEmpty() ||
                widget->objectName().startsWith("qt_") || (label && label->text().isEmpty()))
                continue;
            EXPECT_FALSE(announced(widget).isEmpty()) << widget->objectName().toStdString();
        }
    }
}

// A box or list is named by the label that stands by it; Frame2's boxes by
// their row's check box.
TEST_F(AccessibleNames, BoxesAndListsTakeTheirLabelsText)
{
    const std::unique_ptr<QWidget> loadWindow = make("GHSLoad");
    const std::unique_ptr<QWidget> saveWindow = make("GHSSave");
    const std::unique_ptr<QWidget> filterWindow = make("GHSFilter");
    const QWidget& load = *loadWindow;
    const QWidget& save = *saveWindow;
    const QWidget& filter = *filterWindow;
    const struct {
        const QWidget& window;
        const char* box;
        const char* name;
    } cases[] = {
        {load, "txtFilName", "File Name:"},
        {load, "filList", "File Name:"},
        {load, "cboPattern", "List Files of Type:"},
        {load, "dirList", "Directories:"},
        {load, "drvList", "Drives:"},
        {save, "txtFilName2", "File Name (without path):"},
        {filter, "txtAuthor", "Author's name, up to 29 characters:"},
        {filter, "txtInit", "Initial, up to 4 characters:"},
        {filter, "txtMG", "M >="},
        {filter, "txtSE", "S ="},
        {filter, "txtMSL", "M+S <="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QWidget* box = testing::control<QWidget>(c.window, c.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->accessibleName().toStdString(), c.name);
    }
}

// The combo boxes are named by their labels, not by their values, and the
// pattern's edit field is named too.
TEST_F(AccessibleNames, ComboBoxesAreNamedByTheirLabels)
{
    GHSLoad load(platform, {QString::fromStdString(dir.path().string())});
    auto* pattern = testing::control<QComboBox>(load, "cboPattern");
    auto* drives = testing::control<QComboBox>(load, "drvList");
    ASSERT_TRUE(pattern && drives);
    EXPECT_EQ(announced(pattern).toStdString(), "List Files of Type:");
    EXPECT_EQ(announced(drives).toStdString(), "Drives:");
    EXPECT_EQ(announced(pattern->lineEdit()).toStdString(), "List Files of Type:");
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(pattern);
    EXPECT_EQ(face->role(), QAccessible::ComboBox);
    EXPECT_EQ(face->text(QAccessible::Value).toStdString(), "*.*");
    pattern->setCurrentIndex(1);
    EXPECT_EQ(face->text(QAccessible::Value).toStdString(), "*.lvl");
}

// The main window is a frame; each dialog is a dialog, modal while the run
// or the Intro button waits for it.
TEST_F(AccessibleNames, WindowsTellTheirRoleAndTheDialogsTheirModality)
{
    GHSLoad load(platform, {QString::fromStdString(dir.path().string())});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&load)->role(), QAccessible::Window);
    GHSSave save(report, platform);
    GHSIntro intro(mainWindow);
    GHSFilter filter(module);
    for (QDialog* dialog : std::initializer_list<QDialog*>{&save, &intro, &filter}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(dialog);
        EXPECT_EQ(face->role(), QAccessible::Dialog);
        EXPECT_FALSE(face->state().modal);
        bool modalWhileShown = false;
        QTimer::singleShot(0, dialog, [&] {
            modalWhileShown = face->state().modal;
            dialog->reject();
        });
        dialog->exec();
        EXPECT_TRUE(modalWhileShown);
    }
}

} // namespace
} // namespace varnolo
