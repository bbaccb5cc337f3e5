#include "engine/report_pipeline.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/records.h"

namespace varnolo {

namespace {

// Blocks on each side: one being worked on, one being read or written.
constexpr std::size_t buffersInFlight = 2;

// Reads into a buffer that starts at a page boundary: the kernel copies a
// large read into an unaligned buffer at a third of the speed.
constexpr std::align_val_t pageAlignment{4096};

struct AlignedFree {
    void operator()(std::uint8_t* bytes) const { ::operator delete[](bytes, pageAlignment); }
};

using AlignedBytes = std::unique_ptr<std::uint8_t[], AlignedFree>;

AlignedBytes alignedBytes(std::size_t size)
{
    return AlignedBytes(static_cast<std::uint8_t*>(::operator new[](size, pageAlignment)));
}

} // namespace

struct RecordBlocks::Buffer {
    static constexpr std::size_t levelBytes = recordsPerBlock * LevelRecord::size;
    static constexpr std::size_t scoreBytes = recordsPerBlock * ScoreRecord::size;

    AlignedBytes levels = alignedBytes(levelBytes);
    AlignedBytes scores = alignedBytes(scoreBytes);
    std::size_t count = 0;
    std::exception_ptr failure;
};

RecordBlocks::RecordBlocks(RecordReader& levels, RecordReader& scores, std::uint64_t total)
{
    for (std::size_t i = 0; i < buffersInFlight; ++i)
        empty_.put(std::make_unique<Buffer>());
    reader_ = std::thread([this, &levels, &scores, total] { readAll(levels, scores, total); });
}

RecordBlocks::~RecordBlocks()
{
    empty_.close();
    filled_.close();
    reader_.join();
}

namespace {

// Score records, read several blocks at a time and handed out a block at a
// time: reads of a few pages from a second file between the large reads of
// the level file take the kernel several times as long.
class ScoreStage {
public:
    static constexpr std::size_t records = 8 * RecordBlocks::recordsPerBlock;

    explicit ScoreStage(RecordReader& scores)
        : scores_(scores)
    {}

    // Copies the next `count` records to `to`; `left` records, these
    // included, are still to come.
    void copy(std::uint8_t* to, std::size_t count, std::uint64_t left)
    {
        if (offset_ == size_) {
            size_ = static_cast<std::size_t>(std::min<std::uint64_t>(left, records)) * ScoreRecord::size;
            scores_.read({bytes_.get(), size_});
            offset_ = 0;
        }
        std::memcpy(to, bytes_.get() + offset_, count * ScoreRecord::size);
        offset_ += count * ScoreRecord::size;
    }

private:
    RecordReader& scores_;
    AlignedBytes bytes_ = alignedBytes(records * ScoreRecord::size);
    std::size_t size_ = 0;
    std::size_t offset_ = 0;
};

} // namespace

void RecordBlocks::readAll(RecordReader& levels, RecordReader& scores, std::uint64_t total)
{
    ScoreStage stage(scores);
    for (std::uint64_t left = total;;) {
        std::optional<std::unique_ptr<Buffer>> buffer = empty_.take();
        if (!buffer)
            return; // the run stopped early
        Buffer& b = **buffer;
        b.count = static_cast<std::size_t>(std::min<std::uint64_t>(left, recordsPerBlock));
        try {
            levels.read({b.levels.get(), b.count * LevelRecord::size});
            stage.copy(b.scores.get(), b.count, left);
        } catch (...) {
            b.failure = std::current_exception();
        }
        const bool last = b.count == 0 || b.failure;
        left -= b.count;
        filled_.put(std::move(*buffer));
        if (last)
            return;
    }
}

RecordBlocks::Block RecordBlocks::next()
{
    if (current_)
        empty_.put(std::move(current_));
    std::optional<std::unique_ptr<Buffer>> buffer = filled_.take();
    if (!buffer)
        return {};
    current_ = std::move(*buffer);
    if (current_->failure)
        std::rethrow_exception(current_->failure);
    const std::size_t n = current_->count;
    return {
        {current_->levels.get(), n * LevelRecord::size}, {current_->scores.get(), n * ScoreRecord::size}, n};
}

ReportWriter::ReportWriter(ReportFile& report)
    : current_(std::make_unique<Text>())
{
    for (std::size_t i = 1; i < buffersInFlight; ++i)
        empty_.put(std::make_unique<Text>());
    writer_ = std::thread([this, &report] { writeAll(report); });
}

ReportWriter::~ReportWriter()
{
    filled_.close();
    if (writer_.joinable())
        writer_.join();
}

void ReportWriter::writeAll(ReportFile& report)
{
    // An empty pointer ends the text.
    while (std::optional<std::unique_ptr<Text>> text = filled_.take()) {
        if (!*text)
            return;
        try {
            report.write({(*text)->bytes.get(), (*text)->size});
        } catch (...) {
            failure_ = std::current_exception();
            empty_.close();
            return;
        }
        (*text)->size = 0;
        empty_.put(std::move(*text));
    }
}

void ReportWriter::append(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t part = std::min(text.size(), blockBytes);
        char* at = room(part);
        std::memcpy(at, text.data(), part);
        wrote(at + part);
        text.remove_prefix(part);
    }
}

void ReportWriter::handOver()
{
    filled_.put(std::move(current_));
    std::optional<std::unique_ptr<Text>> next = empty_.take();
    if (!next)
        rethrowFailure();
    current_ = std::move(*next);
}

void ReportWriter::finish()
{
    filled_.put(std::move(current_));
    filled_.put(nullptr);
    writer_.join();
    if (failure_)
        rethrowFailure();
}

void ReportWriter::rethrowFailure()
{
    if (writer_.joinable())
        writer_.join();
    std::rethrow_exception(failure_);
}

} // namespace varnolo
