// A fresh folder under the system's temporary folder, removed with
// everything in it at the end.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace varnolo::bench {

class TempFolder {
public:
    TempFolder()
    {
        std::random_device seed;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        do {
            path_ = base / ("varnolo-bench-" + std::to_string(seed()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace varnolo::bench
