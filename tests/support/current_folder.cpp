#include "support/current_folder.h"

namespace varnolo::testing {

CurrentFolder::CurrentFolder(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder()
{
    std::filesystem::current_path(previous_);
}

} // namespace varnolo::testing
