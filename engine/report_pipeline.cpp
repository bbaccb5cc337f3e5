#include "engine/report_pipeline.h"

#include <algorithm>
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

void RecordBlocks::readAll(RecordReader& levels, RecordReader& scores, std::uint64_t total)
{
    for (std::uint64_t left = total;;) {
        std::optional<std::unique_ptr<Buffer>> buffer = empty_.take();
        if (!buffer)
            return; // the run stopped early
        Buffer& b = **buffer;
        b.count = static_cast<std::size_t>(std::min<std::uint64_t>(left, recordsPerBlock));
        try {
            levels.read({b.levels.get(), b.count * LevelRecord::size});
            scores.read({b.scores.get(), b.count * ScoreRecord::size});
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

namespace {

std::unique_ptr<std::string> textBuffer()
{
    auto text = std::make_unique<std::string>();
    text->reserve(ReportWriter::blockBytes + 4096); // a block and the entry that filled it
    return text;
}

} // namespace

ReportWriter::ReportWriter(ReportFile& report)
    : current_(textBuffer())
{
    for (std::size_t i = 1; i < buffersInFlight; ++i)
        empty_.put(textBuffer());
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
    while (std::optional<std::unique_ptr<std::string>> text = filled_.take()) {
        if (!*text)
            return;
        try {
            report.write(**text);
        } catch (...) {
            failure_ = std::current_exception();
            empty_.close();
            return;
        }
        (*text)->clear();
        empty_.put(std::move(*text));
    }
}

void ReportWriter::handOver()
{
    filled_.put(std::move(current_));
    std::optional<std::unique_ptr<std::string>> next = empty_.take();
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
