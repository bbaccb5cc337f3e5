#include "app/qt_platform.h"

#include <QApplication>
#include <QMessageBox>

#include "app/footer_date.h"
#include "windows/clipboard_name.h"

namespace varnolo {

void QtPlatform::setClipboardText(const std::string& text)
{
    putNameOnClipboard(text);
}

std::string QtPlatform::dateTimeText()
{
    return footerDateTimeNow();
}

void QtPlatform::showError(const std::string& message)
{
    QMessageBox::critical(nullptr, QStringLiteral("Varnolo"), QString::fromLocal8Bit(message));
}

void QtPlatform::endProgram(int status)
{
    QCoreApplication::exit(status);
}

} // namespace varnolo
