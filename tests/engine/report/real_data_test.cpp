#include <gtest/gtest.h>

#include "engine/report/report_run.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"

namespace varnolo {
namespace {

// The standard level set shipped with the game, where it is at hand.
class RealData : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path data = VARNOLO_GAME_DATA;
        if (!std::filesystem::exists(data / "LaserTank.lvl"))
            GTEST_SKIP() << "no LaserTank.lvl in " << data;
        std::filesystem::copy_file(data / "LaserTank.lvl", dir / "LaserTank.lvl");
        std::filesystem::copy_file(data / "LaserTank.ghs", dir / "LaserTank.ghs");
    }

    std::vector<std::string> lines()
    {
        EXPECT_FALSE(testing::runReport(dir.path(), desktop, "LaserTank.lvl"));
        const std::string text = dir.read("report.txt");
        std::vector<std::string> result;
        for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2)
            result.push_back(text.substr(start, end - start));
        return result;
    }

    testing::TempDir dir;
    testing::FakeDesktop desktop;
};

TEST_F(RealData, LongReportListsEveryLevel)
{
    const auto report = lines();
    ASSERT_EQ(report.size(), 2030u + 4u);
    EXPECT_EQ(report[0], "File names:  LaserTank.lvl  &  LaserTank.GHS");
    EXPECT_EQ(report[2], "    1 Boot Camp                    Jim Kindley                 E  103   46 Duck");
    for (std::size_t i = 2; i < 2032; ++i)
        EXPECT_EQ(report[i].size(), 79u) << report[i];
    EXPECT_EQ(report.back(), "Number of levels: 2030 of 2030.  Printing Date & Time: 1/2/2004 3:04:05 PM.");
}

TEST_F(RealData, DeadlyLevelsByKheper)
{
    desktop.filter = [](Module1& module) {
        FilterDialogValues v;
        v.chkAuthor = v.chkDead = v.optAND = v.optLong = true;
        v.txtAuthor = "Kheper";
        module.commit(v);
        return FilterAnswer::Continue;
    };
    const auto report = lines();
    ASSERT_GE(report.size(), 5u);
    for (std::size_t i = 2; i + 2 < report.size(); ++i)
        EXPECT_EQ(report[i].substr(35, 29), "Kheper                      D") << report[i];
    // Titles keep their bytes: "\xC9chafaudages" is the game's own spelling.
    EXPECT_NE(std::find(report.begin(), report.end(),
                        "  300 \xC9"
                        "chafaudages                 Kheper                      D  137  151 Ihab"),
              report.end());
}

} // namespace
} // namespace varnolo
