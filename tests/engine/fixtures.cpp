/*
 * Builds level and score records as byte strings of fixed size and joins them into whole game
 * files, which a test writes into a temporary folder for a run to read. The fake desktop then
 * answers the run's questions from its public fields and logs what it is asked to do in one list,
 * so a test can check the order across different kinds of call. The folder objects undo their
 * effect on destruction.
 */
#include "fixtures.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace varnolo::testing {

namespace {

// Swaps out exactly as many bytes as it puts in, so the record keeps its length and later fields
// their offsets. Text of the full width or longer is cut and gets no NUL: "ABCDE" in a width of 4
// leaves "ABCD".
void put(std::string& bytes, std::size_t offset, const std::string& text, std::size_t width)
{
    bytes.replace(offset, std::min(text.size(), width), text.substr(0, width));
}

} // namespace

std::string levelBytes(const Level& level)
{
    std::string bytes(576, '\0');
    bytes[0] = 'x'; // the level's map, which the report never reads
    put(bytes, 256, level.title, 29);
    put(bytes, 543, level.author, 29);
    bytes[574] = static_cast<char>(level.difficulty);
    return bytes;
}

std::string scoreBytes(const Score& score)
{
    std::string bytes(10, '\0');
    // Low byte first: 300 is 0x012C, stored as 0x2C, then 0x01.
    bytes[0] = static_cast<char>(score.m & 0xFF);
    bytes[1] = static_cast<char>(score.m >> 8);
    bytes[2] = static_cast<char>(score.s & 0xFF);
    bytes[3] = static_cast<char>(score.s >> 8);
    put(bytes, 4, score.initials, 4);
    return bytes;
}

std::string levelFile(const std::vector<Level>& levels)
{
    std::string bytes;
    for (const Level& level : levels)
        bytes += levelBytes(level);
    return bytes;
}

std::string scoreFile(const std::vector<Score>& scores)
{
    std::string bytes;
    for (const Score& score : scores)
        bytes += scoreBytes(score);
    return bytes;
}

TempDir::TempDir()
{
    std::random_device seed;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory returns false when the folder already exists, so a taken name leads to
    // another number; other failures throw.
    do {
        path_ = base / ("varnolo-test-" + std::to_string(seed()));
    } while (!std::filesystem::create_directory(path_));
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // A test may have taken away the owner's access, which would stop the removal. The error code
    // keeps both calls from throwing out of the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

std::string TempDir::read(const std::string& name) const
{
    return readFile(path_ / name);
}

std::vector<std::string> TempDir::names() const
{
    std::vector<std::string> result;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        result.push_back(entry.path().filename().string());
    // Directory iteration has no set order, and callers compare whole lists.
    std::sort(result.begin(), result.end());
    return result;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that is empty or cannot be opened gives an empty string either way.
    bytes << in.rdbuf();
    return bytes.str();
}

FilterDialogValues initialFilter()
{
    FilterDialogValues v;
    v.chkMG = true;
    v.txtMG = "0";
    v.chkSG = true;
    v.txtSG = "0";
    v.chkNoRat = v.chkKids = v.chkEasy = v.chkMed = v.chkHard = v.chkDead = true;
    v.optLong = true;
    return v;
}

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
    // Without a name the report stays unopened, and reportProblem keeps its value.
    if (reportName)
        reportProblem = report.open(*reportName);
}

CurrentFolder::CurrentFolder(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

CurrentFolder::~CurrentFolder()
{
    std::filesystem::current_path(previous_);
}

} // namespace varnolo::testing
