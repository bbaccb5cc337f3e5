#include "adapters/ansi_text.h"

#include "engine/text/code_page.h"
#include "engine/text/utf16.h"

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
    const auto c = firstUnwritable(utf16Of(text));
    if (!c)
        return std::nullopt;
    // Qt reads a surrogate that is not one of a pair as U+FFFD.
    return utf16::isSurrogate(*c) ? QString(QChar::ReplacementCharacter) : QString::fromUcs4(&*c, 1);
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
