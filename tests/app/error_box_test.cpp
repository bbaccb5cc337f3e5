// Error messages appear over the window they belong to, centred on it, in
// the windows' font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/qt_platform.h"
#include "windows/form_dialog.h"
#include "windows/look.h"

namespace varnolo {
namespace {

struct ShownBox {
    const QWidget* parent = nullptr;
    QPoint centre;
    QFont font;
    QString text;
};

// Shows `message` as the program does and closes the box once it is up.
ShownBox showError(const std::string& message)
{
    ShownBox shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box is up";
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        shown = {box->parentWidget(), box->frameGeometry().center(), label ? label->font() : QFont(),
                 box->text()};
        box->done(QMessageBox::Ok);
    });
    QtPlatform platform;
    platform.showError(message);
    return shown;
}

void expectOver(const ShownBox& box, const QWidget& window)
{
    EXPECT_EQ(box.parent, &window);
    EXPECT_LE((box.centre - window.frameGeometry().center()).manhattanLength(), 4)
        << box.centre.x() << "," << box.centre.y();
    const QFont windows = designFont({});
    EXPECT_EQ(box.font.family().toStdString(), windows.family().toStdString());
    EXPECT_EQ(box.font.pointSizeF(), windows.pointSizeF());
}

// In the bytes the Platform takes: UTF-8, with characters of Windows' ANSI
// code page and beyond it.
const QString messageText = QString::fromUtf8(
    "Cannot open the level file \"Liste \xC3\xA0 lire \xC5\x82\xC4\x85ka.lvl\": No such file or directory.");
const std::string message = messageText.toUtf8().toStdString();

TEST(ErrorBox, ShowsOverTheMainWindowInTheWindowsFont)
{
    QWidget window;
    window.setGeometry(60, 80, 460, 440);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const ShownBox box = showError(message);
    expectOver(box, window);
    EXPECT_EQ(box.text.toStdString(), messageText.toStdString());
}

TEST(ErrorBox, ShowsOverTheDialogThatIsUpRatherThanTheMainWindow)
{
    QWidget window;
    window.setGeometry(20, 20, 460, 440);
    window.show();
    FormDialog dialog(QStringLiteral("Output file"), {4500, 3000, 6885, 2100});
    ShownBox box;
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        box = showError(message);
        dialog.done(0);
    });
    dialog.exec();
    expectOver(box, dialog);
}

TEST(ErrorBox, ShowsOverTheShownWindowWhenNoneIsActive)
{
    QWidget window;
    window.setGeometry(60, 80, 460, 440);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    { // a window that takes the activation with it when it goes
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    expectOver(showError(message), window);
}

} // namespace
} // namespace varnolo
