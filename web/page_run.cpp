// The report run in the web page: the page's Platform and RunWindows, and
// the calls its script makes into the engine.
//
// The page puts the files the user gave into the folder the run starts in,
// then runs the report at once with the Filter's values and the report's
// name as the page holds them, as varnolo-report does with its options.
// The report is left in that folder for the script to hand to the browser.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/file_error.h"
#include "engine/module1.h"
#include "engine/names.h"
#include "engine/native_path.h"
#include "engine/report_run.h"
#include "web/filter_values.h"

namespace varnolo {

namespace {

// The page's footerDateTime(): the current date and time in the browser's
// locale, as the bytes of the game's code page.
EM_JS(char*, pageDateTime, (), {
    const bytes = Module["footerDateTime"]();
    const at = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, at);
    HEAPU8[at + bytes.length] = 0;
    return at;
});

class PagePlatform : public Platform {
public:
    // The page's suggestion button asks the engine for the name itself.
    void setClipboardText(const std::string&) override {}
    std::string dateTimeText() override
    {
        char* text = pageDateTime();
        std::string dateTime(text);
        std::free(text);
        return dateTime;
    }
    void showError(const std::string& message) override { message_ = message; }
    void endProgram(int status) override { status_ = status; }

    const std::string& message() const { return message_; }
    int status() const { return status_; }

private:
    std::string message_;
    int status_ = 0;
};

class PageRunWindows : public RunWindows {
public:
    PageRunWindows(const FilterDialogValues& filter, std::string reportFile, PagePlatform& platform)
        : filter_(filter)
        , reportFile_(std::move(reportFile))
        , platform_(platform)
    {}

    void hideMainWindow() override {}
    FilterAnswer askFilter(Module1& module) override
    {
        module.commit(filter_);
        return FilterAnswer::Continue;
    }
    void askReportFile(ReportFile& report) override
    {
        if (auto problem = report.open(reportFile_))
            platform_.showError(*problem);
    }

private:
    const FilterDialogValues& filter_;
    std::string reportFile_;
    PagePlatform& platform_;
};

// What the last call has to say, kept for the script to read.
std::string answer;

const char* keep(std::string text)
{
    answer = std::move(text);
    return answer.c_str();
}

} // namespace

} // namespace varnolo

using namespace varnolo;

extern "C" {

// The Filter's values as it opens, in the form filterValuesText() gives.
EMSCRIPTEN_KEEPALIVE const char* varnolo_initial_values()
{
    return keep(filterValuesText(initialFilterValues()));
}

// The score file's name derived from the level file's name.
EMSCRIPTEN_KEEPALIVE const char* varnolo_score_name(const char* levelFile)
{
    return keep(deriveNames(levelFile).scoreFile);
}

// The suggested report name.
EMSCRIPTEN_KEEPALIVE const char* varnolo_report_name(const char* levelFile)
{
    return keep(deriveNames(levelFile).reportFile);
}

// The name of the score file the run reads with `levelFile`, in the same
// folder, by the engine's own rule: the derived name, else a name that
// differs only in case. Empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* varnolo_located_score(const char* levelFile)
{
    try {
        return keep(nameBytes(locateScoreFile(nativePath(deriveNames(levelFile).scoreFile)).filename()));
    } catch (const FileError&) {
        return keep({});
    }
}

// Runs the report of `levelFile` with the Filter's values (`filter`, `size`
// bytes of filterValuesText()) into `reportFile`. Returns 0 when the report
// is written; otherwise varnolo_message() tells why not.
EMSCRIPTEN_KEEPALIVE int varnolo_run(const char* levelFile, const char* reportFile, const char* filter,
                                     int size)
{
    answer.clear();
    const std::optional<FilterDialogValues> values =
        filterValuesFrom(std::string_view(filter, static_cast<std::size_t>(size)));
    if (!values) {
        keep("The Filter's values could not be read.");
        return 1;
    }
    PagePlatform platform;
    PageRunWindows windows(*values, reportFile, platform);
    ReportRun run(platform, windows);
    if (auto problem = run.run(levelFile)) {
        keep(*problem);
        return 1;
    }
    if (!platform.message().empty()) {
        keep(platform.message());
        return 1;
    }
    return platform.status();
}

EMSCRIPTEN_KEEPALIVE const char* varnolo_message()
{
    return answer.c_str();
}

} // extern "C"
