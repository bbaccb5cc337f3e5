#include "windows/folder_listing.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/os/drives.h"
#include "engine/os/file.h"
#include "engine/os/names.h"

namespace varnolo {

namespace {

// `text` case-folded, as UTF-8.
std::string foldedKey(const QString& text)
{
    std::string key;
    key.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return text.toCaseFolded().toStdString();
        const char ascii = static_cast<char>(c.unicode());
        key.push_back(ascii >= 'A' && ascii <= 'Z' ? static_cast<char>(ascii - 'A' + 'a') : ascii);
    }
    return key;
}

} // namespace

FolderListing readFolder(const QByteArray& folder, std::error_code& error)
{
    FolderListing listing;
    const bool read =
        os::listFolder(pathOfName(folder), os::Hidden::Left, [&](os::NameView entry, os::FileKind kind) {
            if (kind != os::FileKind::Folder && kind != os::FileKind::Regular)
                return;
            QByteArray name = QByteArray::fromStdString(os::nameBytes(entry));
            QString text = readableName(name);
            (kind == os::FileKind::Folder ? listing.folders : listing.files)
                .append({std::move(name), std::move(text)});
        });
    if (!read) {
        error.assign(errno, std::generic_category());
        return {};
    }
    error.clear();
    sortIgnoringCase(listing.folders);
    sortIgnoringCase(listing.files);
    return listing;
}

QByteArray currentFolder()
{
    std::error_code error;
    return nameBytesOf(std::filesystem::current_path(error));
}

void enterFolder(const QByteArray& folder, std::error_code& error)
{
    if (os::enterFolder(pathOfName(folder)))
        error.clear();
    else
        error.assign(errno, std::generic_category());
}

void sortIgnoringCase(QList<ListedName>& names)
{
    // Each name's key is made once: its case-folded text as UTF-8, whose
    // bytes compare as the text's characters do; short keys stay inside
    // the string, so comparing them reads no other memory. The sort moves
    // keys and places only; the names are put in order once at the end.
    struct Keyed {
        std::string key;
        qsizetype place;
    };
    ListedName* const name = names.data();
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        keyed.push_back({foldedKey(name[i].text), i});
    std::sort(keyed.begin(), keyed.end(), [name](const Keyed& a, const Keyed& b) {
        if (const int order = a.key.compare(b.key))
            return order < 0;
        const ListedName& first = name[a.place];
        const ListedName& second = name[b.place];
        if (const int order = QStringView(first.text).compare(second.text))
            return order < 0;
        return first.bytes < second.bytes;
    });
    QList<ListedName> sorted;
    sorted.reserve(names.size());
    for (const Keyed& k : keyed)
        sorted.append(std::move(name[k.place]));
    names = std::move(sorted);
}

} // namespace varnolo
