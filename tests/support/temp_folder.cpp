#include "support/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#ifdef _WIN32
#include <windows.h>
#endif

#include "support/wait_until.h"

namespace varnolo::testing {

TempDir::TempDir()
{
    std::random_device seed;
    const auto base = std::filesystem::temp_directory_path();
    do {
        path_ = base / ("varnolo-test-" + std::to_string(seed()));
    } while (!std::filesystem::create_directory(path_));
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::filesystem::path& name, const std::string& bytes) const
{
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string TempDir::read(const std::filesystem::path& name) const
{
    return readFile(path_ / name);
}

std::vector<std::string> TempDir::names() const
{
    return namesIn(path_);
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        result.push_back(entry.path().filename().string());
    std::sort(result.begin(), result.end());
    return result;
}

void hide(const std::filesystem::path& path)
{
#ifdef _WIN32
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        ::SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
#else
    static_cast<void>(path);
#endif
}

bool awaitHiddenData(const std::filesystem::path& folder, int seconds)
{
    return waitUntil(
        [&] {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
                std::error_code sizeError;
                if (entry.path().filename().string().starts_with(".") && entry.file_size(sizeError) > 0 &&
                    !sizeError)
                    return true;
            }
            return false;
        },
        std::chrono::seconds(seconds));
}

} // namespace varnolo::testing
