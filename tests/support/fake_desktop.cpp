#include "support/fake_desktop.h"

namespace varnolo::testing {

void FakeDesktop::setClipboardText(const std::string& text)
{
    calls.push_back("clipboard");
    clipboard = text;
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

} // namespace varnolo::testing
