#include "adapters/name_text.h"

#include <algorithm>

#include "adapters/ansi_text.h"
#include "engine/os/names.h"

namespace varnolo {

namespace {

QString readablePart(QByteArrayView part)
{
    // Most names are plain ASCII, which reads the same in every code page.
    if (std::all_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(part);
    return qtText(os::nameText(std::string_view(part.data(), static_cast<std::size_t>(part.size()))));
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

std::filesystem::path pathOfName(QByteArrayView bytes)
{
    return os::nativePath(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
}

QByteArray nameBytesOf(const std::filesystem::path& path)
{
    const auto generic = path.generic_string<std::filesystem::path::value_type>();
    return QByteArray::fromStdString(os::nameBytes(os::NameView(generic)));
}

QByteArray nameBytesOfText(const QString& text)
{
    return text.toUtf8();
}

QByteArray typedNameBytes(const QString& shown, const ListedName& picked)
{
    if (!picked.bytes.isEmpty() && shown == picked.text)
        return picked.bytes;
    return nameBytesOfText(shown);
}

} // namespace varnolo
