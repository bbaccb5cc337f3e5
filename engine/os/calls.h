// The table that every call of os/file.h goes through, as SQLite's files go
// through their methods: each system fills one with its own calls, and a
// test may put a table of its own in place to fail chosen calls.
//
// An entry does what the function of os/file.h of its name says; the
// functions there only forward to the table in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "engine/os/file.h"

namespace varnolo::os {

struct Calls {
    // Folders. `from` is null for the current folder.
    bool (*openFolder)(const Folder* from, const std::filesystem::path& name, Folder& folder);
    void (*closeFolder)(const Folder::Native& folder);
    bool (*describeFolder)(const Folder& folder, FileInfo& info);
    bool (*describeName)(const std::filesystem::path& name, FileInfo& info);
    bool (*describeIn)(const Folder& folder, const std::filesystem::path& name, FileInfo& info);
    bool (*readLinkIn)(const Folder& folder, const std::filesystem::path& name, std::filesystem::path& text);
    bool (*listFolder)(const std::filesystem::path& folder, Hidden hidden,
                       const std::function<void(NameView name, FileKind kind)>& take);
    bool (*listIn)(const Folder& folder, const std::function<void(NameView name, FileKind kind)>& take);

    // Names in a folder held open.
    bool (*canWriteIn)(const Folder& folder, const std::filesystem::path& name);
    File (*createUnnamedIn)(const Folder& folder);
    bool (*nameUnnamedIn)(const File& file, const Folder& folder, const std::filesystem::path& name);
    File (*createNewIn)(const Folder& folder, const std::filesystem::path& name, NewRights rights);
    bool (*renameIn)(const Folder& folder, const std::filesystem::path& from,
                     const std::filesystem::path& to);
    bool (*removeIn)(const Folder& folder, const std::filesystem::path& name);
    File (*openForReadingIn)(const Folder& folder, const std::filesystem::path& name);
    File (*openOwnFileIn)(const Folder& folder, const std::filesystem::path& name);
    bool (*syncFolder)(const Folder& folder);

    // Open files.
    File (*openForReading)(const std::filesystem::path& name);
    bool (*makeBlocking)(const File& file);
    bool (*describe)(const File& file, FileInfo& info);
    long (*readSomeAt)(const File& file, void* data, std::size_t size, std::uint64_t offset);
    long (*writeSome)(const File& file, const void* data, std::size_t size);
    bool (*setMode)(const File& file, unsigned mode);
    bool (*setOwner)(const File& file, std::uint32_t owner, std::uint32_t group);
    bool (*flush)(const File& file);
    bool (*startWriteback)(const File& file);
    bool (*sync)(const File& file);
    File (*markInUse)(const File& file);
    File (*openUnusedIn)(const Folder& folder, const std::filesystem::path& name);
    bool (*removeOpenIn)(const Folder& folder, const std::filesystem::path& name, const File& file);
    bool (*copyAccessIn)(const Folder& folder, const std::filesystem::path& name, const File& to);
    // Closes the handle `native`, which is released whatever it reports.
    bool (*closeFile)(std::intptr_t native);
};

// Every entry of Calls, in its order, for code that treats each alike: each
// system's table, and the tests' calls that fail.
// clang-format off
#define VARNOLO_OS_CALLS(entry) \
    entry(openFolder)           \
    entry(closeFolder)          \
    entry(describeFolder)       \
    entry(describeName)         \
    entry(describeIn)           \
    entry(readLinkIn)           \
    entry(listFolder)           \
    entry(listIn)               \
    entry(canWriteIn)           \
    entry(createUnnamedIn)      \
    entry(nameUnnamedIn)        \
    entry(createNewIn)          \
    entry(renameIn)             \
    entry(removeIn)             \
    entry(openForReadingIn)     \
    entry(openOwnFileIn)        \
    entry(syncFolder)           \
    entry(openForReading)       \
    entry(makeBlocking)         \
    entry(describe)             \
    entry(readSomeAt)           \
    entry(writeSome)            \
    entry(setMode)              \
    entry(setOwner)             \
    entry(flush)                \
    entry(startWriteback)       \
    entry(sync)                 \
    entry(markInUse)            \
    entry(openUnusedIn)         \
    entry(removeOpenIn)         \
    entry(copyAccessIn)         \
    entry(closeFile)
// clang-format on

#define VARNOLO_OS_COUNT_CALL(entry) +1
static_assert(sizeof(Calls) == (0 VARNOLO_OS_CALLS(VARNOLO_OS_COUNT_CALL)) * sizeof(void (*)()),
              "VARNOLO_OS_CALLS names every entry of Calls");
#undef VARNOLO_OS_COUNT_CALL

// The table of a system's calls, from its functions of the entries' names:
// `constexpr Calls calls{VARNOLO_OS_CALLS(VARNOLO_OS_OWN_CALL)};`.
#define VARNOLO_OS_OWN_CALL(entry) .entry = entry,

// This system's own calls.
const Calls& systemCalls();

// The table in use: the system's, unless a test put another in place.
const Calls& calls();
// Puts `table` in use; it must stay until another is put in place. Not for
// use while another thread makes calls.
void useCalls(const Calls& table);

} // namespace varnolo::os
