// Runs the whole report on fuzzed game files with fuzzed filter values, in
// both layouts, and checks what must hold of every report; also feeds the
// texts to the number conversion and the name derivation.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/leading_number.h"
#include "engine/names.h"
#include "engine/report_run.h"
#include "fuzz_input.h"
#include "report_checks.h"

namespace {

namespace fs = std::filesystem;
using namespace varnolo;

constexpr const char* dateTime = "1/2/2004 3:04:05 PM";

// A folder of this process's own, in memory where the system has one.
const fs::path& workFolder()
{
    static const fs::path folder = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path path = base / ("varnolo-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Stands in for the desktop: commits the fuzzed filter and names the report.
class Desktop final : public Platform, public RunWindows {
public:
    Desktop(const FilterDialogValues& filter, fs::path report)
        : filter_(filter)
        , report_(std::move(report))
    {}

    void setClipboardText(const std::string&) override {}
    std::string dateTimeText() override { return dateTime; }
    void showError(const std::string& message) override { fuzz::require(false, message.c_str()); }
    void endProgram(int status) override { fuzz::require(status == 0, "the run ends with status 0"); }
    void hideMainWindow() override {}
    FilterAnswer askFilter(Module1& module) override
    {
        module.commit(filter_);
        committed_ = &module;
        return FilterAnswer::Continue;
    }
    void askReportFile(ReportFile& report) override
    {
        fuzz::require(!report.open(report_.string()), "the report file opens");
    }

    const Module1& module() const { return *committed_; }

private:
    FilterDialogValues filter_;
    fs::path report_;
    const Module1* committed_ = nullptr;
};

void checkTexts(const FilterDialogValues& v)
{
    for (const std::string* text : {&v.txtAuthor, &v.txtInit, &v.txtMG, &v.txtME, &v.txtML, &v.txtSG,
                                    &v.txtSE, &v.txtSL, &v.txtMSG, &v.txtMSE, &v.txtMSL}) {
        const double number = leadingNumber(*text);
        fuzz::require(!std::isnan(number) && !std::isinf(number), "a leading number is finite");
    }
    const DerivedNames names = deriveNames(v.txtAuthor);
    fuzz::require(names.scoreFile.ends_with("GHS") && names.reportFile.ends_with("_GHS.TXT"),
                  "derived names end as they should");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::RunInput input = fuzz::decodeInput({data, size});
    checkTexts(input.filter);
    fuzz::checkWideEntries(input.wideNumber);

    const fs::path& folder = workFolder();
    const std::string levelName = (folder / "LEVELS.LVL").string();
    const std::string scoreName = (folder / "LEVELS.GHS").string();
    writeFile(levelName, input.levelFile);
    if (input.scoreFile.empty())
        fs::remove(scoreName);
    else
        writeFile(scoreName, input.scoreFile);

    Desktop desktop(input.filter, folder / "report.txt");
    ReportRun run(desktop, desktop);
    fuzz::require(!run.run(levelName), "the game files open");
    fuzz::checkReport(readFile(folder / "report.txt"), levelName, scoreName, input.levelFile, input.scoreFile,
                      desktop.module(), dateTime);
    return 0;
}
