#include "adapters/ansi_text.h"

#include <QList>

#include "engine/text/code_page.h"

namespace varnolo {

std::string toAnsi(const QString& text)
{
    return toCodePage(utf16Of(text));
}

QString fromAnsi(const std::string& bytes)
{
    return qtText(fromCodePage(bytes));
}

std::optional<QString> firstUnwritable(const QString& text)
{
    for (const char32_t c : text.toUcs4())
        if (!codePageByte(c))
            return QString::fromUcs4(&c, 1);
    return std::nullopt;
}

QString qtText(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string_view utf16Of(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

} // namespace varnolo
