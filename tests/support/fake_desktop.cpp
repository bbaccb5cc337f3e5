#include "support/fake_desktop.h"

#include "support/current_folder.h"

namespace varnolo::testing {

void FakeDesktop::setClipboardName(const std::filesystem::path& name)
{
    calls.push_back("clipboard");
    clipboard = name;
}

std::string FakeDesktop::dateTimeText()
{
    return dateTime;
}

void FakeDesktop::showError(const std::string& message)
{
    calls.push_back("error");
    errors.push_back(message);
}

void FakeDesktop::endProgram(int status)
{
    calls.push_back("end " + std::to_string(status));
    endStatus = status;
}

void FakeDesktop::hideMainWindow()
{
    calls.push_back("hide");
}

FilterAnswer FakeDesktop::askFilter(Module1& module)
{
    calls.push_back("filter");
    return filter(module);
}

void FakeDesktop::askReportFile(ReportFile& report)
{
    calls.push_back("report file");
    if (reportName)
        reportProblem = report.open(*reportName);
}

std::optional<std::string> runReport(const std::filesystem::path& folder, FakeDesktop& desktop,
                                     const std::filesystem::path& levelFile)
{
    CurrentFolder here(folder);
    ReportRun run(desktop, desktop);
    return run.run(levelFile);
}

} // namespace varnolo::testing
