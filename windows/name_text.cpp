#include "windows/name_text.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace varnolo {

namespace {

QString readablePart(QByteArrayView part)
{
    // Most names are plain ASCII, which reads the same in every code page.
    if (std::all_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(part);
#ifdef _WIN32
    // The bytes Windows' narrow calls take: the ANSI code page.
    return QString::fromLocal8Bit(part);
#endif
    // Stateless: a sequence cut off at the end is an error, not bytes kept
    // back for more input.
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = utf8(part);
    if (!utf8.hasError())
        return text;
    QStringDecoder codePage("windows-1252");
    if (!codePage.isValid())
        codePage = QStringDecoder(QStringConverter::Latin1);
    return codePage(part);
}

} // namespace

QString readableName(QByteArrayView bytes)
{
    QString text;
    for (qsizetype start = 0;;) {
        const qsizetype slash = bytes.indexOf('/', start);
        text += readablePart(bytes.sliced(start, (slash < 0 ? bytes.size() : slash) - start));
        if (slash < 0)
            return text;
        text += u'/';
        start = slash + 1;
    }
}

QByteArray typedNameBytes(const QString& shown, const ListedName& picked)
{
    if (!picked.bytes.isEmpty() && shown == picked.text)
        return picked.bytes;
    return QFile::encodeName(shown);
}

} // namespace varnolo
