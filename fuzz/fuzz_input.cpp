#include "fuzz_input.h"

#include <array>

#include "engine/report/records.h"

namespace varnolo::fuzz {

namespace {

// Takes bytes from the front of the input; past its end, zeros.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> data)
        : data_(data)
    {}

    std::uint8_t byte() { return pos_ < data_.size() ? data_[pos_++] : 0; }

    std::span<const std::uint8_t> take(std::size_t count)
    {
        const std::size_t n = std::min(count, data_.size() - pos_);
        const auto part = data_.subspan(pos_, n);
        pos_ += n;
        return part;
    }

    std::span<const std::uint8_t> rest() { return take(data_.size() - pos_); }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

// `length` bytes cut from `pool` over and over, starting at `start`.
std::string cycled(std::span<const std::uint8_t> pool, std::size_t start, std::size_t length)
{
    std::string bytes;
    bytes.reserve(length);
    if (pool.empty())
        return std::string(length, '\0');
    for (std::size_t at = start % pool.size(); bytes.size() < length; at = 0) {
        const std::size_t n = std::min(pool.size() - at, length - bytes.size());
        bytes.append(reinterpret_cast<const char*>(pool.data() + at), n);
    }
    return bytes;
}

// Most records get one of the six known difficulty codes, so that levels
// get selected; one in seven keeps its raw byte.
void steerDifficulties(std::string& levels)
{
    constexpr std::array<std::uint8_t, 6> known = {0, 1, 2, 4, 8, 16};
    for (std::size_t at = 574; at + 1 < levels.size(); at += LevelRecord::size) {
        const auto raw = static_cast<std::uint8_t>(levels[at]);
        if (raw % 7 < known.size())
            levels[at] = static_cast<char>(known[raw % 7]);
    }
}

std::uint16_t littleEndian16(Cursor& in)
{
    const std::uint8_t low = in.byte();
    return static_cast<std::uint16_t>(low | in.byte() << 8);
}

std::uint64_t littleEndian64(Cursor& in)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= std::uint64_t{in.byte()} << (8 * i);
    return value;
}

FilterDialogValues filterOf(std::uint32_t ticks, std::span<const std::uint8_t> texts)
{
    FilterDialogValues v;
    bool* const boxes[] = {&v.chkAuthor, &v.chkInit,  &v.chkMG,   &v.chkME,   &v.chkML,
                           &v.chkSG,     &v.chkSE,    &v.chkSL,   &v.chkMSG,  &v.chkMSE,
                           &v.chkMSL,    &v.chkNoRat, &v.chkKids, &v.chkEasy, &v.chkMed,
                           &v.chkHard,   &v.chkDead,  &v.optAND,  &v.optLong};
    for (bool* box : boxes) {
        *box = ticks & 1;
        ticks >>= 1;
    }
    std::string* const fields[] = {&v.txtAuthor, &v.txtInit, &v.txtMG,  &v.txtME,  &v.txtML, &v.txtSG,
                                   &v.txtSE,     &v.txtSL,   &v.txtMSG, &v.txtMSE, &v.txtMSL};
    std::size_t field = 0;
    for (const std::uint8_t c : texts) {
        if (c == '\n') {
            if (++field == std::size(fields))
                break;
        } else {
            fields[field]->push_back(static_cast<char>(c));
        }
    }
    return v;
}

} // namespace

RunInput decodeInput(std::span<const std::uint8_t> data)
{
    Cursor in(data);
    std::uint32_t ticks = in.byte();
    ticks |= std::uint32_t{in.byte()} << 8;
    ticks |= std::uint32_t{in.byte()} << 16;
    const std::uint16_t levels = littleEndian16(in);
    const std::uint16_t scores = littleEndian16(in);
    const std::uint64_t wide = littleEndian64(in);
    const std::span<const std::uint8_t> texts = in.take(in.byte());
    const std::span<const std::uint8_t> pool = in.rest();

    constexpr std::size_t partials[] = {0, 1, 100, LevelRecord::size - 1};
    // Most runs are short; with the top bit set, a file longer than a read block.
    const std::size_t records = levels & (levels & 0x8000 ? 1023 : 31);
    const std::size_t levelLength = records * LevelRecord::size + partials[(levels >> 10) & 3];
    const std::size_t scoreLength = (scores & 2047) * ScoreRecord::size + (scores & 0x8000 ? 5 : 0);

    RunInput input{.levelFile = cycled(pool, 0, levelLength),
                   .scoreFile = cycled(pool, levelLength, scoreLength),
                   .filter = filterOf(ticks, texts),
                   .wideNumber = wide};
    steerDifficulties(input.levelFile);
    return input;
}

} // namespace varnolo::fuzz
