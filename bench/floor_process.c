/* The floor of varnolo-report as a process: a small C program that does
 * what a report run must, and no more.
 *
 *   varnolo_floor_process                          does nothing at all
 *   varnolo_floor_process LEVELS SCORES REPORT N   reads LEVELS and SCORES
 *       to their ends and commits N bytes as REPORT, a new name: written to
 *       a file without a name in REPORT's folder, the disk started on each
 *       block as it is written, synced, linked into place, the folder
 *       synced. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { blockBytes = 1 << 20 };

static char block[blockBytes];

static int fail(const char* what, const char* name)
{
    perror(name);
    fprintf(stderr, "varnolo_floor_process: cannot %s %s\n", what, name);
    return 1;
}

static int readAll(const char* name)
{
    const int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    ssize_t got;
    while ((got = read(fd, block, blockBytes)) > 0) {
    }
    close(fd);
    return got < 0 ? -1 : 0;
}

int main(int argc, char* argv[])
{
    if (argc == 1)
        return 0;
    if (argc != 5) {
        fputs("usage: varnolo_floor_process [LEVELS SCORES REPORT BYTES]\n", stderr);
        return 2;
    }
    const char* report = argv[3];
    const long long size = atoll(argv[4]);
    if (readAll(argv[1]) != 0)
        return fail("read", argv[1]);
    if (readAll(argv[2]) != 0)
        return fail("read", argv[2]);

    char folderName[4096];
    const char* slash = strrchr(report, '/');
    const char* base = slash ? slash + 1 : report;
    snprintf(folderName, sizeof folderName, "%.*s", slash ? (int)(slash - report) : 1, slash ? report : ".");
    const int folder = open(folderName, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return fail("open", folderName);
    const int fd = openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail("create a file without a name in", folderName);
    memset(block, 'x', blockBytes);
    for (long long offset = 0; offset < size;) {
        const size_t n = size - offset < blockBytes ? (size_t)(size - offset) : blockBytes;
        if (write(fd, block, n) != (ssize_t)n)
            return fail("write", report);
        sync_file_range(fd, offset, (off_t)n, SYNC_FILE_RANGE_WRITE);
        offset += (long long)n;
    }
    if (fdatasync(fd) != 0)
        return fail("sync", report);
    char self[64];
    snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (linkat(fd, "", folder, base, AT_EMPTY_PATH) != 0 &&
        linkat(AT_FDCWD, self, folder, base, AT_SYMLINK_FOLLOW) != 0)
        return fail("link", report);
    if (close(fd) != 0 || fsync(folder) != 0)
        return fail("commit", report);
    close(folder);
    return 0;
}
