#include "engine/report/file_error.h"

#include "engine/os/file.h"
#include "engine/os/names.h"

namespace varnolo {

namespace {

// A shown name keeps this many bytes of each end.
constexpr std::size_t keptBytes = 50;

bool continuesCharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::string fileProblem(std::string_view action, std::string_view role, const std::filesystem::path& name,
                        std::string_view reason)
{
    std::string text = "Cannot ";
    text.append(action).append(" the ").append(role).append(" \"");
    text.append(shownName(os::nameBytes(name))).append("\": ").append(reason).append(".");
    return text;
}

std::string lastErrorReason()
{
    return os::failureReason();
}

std::string shownName(std::string_view name)
{
    std::string shown;
    if (name.size() <= 2 * keptBytes + 3) {
        shown = name;
    } else {
        // Cut between characters of UTF-8, not inside one.
        std::size_t head = keptBytes;
        while (head > 0 && continuesCharacter(name[head]))
            --head;
        std::size_t tail = name.size() - keptBytes;
        while (tail < name.size() && continuesCharacter(name[tail]))
            ++tail;
        shown.append(name.substr(0, head)).append("\u2026").append(name.substr(tail));
    }
    return shownText(shown);
}

std::string shownText(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte == 0xC2 && next >= 0x80 && next < 0xA0) {
            shown += '?'; // a C1 control's two bytes
            ++i;
        } else {
            shown += byte < 0x20 || byte == 0x7F ? '?' : text[i];
        }
    }
    return shown;
}

bool holdsNul(const std::filesystem::path& name)
{
    return name.native().find(std::filesystem::path::value_type{}) !=
           std::filesystem::path::string_type::npos;
}

} // namespace varnolo
