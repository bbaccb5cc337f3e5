// A fresh folder under the system's temporary folder, removed with
// everything in it at the end.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace varnolo::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
    void write(const std::filesystem::path& name, const std::string& bytes) const;
    std::string read(const std::filesystem::path& name) const;
    // The names in the folder, sorted.
    std::vector<std::string> names() const;

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
// The names in `folder`, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

// Hides the file or folder `path`, whose name starts with a dot, as the
// system hides one: on POSIX that dot hides it, on Windows its hidden mark.
void hide(const std::filesystem::path& path);

// Waits, up to `seconds`, until a file in `folder` whose name starts with a
// dot (an unfinished report) holds data; returns whether one did.
bool awaitHiddenData(const std::filesystem::path& folder, int seconds);

} // namespace varnolo::testing
