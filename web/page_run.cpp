// The report run in the web page: the page's Platform and RunWindows, and
// the calls its script makes into the engine.
//
// The files the user gave are in the engine's memory (os/memory.h); the
// page runs the report at once with the Filter's values and the report's
// name as the page holds them, as varnolo-report does with its options, and
// takes the finished report out of memory for the browser to save. The
// page has two engines: the one of its window, which holds only the files'
// names and checks what the user chose, and the one of its worker, which
// holds the files and makes the report.
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/os/memory.h"
#include "engine/os/names.h"
#include "engine/report/derived_names.h"
#include "engine/report/file_error.h"
#include "engine/report/module1.h"
#include "engine/report/report_run.h"
#include "engine/text/code_page.h"
#include "engine/text/utf16.h"
#include "engine/text/utf8.h"
#include "web/filter_values.h"

namespace varnolo {

namespace {

// The page's footerDateTime(), the current date and time in the browser's
// locale, as UTF-16 units ended by a 0.
EM_JS(char16_t*, pageDateTime, (), {
    const text = Module["footerDateTime"]();
    const at = _malloc(2 * text.length + 2);
    for (let i = 0; i < text.length; ++i)
        HEAPU16[(at >>> 1) + i] = text.charCodeAt(i);
    HEAPU16[(at >>> 1) + text.length] = 0;
    return at;
});

class PagePlatform : public Platform {
public:
    // The page's suggestion button asks the engine for the name itself.
    void setClipboardName(const std::filesystem::path&) override {}
    // In the game's code page, as the programs write it.
    std::string dateTimeText() override
    {
        char16_t* text = pageDateTime();
        const std::string dateTime = dateTimeToCodePage(text);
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

// Whether a run writes the report or only checks that it can be made.
enum class RunMode { Write, Check };

class PageRunWindows : public RunWindows {
public:
    PageRunWindows(const FilterDialogValues& filter, std::string reportFile, PagePlatform& platform,
                   RunMode mode)
        : filter_(filter)
        , reportFile_(std::move(reportFile))
        , platform_(platform)
        , mode_(mode)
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
        else if (mode_ == RunMode::Check)
            report.discard(); // the name is good: the run ends with nothing written
    }

private:
    const FilterDialogValues& filter_;
    std::string reportFile_;
    PagePlatform& platform_;
    RunMode mode_;
};

// What the last call has to say, kept for the script to read.
std::string answer;
// The last report made, until the script has taken it.
std::vector<std::uint8_t> report;

const char* keep(std::string text)
{
    answer = std::move(text);
    return answer.c_str();
}

std::string utf8(char32_t c)
{
    std::u16string units;
    utf16::append(units, c);
    return toUtf8(units);
}

// Whether the Filter's values can be committed, as varnolo_check_filter()
// answers.
int checkFilter(const char* filter, int size)
{
    answer.clear();
    const auto values = filterValuesFrom(std::string_view(filter, static_cast<std::size_t>(size)));
    if (const auto* problem = std::get_if<UnwritableText>(&values)) {
        keep(problem->control + "\tThe character '" + utf8(problem->character) + "' in " + problem->caption +
             " cannot be written in the game files' code page.");
        return 2;
    }
    if (!std::holds_alternative<FilterDialogValues>(values)) {
        keep("The Filter's values could not be read.");
        return 1;
    }
    return 0;
}

// The run of varnolo_run() and varnolo_check_run().
int runReport(const char* levelFile, const char* reportFile, const char* filter, int size, RunMode mode)
{
    std::vector<std::uint8_t>().swap(report);
    if (const int problem = checkFilter(filter, size))
        return problem;
    const auto values = filterValuesFrom(std::string_view(filter, static_cast<std::size_t>(size)));
    PagePlatform platform;
    PageRunWindows windows(std::get<FilterDialogValues>(values), reportFile, platform, mode);
    ReportRun run(platform, windows);
    if (auto problem = run.run(levelFile)) {
        keep(*problem);
        return 1;
    }
    if (!platform.message().empty()) {
        keep(platform.message());
        return 1;
    }
    // The report leaves the engine's memory for the browser's.
    if (platform.status() == 0 && mode == RunMode::Write)
        report = os::memory::takeFile(reportFile).value_or(std::vector<std::uint8_t>());
    return platform.status();
}

} // namespace

} // namespace varnolo

using namespace varnolo;

extern "C" {

// Puts the file `name` given by the user, of `size` bytes, beside the
// others, and returns where the script puts its bytes; null when there is
// not the memory for it.
EMSCRIPTEN_KEEPALIVE std::uint8_t* varnolo_new_file(const char* name, double size)
{
    if (!(size >= 0 && size <= static_cast<double>(std::vector<std::uint8_t>().max_size())))
        return nullptr;
    try {
        return os::memory::newFile(name, static_cast<std::size_t>(size)).data();
    } catch (const std::exception&) { // no memory, or more than a vector holds
        os::memory::removeFile(name);
        return nullptr;
    }
}

// Forgets every file given.
EMSCRIPTEN_KEEPALIVE void varnolo_remove_files()
{
    os::memory::removeAll();
}

// The names of the Filter's controls, as filterControlsJson() gives them.
EMSCRIPTEN_KEEPALIVE const char* varnolo_filter_controls()
{
    return keep(filterControlsJson());
}

// The Filter's values as it opens, as filterValuesJson() gives them.
EMSCRIPTEN_KEEPALIVE const char* varnolo_initial_values()
{
    return keep(filterValuesJson(initialFilterValues()));
}

// The score file's name derived from the level file's name.
EMSCRIPTEN_KEEPALIVE const char* varnolo_score_name(const char* levelFile)
{
    return keep(os::nameBytes(deriveNames(levelFile).scoreFile));
}

// The suggested report name.
EMSCRIPTEN_KEEPALIVE const char* varnolo_report_name(const char* levelFile)
{
    return keep(os::nameBytes(deriveNames(levelFile).reportFile));
}

// The name of the score file the run reads with `levelFile`, by the
// engine's own rule: the derived name, else a name that differs only in
// case. Empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* varnolo_located_score(const char* levelFile)
{
    try {
        return keep(os::nameBytes(locateScoreFile(deriveNames(levelFile).scoreFile).filename()));
    } catch (const FileError&) {
        return keep({});
    }
}

// Whether the Filter's values (as varnolo_run() takes them) can be
// committed: 0 when they can, else as varnolo_run() answers.
EMSCRIPTEN_KEEPALIVE int varnolo_check_filter(const char* filter, int size)
{
    return checkFilter(filter, size);
}

// Runs the report of `levelFile` with the Filter's values (`filter`, `size`
// bytes, as filterValuesFrom() reads them) into `reportFile`. Returns 0 when
// the report is made, and varnolo_report() holds it; 2 when a typed text
// cannot be written in the game's code page, and varnolo_message() names
// its box, a tab, and the message; 1 when the run fails, and
// varnolo_message() tells why.
EMSCRIPTEN_KEEPALIVE int varnolo_run(const char* levelFile, const char* reportFile, const char* filter,
                                     int size)
{
    return runReport(levelFile, reportFile, filter, size, RunMode::Write);
}

// Whether varnolo_run() with the same values would make the report, as far
// as the files' names tell: it answers as varnolo_run() does, its reasons
// too, but reads no record and writes nothing.
EMSCRIPTEN_KEEPALIVE int varnolo_check_run(const char* levelFile, const char* reportFile, const char* filter,
                                           int size)
{
    return runReport(levelFile, reportFile, filter, size, RunMode::Check);
}

EMSCRIPTEN_KEEPALIVE const char* varnolo_message()
{
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* varnolo_report()
{
    return report.data();
}

EMSCRIPTEN_KEEPALIVE double varnolo_report_size()
{
    return static_cast<double>(report.size());
}

// Gives back the memory of the last report, once the script has it.
EMSCRIPTEN_KEEPALIVE void varnolo_forget_report()
{
    std::vector<std::uint8_t>().swap(report);
}

} // extern "C"
