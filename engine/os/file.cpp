// The calls of os/file.h, forwarded to the table in use.
#include "engine/os/file.h"

#include <utility>

#include "engine/os/calls.h"

namespace varnolo::os {

namespace {

const Calls* inUse = nullptr;

} // namespace

const Calls& calls()
{
    return inUse ? *inUse : systemCalls();
}

void useCalls(const Calls& table)
{
    inUse = &table;
}

File::~File()
{
    close();
}

File& File::operator=(File&& other) noexcept
{
    if (this != &other) {
        close();
        native_ = other.release();
    }
    return *this;
}

std::intptr_t File::release()
{
    return std::exchange(native_, -1);
}

bool File::close()
{
    return native_ == -1 || calls().closeFile(release());
}

Folder::~Folder()
{
    if (*this)
        calls().closeFolder(native_);
}

Folder::Folder(Folder&& other) noexcept
    : native_{std::exchange(other.native_.handle, -1), std::move(other.native_.path)}
{
    other.native_.path.clear();
}

Folder& Folder::operator=(Folder&& other) noexcept
{
    if (this != &other) {
        if (*this)
            calls().closeFolder(native_);
        native_.handle = std::exchange(other.native_.handle, -1);
        native_.path = std::move(other.native_.path);
        other.native_.path.clear();
    }
    return *this;
}

bool Folder::open(const std::filesystem::path& name)
{
    return calls().openFolder(nullptr, name, *this);
}

bool Folder::open(const Folder& from, const std::filesystem::path& name)
{
    return calls().openFolder(&from, name, *this);
}

bool Folder::describe(FileInfo& info) const
{
    return calls().describeFolder(*this, info);
}

File openForReading(const std::filesystem::path& name)
{
    return calls().openForReading(name);
}

bool makeBlocking(const File& file)
{
    return calls().makeBlocking(file);
}

bool describe(const File& file, FileInfo& info)
{
    return calls().describe(file, info);
}

bool describeName(const std::filesystem::path& name, FileInfo& info)
{
    return calls().describeName(name, info);
}

bool describeIn(const Folder& folder, const std::filesystem::path& name, FileInfo& info)
{
    return calls().describeIn(folder, name, info);
}

bool readLinkIn(const Folder& folder, const std::filesystem::path& name, std::filesystem::path& text)
{
    return calls().readLinkIn(folder, name, text);
}

long readSomeAt(const File& file, void* data, std::size_t size, std::uint64_t offset)
{
    return calls().readSomeAt(file, data, size, offset);
}

long writeSome(const File& file, const void* data, std::size_t size)
{
    return calls().writeSome(file, data, size);
}

bool setMode(const File& file, unsigned mode)
{
    return calls().setMode(file, mode);
}

bool setOwner(const File& file, std::uint32_t owner, std::uint32_t group)
{
    return calls().setOwner(file, owner, group);
}

bool flush(const File& file)
{
    return calls().flush(file);
}

bool startWriteback(const File& file)
{
    return calls().startWriteback(file);
}

bool sync(const File& file)
{
    return calls().sync(file);
}

bool canWriteIn(const Folder& folder, const std::filesystem::path& name)
{
    return calls().canWriteIn(folder, name);
}

File createUnnamedIn(const Folder& folder)
{
    return calls().createUnnamedIn(folder);
}

bool nameUnnamedIn(const File& file, const Folder& folder, const std::filesystem::path& name)
{
    return calls().nameUnnamedIn(file, folder, name);
}

File createNewIn(const Folder& folder, const std::filesystem::path& name, NewRights rights)
{
    return calls().createNewIn(folder, name, rights);
}

bool renameIn(const Folder& folder, const std::filesystem::path& from, const std::filesystem::path& to)
{
    return calls().renameIn(folder, from, to);
}

bool removeIn(const Folder& folder, const std::filesystem::path& name)
{
    return calls().removeIn(folder, name);
}

File openForReadingIn(const Folder& folder, const std::filesystem::path& name)
{
    return calls().openForReadingIn(folder, name);
}

File openOwnFileIn(const Folder& folder, const std::filesystem::path& name)
{
    return calls().openOwnFileIn(folder, name);
}

File markInUse(const File& file)
{
    return calls().markInUse(file);
}

File openUnusedIn(const Folder& folder, const std::filesystem::path& name)
{
    return calls().openUnusedIn(folder, name);
}

bool removeOpenIn(const Folder& folder, const std::filesystem::path& name, const File& file)
{
    return calls().removeOpenIn(folder, name, file);
}

bool copyAccessIn(const Folder& folder, const std::filesystem::path& name, const File& to)
{
    return calls().copyAccessIn(folder, name, to);
}

bool listIn(const Folder& folder, const std::function<void(NameView name, FileKind kind)>& take)
{
    return calls().listIn(folder, take);
}

bool syncFolder(const Folder& folder)
{
    return calls().syncFolder(folder);
}

bool listFolder(const std::filesystem::path& folder, Hidden hidden,
                const std::function<void(NameView name, FileKind kind)>& take)
{
    return calls().listFolder(folder, hidden, take);
}

} // namespace varnolo::os
