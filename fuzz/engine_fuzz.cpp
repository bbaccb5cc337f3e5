// Runs the whole report on fuzzed game files with fuzzed filter values, in
// both layouts, and checks what must hold of every report; also feeds the
// texts to the number conversion and the name derivation.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/report/derived_names.h"
#include "engine/report/report_run.h"
#include "engine/text/leading_number.h"
#include "fuzz_input.h"
#include "report_checks.h"
#include "support/fake_desktop.h"
#include "support/temp_folder.h"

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

void checkTexts(const FilterDialogValues& v)
{
    for (const std::string* text : {&v.txtAuthor, &v.txtInit, &v.txtMG, &v.txtME, &v.txtML, &v.txtSG,
                                    &v.txtSE, &v.txtSL, &v.txtMSG, &v.txtMSE, &v.txtMSL}) {
        const double number = leadingNumber(*text);
        fuzz::require(!std::isnan(number) && !std::isinf(number), "a leading number is finite");
    }
    const DerivedNames names = deriveNames(v.txtAuthor);
    fuzz::require(names.scoreFile.native().ends_with("GHS") &&
                      names.reportFile.native().ends_with("_GHS.TXT"),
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

    // Stands in for the desktop: commits the fuzzed filter and names the report.
    testing::FakeDesktop desktop;
    desktop.dateTime = dateTime;
    const Module1* committed = nullptr;
    desktop.filter = [&](Module1& module) {
        module.commit(input.filter);
        committed = &module;
        return FilterAnswer::Continue;
    };
    desktop.reportName = (folder / "report.txt").string();
    ReportRun run(desktop, desktop);
    fuzz::require(!run.run(levelName), "the game files open");
    fuzz::require(!desktop.reportProblem, "the report file opens");
    fuzz::require(desktop.errors.empty(), desktop.errors.empty() ? "" : desktop.errors.front().c_str());
    fuzz::require(desktop.endStatus == 0, "the run ends with status 0");
    fuzz::checkReport(testing::readFile(folder / "report.txt"), levelName, scoreName, input.levelFile,
                      input.scoreFile, *committed, dateTime);
    return 0;
}
