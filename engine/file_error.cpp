#include "engine/file_error.h"

#include <cerrno>
#include <system_error>

namespace varnolo {

std::string fileProblem(std::string_view action, std::string_view role, const std::filesystem::path& name,
                        std::string_view reason)
{
    std::string text = "Cannot ";
    text.append(action).append(" the ").append(role).append(" \"");
    text.append(name.string()).append("\": ").append(reason).append(".");
    return text;
}

std::string lastErrorReason()
{
    return std::generic_category().message(errno);
}

} // namespace varnolo
