#include "windows/ansi_text.h"

#include <QStringEncoder>

namespace varnolo {

std::string toAnsi(const QString& text)
{
#ifdef _WIN32
    QStringEncoder encoder(QStringConverter::System);
#else
    QStringEncoder encoder("windows-1252");
    if (!encoder.isValid())
        encoder = QStringEncoder(QStringConverter::Latin1);
#endif
    const QByteArray bytes = encoder.encode(text);
    return bytes.toStdString();
}

} // namespace varnolo
