// Feeds arbitrary bytes to the engine as a level record, a score record and
// the eleven texts of the filter dialog, and checks what must always hold.
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/leading_number.h"
#include "engine/module1.h"
#include "engine/names.h"
#include "engine/report_layout.h"

namespace {

using namespace varnolo;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// The i-th of the texts separated by newlines, or "".
std::string_view field(std::string_view texts, int i)
{
    for (; i > 0; --i) {
        const auto end = texts.find('\n');
        if (end == std::string_view::npos)
            return {};
        texts.remove_prefix(end + 1);
    }
    return texts.substr(0, texts.find('\n'));
}

FilterDialogValues valuesFrom(std::string_view texts, std::uint8_t ticks)
{
    FilterDialogValues v;
    v.chkAuthor = ticks & 1;
    v.chkInit = ticks & 2;
    v.chkMG = v.chkME = v.chkML = ticks & 4;
    v.chkSG = v.chkSE = v.chkSL = ticks & 8;
    v.chkMSG = v.chkMSE = v.chkMSL = ticks & 16;
    v.chkNoRat = v.chkKids = v.chkEasy = v.chkMed = v.chkHard = v.chkDead = ticks & 32;
    v.optAND = ticks & 64;
    v.optLong = ticks & 128;
    std::string* texts_[] = {&v.txtAuthor, &v.txtInit, &v.txtMG,  &v.txtME,  &v.txtML, &v.txtSG,
                             &v.txtSE,     &v.txtSL,   &v.txtMSG, &v.txtMSE, &v.txtMSL};
    int i = 0;
    for (std::string* text : texts_)
        *text = field(texts, i++);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t records = LevelRecord::size + ScoreRecord::size + 1;
    if (size < records)
        return 0;
    const LevelRecord level(std::span<const std::uint8_t, LevelRecord::size>(data, LevelRecord::size));
    const ScoreRecord score(
        std::span<const std::uint8_t, ScoreRecord::size>(data + LevelRecord::size, ScoreRecord::size));
    const std::uint8_t ticks = data[records - 1];
    const std::string_view texts(reinterpret_cast<const char*>(data + records), size - records);

    Module1 module;
    module.commit(valuesFrom(texts, ticks));
    require(module.settings().sAuthor.size() == 29 && module.settings().sInit.size() == 4);
    const bool selected = module.isSelected(level, score);
    require(!selected || difficultyLetter(level.difficulty()) != '?');

    std::string line;
    appendLongEntry(line, 1 + ticks, level, score);
    require(line.size() == 81 && line.ends_with("\r\n"));

    const double number = leadingNumber(texts);
    require(!std::isnan(number) && !std::isinf(number));

    const DerivedNames names = deriveNames(texts);
    require(names.scoreFile.ends_with("GHS") && names.reportFile.ends_with("_GHS.TXT"));
    return 0;
}
