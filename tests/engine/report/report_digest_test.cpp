// Keeps the report's bytes as they were: the reports of a generated
// 100,000-level file must hash to the values recorded here, taken from the
// writer before it was rewritten for speed. The file reaches level 100000,
// whose number widens its long line.
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "support/game_files.h"
#include "support/row_name.h"
#include "support/temp_folder.h"

namespace varnolo {
namespace {

using testing::PrintTo;

constexpr std::uint64_t levelCount = 100'000;

// 64-bit FNV-1a.
std::uint64_t digest(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3;
    }
    return hash;
}

struct DigestCase {
    const char* name;
    void (*change)(FilterDialogValues&);
    std::uint64_t expected;
};

class ReportDigestTest : public ::testing::TestWithParam<DigestCase> {
protected:
    static void SetUpTestSuite()
    {
        dir = new testing::TempDir;
        testing::writeGameFiles({*dir / "LEVELS.LVL", *dir / "LEVELS.GHS"}, levelCount);
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }

    static testing::TempDir* dir;
};

testing::TempDir* ReportDigestTest::dir = nullptr;

TEST_P(ReportDigestTest, ReportBytesAreUnchanged)
{
    const DigestCase& c = GetParam();
    testing::FakeDesktop desktop;
    desktop.reportName = std::string(c.name) + ".txt";
    desktop.filter = [&c](Module1& module) {
        FilterDialogValues values = initialFilterValues();
        c.change(values);
        module.commit(values);
        return FilterAnswer::Continue;
    };
    ASSERT_EQ(testing::runReport(dir->path(), desktop, "LEVELS.LVL"), std::nullopt);
    ASSERT_TRUE(desktop.errors.empty()) << desktop.errors.front();
    const std::string report = dir->read(*desktop.reportName);
    EXPECT_EQ(digest(report), c.expected) << c.name << ": " << report.size() << " bytes";
}

void everyLevel(FilterDialogValues&)
{}

void shortLayout(FilterDialogValues& v)
{
    v.optLong = false;
}

// Only some levels: the short lines break between scattered numbers.
void hardAndDeadlyShort(FilterDialogValues& v)
{
    v.optLong = false;
    v.chkNoRat = v.chkKids = v.chkEasy = v.chkMed = false;
}

void oneAuthor(FilterDialogValues& v)
{
    v.chkAuthor = true;
    v.txtAuthor = "Bartholomew Whitfield-Jones";
}

INSTANTIATE_TEST_SUITE_P(Generated, ReportDigestTest,
                         ::testing::Values(DigestCase{"long", everyLevel, 2917583849059038137u},
                                           DigestCase{"short", shortLayout, 8921106597780621066u},
                                           DigestCase{"short-hard", hardAndDeadlyShort,
                                                      15868408251198099266u},
                                           DigestCase{"long-author", oneAuthor, 1018069476197986876u}));

} // namespace
} // namespace varnolo
