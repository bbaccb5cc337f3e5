#include "app/qt_platform.h"

#include <QApplication>
#include <QMessageBox>

#include "app/footer_date.h"
#include "windows/clipboard_name.h"
#include "windows/look.h"

namespace varnolo {

void QtPlatform::setClipboardText(const std::string& text)
{
    putNameOnClipboard(text);
}

std::string QtPlatform::dateTimeText()
{
    return footerDateTimeNow();
}

// Over the window the user works in, centred on it, in the windows' font.
void QtPlatform::showError(const std::string& message)
{
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Varnolo"), QString::fromStdString(message),
                    QMessageBox::Ok, owner);
    box.setFont(designFont({}));
    box.exec();
}

void QtPlatform::endProgram(int status)
{
    QCoreApplication::exit(status);
}

} // namespace varnolo
