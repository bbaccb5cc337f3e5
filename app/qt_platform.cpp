#include "app/qt_platform.h"

#include <QApplication>
#include <QMessageBox>

#include "adapters/footer_date.h"
#include "windows/clipboard_name.h"
#include "windows/look.h"

namespace varnolo {

namespace {

// The window the user works in: the dialog that is up, else the active
// window, else the one that is shown (a desktop need not say which is
// active).
QWidget* ownerWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && (window->windowType() == Qt::Window || window->windowType() == Qt::Dialog))
            return window;
    }
    return nullptr;
}

} // namespace

void QtPlatform::setClipboardName(const std::filesystem::path& name)
{
    putNameOnClipboard(nameBytesOf(name));
}

std::string QtPlatform::dateTimeText()
{
    return footerDateTimeNow();
}

// Over the window the user works in, centred on it, in the windows' font.
void QtPlatform::showError(const std::string& message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Varnolo"), QString::fromUtf8(message),
                    QMessageBox::Ok, ownerWindow());
    box.setFont(designFont({}));
    box.exec();
}

void QtPlatform::endProgram(int status)
{
    QCoreApplication::exit(status);
}

} // namespace varnolo
