// A run that meets a resource it cannot have shows the error in a message
// box, as any file error, and ends with status 1.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <new>

#include "app/qt_platform.h"
#include "support/current_folder.h"
#include "support/fake_desktop.h"
#include "support/game_records.h"
#include "support/temp_folder.h"

namespace varnolo {
namespace {

// The program's platform, but the footer's date asks for memory that is not
// there, and the end is noted instead of ending the tests.
class NoMemoryPlatform : public QtPlatform {
public:
    std::string dateTimeText() override { throw std::bad_alloc(); }
    void endProgram(int status) override { endStatus = status; }
    std::optional<int> endStatus;
};

TEST(RunError, MemoryThatCannotBeHadShowsInAMessageBox)
{
    testing::TempDir dir;
    dir.write("LEVELS.LVL", testing::levelFile({{"One", "a", 2}}));
    dir.write("report.txt", "earlier report");
    testing::CurrentFolder here(dir.path());
    testing::FakeDesktop windows;
    NoMemoryPlatform platform;
    QString shown;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    EXPECT_FALSE(ReportRun(platform, windows).run("LEVELS.LVL"));
    EXPECT_EQ(shown.toStdString(),
              "Cannot write the report file \"report.txt\": there is not enough memory.");
    EXPECT_EQ(platform.endStatus, 1);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"LEVELS.LVL", "report.txt"}));
    EXPECT_EQ(dir.read("report.txt"), "earlier report");
}

} // namespace
} // namespace varnolo
