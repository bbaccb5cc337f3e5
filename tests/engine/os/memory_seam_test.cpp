// The web page's files in memory behind the seam's calls: the same answers
// as a POSIX file system gives the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/os/file.h"
#include "engine/os/memory.h"

namespace varnolo::os {
namespace {

std::vector<std::uint8_t> bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::string readAll(const File& file)
{
    std::string text;
    char block[4];
    for (long got; (got = readSomeAt(file, block, sizeof block, text.size())) > 0;)
        text.append(block, static_cast<std::size_t>(got));
    return text;
}

void write(const File& file, const std::string& text)
{
    ASSERT_EQ(writeSome(file, text.data(), text.size()), static_cast<long>(text.size()));
}

class MemorySeam : public ::testing::Test {
protected:
    void SetUp() override
    {
        memory::removeAll();
        ASSERT_TRUE(folder.open(""));
    }

    Folder folder;
};

TEST_F(MemorySeam, GivenFileReadsBackWithItsLengthAndKind)
{
    memory::putFile("LEVELS.LVL", bytes("level bytes"));
    const File file = openForReading("LEVELS.LVL");
    ASSERT_TRUE(file);
    FileInfo info;
    ASSERT_TRUE(describe(file, info));
    EXPECT_EQ(info.kind, FileKind::Regular);
    EXPECT_EQ(info.length, 11u);
    EXPECT_EQ(readAll(file), "level bytes");
    char byte;
    EXPECT_EQ(readSomeAt(file, &byte, 1, 11), 0) << "nothing beyond the end";
}

TEST_F(MemorySeam, UnnamedFileTakesOnlyAFreeName)
{
    const File report = createUnnamedIn(folder);
    ASSERT_TRUE(report);
    write(report, "report");
    FileInfo info;
    EXPECT_FALSE(describeIn(folder, "r.txt", info)) << "no name before it is given one";
    ASSERT_TRUE(nameUnnamedIn(report, folder, "r.txt"));
    EXPECT_EQ(memory::fileBytes("r.txt"), bytes("report"));

    const File other = createUnnamedIn(folder);
    EXPECT_FALSE(nameUnnamedIn(other, folder, "r.txt"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(memory::fileBytes("r.txt"), bytes("report"));
}

TEST_F(MemorySeam, RenameReplacesWhileAFileOpenBeforeKeepsItsBytes)
{
    memory::putFile("old.txt", bytes("old"));
    const File reader = openForReading("old.txt");
    const File temp = createNewIn(folder, ".part");
    ASSERT_TRUE(temp);
    write(temp, "new");
    EXPECT_FALSE(createNewIn(folder, ".part"));
    EXPECT_EQ(errno, EEXIST);
    ASSERT_TRUE(renameIn(folder, ".part", "old.txt"));
    EXPECT_EQ(memory::fileBytes("old.txt"), bytes("new"));
    EXPECT_FALSE(memory::fileBytes(".part"));
    EXPECT_EQ(readAll(reader), "old");
    ASSERT_TRUE(removeIn(folder, "old.txt"));
    EXPECT_FALSE(memory::fileBytes("old.txt"));
}

TEST_F(MemorySeam, NewFileIsFilledInPlaceAndReplacesOneOpenBefore)
{
    memory::putFile("LEVELS.LVL", bytes("old"));
    const File reader = openForReading("LEVELS.LVL");
    const std::span<std::uint8_t> place = memory::newFile("LEVELS.LVL", 5);
    ASSERT_EQ(place.size(), 5u);
    EXPECT_EQ(memory::fileBytes("LEVELS.LVL"), std::vector<std::uint8_t>(5)) << "all 0 until filled";
    std::copy_n("bytes", 5, place.begin());
    EXPECT_EQ(readAll(openForReading("LEVELS.LVL")), "bytes");
    EXPECT_EQ(readAll(reader), "old");
}

TEST_F(MemorySeam, TakenFileLeavesTheFolderAndAReaderKeepsItsBytes)
{
    const File report = createUnnamedIn(folder);
    write(report, "report");
    ASSERT_TRUE(nameUnnamedIn(report, folder, "r.txt"));
    EXPECT_EQ(memory::takeFile("r.txt"), bytes("report")) << "still open for writing: copied";
    EXPECT_EQ(readAll(report), "report");
    FileInfo info;
    EXPECT_FALSE(describeIn(folder, "r.txt", info));

    memory::putFile("alone.txt", bytes("alone"));
    EXPECT_EQ(memory::takeFile("alone.txt"), bytes("alone"));
    EXPECT_FALSE(memory::takeFile("alone.txt"));
}

TEST_F(MemorySeam, OneFileHasOneIdentityAndTwoFilesTwo)
{
    memory::putFile("a", bytes("x"));
    memory::putFile("b", bytes("x"));
    FileInfo first, again, other;
    ASSERT_TRUE(describe(openForReading("a"), first));
    ASSERT_TRUE(describeIn(folder, "a", again));
    ASSERT_TRUE(describeName("b", other));
    EXPECT_EQ(first.id, again.id);
    EXPECT_NE(first.id, other.id);
}

TEST_F(MemorySeam, ListsTheHiddenNamesOnlyWhenAsked)
{
    memory::putFile("a.ghs", bytes(""));
    memory::putFile(".hidden", bytes(""));
    const auto listed = [](Hidden hidden) {
        std::vector<std::string> names;
        EXPECT_TRUE(listFolder(".", hidden, [&](NameView name, FileKind) { names.emplace_back(name); }));
        return names;
    };
    EXPECT_EQ(listed(Hidden::Left), std::vector<std::string>{"a.ghs"});
    EXPECT_EQ(listed(Hidden::Listed), (std::vector<std::string>{".hidden", "a.ghs"}));
}

struct Failure {
    const char* name;
    std::function<bool(const Folder&)> call;
    int error;
};

TEST_F(MemorySeam, WhatIsNotThereFailsWithTheReasonPosixGives)
{
    memory::putFile("file", bytes("x"));
    const Failure failures[] = {
        {"a missing file", [](const Folder&) { return static_cast<bool>(openForReading("none")); }, ENOENT},
        {"a file as a folder", [](const Folder&) { return Folder().open("file"); }, ENOTDIR},
        {"a missing folder", [](const Folder&) { return Folder().open("sub"); }, ENOENT},
        {"a name under a file",
         [](const Folder&) {
             FileInfo info;
             return describeName("file/x", info);
         },
         ENOTDIR},
        {"a new file in a missing folder",
         [](const Folder& in) { return static_cast<bool>(createNewIn(in, "sub/x")); }, ENOENT},
        {"removing a missing file", [](const Folder& in) { return removeIn(in, "none"); }, ENOENT},
        {"removing the folder", [](const Folder& in) { return removeIn(in, "."); }, EISDIR},
        {"renaming a missing file", [](const Folder& in) { return renameIn(in, "none", "x"); }, ENOENT},
        {"writing a file opened for reading",
         [](const Folder&) { return writeSome(openForReading("file"), "x", 1) >= 0; }, EBADF},
        {"a link's text",
         [](const Folder& in) {
             std::filesystem::path text;
             return readLinkIn(in, "file", text);
         },
         EINVAL},
    };
    for (const Failure& failure : failures) {
        errno = 0;
        EXPECT_FALSE(failure.call(folder)) << failure.name;
        EXPECT_EQ(errno, failure.error) << failure.name;
    }
}

} // namespace
} // namespace varnolo::os
