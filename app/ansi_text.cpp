#include "app/ansi_text.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace varnolo {

namespace {

template <typename Converter>
Converter ansiConverter()
{
#ifdef _WIN32
    return Converter(QStringConverter::System);
#else
    Converter converter("windows-1252");
    if (!converter.isValid())
        converter = Converter(QStringConverter::Latin1);
    return converter;
#endif
}

} // namespace

std::string toAnsi(const QString& text)
{
    auto encoder = ansiConverter<QStringEncoder>();
    const QByteArray bytes = encoder.encode(text);
    return bytes.toStdString();
}

QString fromAnsi(const std::string& bytes)
{
    auto decoder = ansiConverter<QStringDecoder>();
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

} // namespace varnolo
