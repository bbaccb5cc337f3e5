#include "app/ansi_text.h"

#include <QList>

#include <array>

#ifdef _WIN32
#include <QStringDecoder>
#include <windows.h>
#endif

namespace varnolo {

namespace {

#ifdef _WIN32

// The byte of `c` in the ANSI code page, or nothing.
std::optional<char> ansiByte(char32_t c)
{
    const QString text = QString::fromUcs4(&c, 1);
    char byte[4];
    BOOL usedDefault = FALSE;
    const int size =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWCH>(text.utf16()),
                            static_cast<int>(text.size()), byte, sizeof byte, nullptr, &usedDefault);
    if (size != 1 || usedDefault)
        return std::nullopt;
    return byte[0];
}

#else

constexpr char unwritable = '?';

// Windows-1252's bytes 0x80 to 0x9F; 0 where it has no character.
constexpr char16_t high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::optional<char> ansiByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (high[i] != 0 && high[i] == c)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

// A byte the code page leaves without a character stands for itself, as
// Windows reads it.
char32_t ansiCharacter(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0 && high[byte - 0x80] != 0)
        return high[byte - 0x80];
    return byte;
}

#endif

} // namespace

#ifdef _WIN32

// Windows' own conversion, as the program's text boxes would make it.
std::string toAnsi(const QString& text)
{
    if (text.isEmpty())
        return {};
    const auto wide = reinterpret_cast<LPCWCH>(text.utf16());
    const int length = static_cast<int>(text.size());
    std::string bytes(
        static_cast<std::size_t>(WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr)),
        '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, length, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                        nullptr);
    return bytes;
}

QString fromAnsi(const std::string& bytes)
{
    QStringDecoder decoder(QStringConverter::System);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

#else

// One byte for each UTF-16 unit, as Windows converts: a character beyond
// the first 65536 is two units, and so two "?".
std::string toAnsi(const QString& text)
{
    std::string bytes;
    for (const QChar unit : text)
        bytes += unit.isSurrogate() ? unwritable : ansiByte(unit.unicode()).value_or(unwritable);
    return bytes;
}

QString fromAnsi(const std::string& bytes)
{
    QString text;
    for (const char byte : bytes)
        text += QString::fromUcs4(std::array{ansiCharacter(static_cast<unsigned char>(byte))}.data(), 1);
    return text;
}

#endif

std::optional<QString> firstUnwritable(const QString& text)
{
    for (const char32_t c : text.toUcs4())
        if (!ansiByte(c))
            return QString::fromUcs4(&c, 1);
    return std::nullopt;
}

} // namespace varnolo
