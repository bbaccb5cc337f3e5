// The file calls in memory, for the web page (os/memory.h): one folder, the
// root, whose files are byte vectors. Open files and folders are numbered
// handles into tables of what they hold open, so that a file removed or
// replaced while it is open stays as it was for its readers.
#include "engine/os/memory.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "engine/os/calls.h"

namespace varnolo::os {

namespace {

constexpr std::uint64_t device = 1;
constexpr unsigned newFileMode = 0644;

struct Node {
    FileKind kind = FileKind::Regular;
    std::uint64_t id = 0;
    unsigned mode = newFileMode;
    std::vector<std::uint8_t> bytes;                      // a file's
    std::map<std::string, std::shared_ptr<Node>> entries; // a folder's
};

using NodePtr = std::shared_ptr<Node>;

struct OpenFile {
    NodePtr node;
    bool writable = false;
    std::uint64_t position = 0;
};

struct Memory {
    NodePtr root = std::make_shared<Node>(Node{.kind = FileKind::Folder, .id = 1, .mode = 0755});
    std::uint64_t lastId = 1;
    std::intptr_t lastHandle = -1;
    std::map<std::intptr_t, OpenFile> files;
    std::map<std::intptr_t, NodePtr> folders;

    NodePtr newFile() { return std::make_shared<Node>(Node{.kind = FileKind::Regular, .id = ++lastId}); }
};

Memory& store()
{
    static Memory state;
    return state;
}

// Only the root holds anything: a file's names are its entries there.
std::uint64_t namesOf(const Node& node)
{
    const auto& entries = store().root->entries;
    return static_cast<std::uint64_t>(std::count_if(
        entries.begin(), entries.end(), [&](const auto& entry) { return entry.second.get() == &node; }));
}

FileInfo infoOf(const Node& node)
{
    return {.kind = node.kind,
            .length = node.bytes.size(),
            .mode = node.mode,
            .links = node.kind == FileKind::Folder ? 1 : namesOf(node),
            .id = {device, node.id}};
}

bool fail(int error)
{
    errno = error;
    return false;
}

File failedFile(int error)
{
    errno = error;
    return File();
}

// Where `name` leads from the folder `from`: the folder the name's last part
// is in, and that part. Only the root holds anything, so every part before
// the last must be ".." or "." (or empty, between slashes). False, with
// errno set, when the way does not exist.
bool walk(const NodePtr& from, const std::filesystem::path& name, NodePtr& folder, std::string& last)
{
    folder = name.native().starts_with('/') ? store().root : from;
    const std::string& text = name.native();
    std::size_t start = 0;
    for (std::size_t slash; (slash = text.find('/', start)) != std::string::npos; start = slash + 1) {
        const std::string_view part(text.data() + start, slash - start);
        if (part.empty() || part == "." || part == "..")
            continue;
        const auto found = folder->entries.find(std::string(part));
        if (found == folder->entries.end())
            return fail(ENOENT);
        if (found->second->kind != FileKind::Folder)
            return fail(ENOTDIR);
        folder = found->second;
    }
    last = text.substr(start);
    return true;
}

// The node that `name` names from the folder `from`, or null with errno
// set.
NodePtr find(const NodePtr& from, const std::filesystem::path& name)
{
    NodePtr folder;
    std::string last;
    if (!walk(from, name, folder, last))
        return nullptr;
    if (last.empty() || last == "." || last == "..")
        return folder;
    const auto found = folder->entries.find(last);
    if (found == folder->entries.end()) {
        errno = ENOENT;
        return nullptr;
    }
    return found->second;
}

// A name that a new entry of `folder` may take, or an errno.
int newNameProblem(const NodePtr& folder, const std::filesystem::path& name)
{
    const std::string& text = name.native();
    if (text.empty())
        return ENOENT;
    if (text == "." || text == ".." || folder->entries.contains(text))
        return EEXIST;
    if (text.find('/') != std::string::npos)
        return ENOENT; // no folder but the root
    return 0;
}

const NodePtr& folderOf(const Folder& folder)
{
    return store().folders.at(folder.native().handle);
}

OpenFile& openFile(const File& file)
{
    return store().files.at(file.native());
}

File opened(NodePtr node, bool writable)
{
    Memory& m = store();
    m.files.emplace(++m.lastHandle, OpenFile{std::move(node), writable});
    return File(m.lastHandle);
}

bool openFolder(const Folder* from, const std::filesystem::path& name, Folder& folder)
{
    const NodePtr node = find(from && *from ? folderOf(*from) : store().root, name);
    if (!node)
        return false;
    if (node->kind != FileKind::Folder)
        return fail(ENOTDIR);
    Memory& m = store();
    m.folders.emplace(++m.lastHandle, node);
    folder = Folder(Folder::Native{m.lastHandle, {}});
    return true;
}

void closeFolder(const Folder::Native& folder)
{
    store().folders.erase(folder.handle);
}

bool describeNode(const NodePtr& node, FileInfo& info)
{
    if (!node)
        return false;
    info = infoOf(*node);
    return true;
}

bool describeFolder(const Folder& folder, FileInfo& info)
{
    return describeNode(folderOf(folder), info);
}

bool describeName(const std::filesystem::path& name, FileInfo& info)
{
    return describeNode(find(store().root, name), info);
}

bool describeIn(const Folder& folder, const std::filesystem::path& name, FileInfo& info)
{
    return describeNode(find(folderOf(folder), name), info);
}

bool readLinkIn(const Folder&, const std::filesystem::path&, std::filesystem::path&)
{
    return fail(EINVAL); // nothing here is a link
}

bool listFolder(const std::filesystem::path& folder, Hidden hidden,
                const std::function<void(NameView name, FileKind kind)>& take)
{
    const NodePtr node = find(store().root, folder);
    if (!node)
        return false;
    if (node->kind != FileKind::Folder)
        return fail(ENOTDIR);
    for (const auto& [name, entry] : node->entries) {
        if (hidden == Hidden::Left && name.starts_with('.'))
            continue;
        take(name, entry->kind);
    }
    return true;
}

bool listIn(const Folder& folder, const std::function<void(NameView name, FileKind kind)>& take)
{
    for (const auto& [name, entry] : folderOf(folder)->entries)
        take(name, entry->kind);
    return true;
}

bool canWriteIn(const Folder& folder, const std::filesystem::path& name)
{
    const NodePtr node = find(folderOf(folder), name);
    if (!node)
        return false;
    return node->kind == FileKind::Regular || fail(EISDIR);
}

File createUnnamedIn(const Folder&)
{
    return opened(store().newFile(), true);
}

bool nameUnnamedIn(const File& file, const Folder& folder, const std::filesystem::path& name)
{
    const NodePtr& into = folderOf(folder);
    if (const int problem = newNameProblem(into, name))
        return fail(problem);
    into->entries.emplace(name.native(), openFile(file).node);
    return true;
}

File createNewIn(const Folder& folder, const std::filesystem::path& name, NewRights)
{
    const NodePtr& into = folderOf(folder);
    if (const int problem = newNameProblem(into, name))
        return failedFile(problem);
    NodePtr node = store().newFile();
    into->entries.emplace(name.native(), node);
    return opened(std::move(node), true);
}

bool renameIn(const Folder& folder, const std::filesystem::path& from, const std::filesystem::path& to)
{
    const NodePtr& in = folderOf(folder);
    const auto moved = in->entries.find(from.native());
    if (moved == in->entries.end())
        return fail(ENOENT);
    if (from == to)
        return true;
    const auto replaced = in->entries.find(to.native());
    if (replaced != in->entries.end() && replaced->second->kind == FileKind::Folder)
        return fail(EISDIR);
    if (replaced == in->entries.end())
        if (const int problem = newNameProblem(in, to))
            return fail(problem);
    NodePtr node = moved->second;
    in->entries.erase(moved);
    in->entries[to.native()] = std::move(node);
    return true;
}

bool removeIn(const Folder& folder, const std::filesystem::path& name)
{
    NodePtr in;
    std::string last;
    const NodePtr node = find(folderOf(folder), name);
    if (!node || !walk(folderOf(folder), name, in, last))
        return false;
    if (node->kind == FileKind::Folder)
        return fail(EISDIR);
    in->entries.erase(last);
    return true;
}

File openForReadingIn(const Folder& folder, const std::filesystem::path& name)
{
    NodePtr node = find(folderOf(folder), name);
    if (!node)
        return File();
    return opened(std::move(node), false);
}

File openOwnFileIn(const Folder&, const std::filesystem::path&)
{
    return failedFile(ENOENT); // no open file here has a name
}

bool syncFolder(const Folder&)
{
    return true; // memory is all there is
}

File openForReading(const std::filesystem::path& name)
{
    NodePtr node = find(store().root, name);
    if (!node)
        return File();
    return opened(std::move(node), false);
}

bool makeBlocking(const File&)
{
    return true;
}

bool describe(const File& file, FileInfo& info)
{
    return describeNode(openFile(file).node, info);
}

long readSomeAt(const File& file, void* data, std::size_t size, std::uint64_t offset)
{
    const std::vector<std::uint8_t>& bytes = openFile(file).node->bytes;
    if (offset >= bytes.size())
        return 0;
    const std::size_t got = std::min<std::uint64_t>(size, bytes.size() - offset);
    std::memcpy(data, bytes.data() + offset, got);
    return static_cast<long>(got);
}

long writeSome(const File& file, const void* data, std::size_t size)
{
    OpenFile& open = openFile(file);
    if (!open.writable) {
        errno = EBADF;
        return -1;
    }
    std::vector<std::uint8_t>& bytes = open.node->bytes;
    try {
        if (bytes.size() < open.position + size)
            bytes.resize(open.position + size);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return -1;
    }
    std::memcpy(bytes.data() + open.position, data, size);
    open.position += size;
    return static_cast<long>(size);
}

bool setMode(const File& file, unsigned mode)
{
    openFile(file).node->mode = mode;
    return true;
}

bool setOwner(const File&, std::uint32_t, std::uint32_t)
{
    return true; // one user
}

bool flush(const File&)
{
    return true;
}

bool startWriteback(const File&)
{
    return true;
}

bool sync(const File&)
{
    return true;
}

// One page runs one report at a time: no other run looks.
File markInUse(const File&)
{
    return failedFile(ENOTSUP);
}

File openUnusedIn(const Folder&, const std::filesystem::path&)
{
    return failedFile(ENOTSUP); // no marks, as above
}

bool removeOpenIn(const Folder&, const std::filesystem::path&, const File&)
{
    return fail(ENOTSUP); // nothing is open by openUnusedIn()
}

bool copyAccessIn(const Folder&, const std::filesystem::path&, const File&)
{
    return true; // the permission bits are all there is
}

bool closeFile(std::intptr_t native)
{
    store().files.erase(native);
    return true;
}

constexpr Calls memoryCalls{VARNOLO_OS_CALLS(VARNOLO_OS_OWN_CALL)};

} // namespace

bool isUnnamedFileName(NameView)
{
    return false; // the unnamed files have no names here
}

std::string failureReason()
{
    return std::generic_category().message(errno);
}

void setUpLocaleWhenWording()
{}

const Calls& systemCalls()
{
    return memoryCalls;
}

namespace memory {

void putFile(std::string_view name, std::vector<std::uint8_t> bytes)
{
    NodePtr node = os::store().newFile();
    node->bytes = std::move(bytes);
    os::store().root->entries[std::string(name)] = std::move(node);
}

std::span<std::uint8_t> newFile(std::string_view name, std::size_t size)
{
    // The file of that name goes first, so that its memory may be reused.
    removeFile(name);
    putFile(name, std::vector<std::uint8_t>(size));
    return os::store().root->entries.at(std::string(name))->bytes;
}

std::optional<std::vector<std::uint8_t>> fileBytes(std::string_view name)
{
    const auto& entries = os::store().root->entries;
    const auto found = entries.find(std::string(name));
    if (found == entries.end() || found->second->kind != FileKind::Regular)
        return std::nullopt;
    return found->second->bytes;
}

std::optional<std::vector<std::uint8_t>> takeFile(std::string_view name)
{
    auto& entries = os::store().root->entries;
    const auto found = entries.find(std::string(name));
    if (found == entries.end() || found->second->kind != FileKind::Regular)
        return std::nullopt;
    NodePtr node = std::move(found->second);
    entries.erase(found);
    if (node.use_count() > 1)
        return node->bytes;
    return std::move(node->bytes);
}

void removeFile(std::string_view name)
{
    os::store().root->entries.erase(std::string(name));
}

void removeAll()
{
    os::store().root->entries.clear();
}

} // namespace memory

} // namespace varnolo::os
