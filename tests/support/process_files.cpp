#include "support/process_files.h"

#ifdef __linux__
#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <system_error>

namespace varnolo::testing {

namespace fs = std::filesystem;

namespace {

// The flags an open file descriptor was opened with, from its fdinfo.
int openFlags(const fs::path& fdinfo)
{
    std::ifstream info(fdinfo);
    for (std::string line; std::getline(info, line);) {
        if (line.starts_with("flags:"))
            return std::stoi(line.substr(6), nullptr, 8);
    }
    return O_RDONLY;
}

} // namespace

bool writesDataIn(pid_t pid, const fs::path& folder)
{
    std::error_code error;
    const fs::path wanted = fs::canonical(folder, error);
    const fs::path process = fs::path("/proc") / std::to_string(pid);
    for (const auto& fd : fs::directory_iterator(process / "fd", error)) {
        // An unnamed file reads as "FOLDER/#INODE (deleted)".
        const fs::path target = fs::read_symlink(fd.path(), error);
        if (error || target.parent_path() != wanted)
            continue;
        if ((openFlags(process / "fdinfo" / fd.path().filename()) & O_ACCMODE) == O_RDONLY)
            continue;
        struct stat status {};
        if (::stat(fd.path().c_str(), &status) == 0 && status.st_size > 0)
            return true;
    }
    return false;
}

std::uint64_t bytesReadBy(pid_t tid)
{
    std::ifstream io("/proc/self/task/" + std::to_string(tid) + "/io");
    for (std::string line; std::getline(io, line);) {
        if (line.starts_with("rchar:"))
            return std::stoull(line.substr(6));
    }
    return 0;
}

} // namespace varnolo::testing
#endif
