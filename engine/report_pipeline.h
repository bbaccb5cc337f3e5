// The report run's input and output, each on a thread of its own, so that
// reading the game files, formatting the report and writing it overlap and a
// run costs about as much as its slowest part. Both sides hand over a few
// fixed blocks of about 1 MiB, so memory stays the same for any file.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "engine/record_reader.h"
#include "engine/report_file.h"

namespace varnolo {

// Items passed from one thread to another. The taker waits for an item;
// closing the queue drops what it holds and wakes every waiting taker.
template <typename Item>
class HandOver {
public:
    void put(Item item)
    {
        {
            std::lock_guard lock(mutex_);
            items_.push_back(std::move(item));
        }
        ready_.notify_one();
    }

    // The next item, or nothing once the queue is closed.
    std::optional<Item> take()
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return closed_ || !items_.empty(); });
        if (closed_)
            return std::nullopt;
        Item item = std::move(items_.front());
        items_.pop_front();
        return item;
    }

    void close()
    {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Item> items_;
    bool closed_ = false;
};

// Records of both game files, read ahead a block at a time: level record n
// and score record n stand at the same place in a block.
class RecordBlocks {
public:
    static constexpr std::size_t recordsPerBlock = 2048; // 1.125 MiB of levels, a whole number of pages

    struct Block {
        std::span<const std::uint8_t> levels;
        std::span<const std::uint8_t> scores;
        std::size_t count = 0; // records in the block
    };

    // Reads the first `total` records of `levels` and `scores`, which must
    // outlive this object.
    RecordBlocks(RecordReader& levels, RecordReader& scores, std::uint64_t total);
    ~RecordBlocks();
    RecordBlocks(const RecordBlocks&) = delete;
    RecordBlocks& operator=(const RecordBlocks&) = delete;

    // The next block, valid until the next call; empty after the last one.
    // Throws the FileError the reading met.
    Block next();

private:
    struct Buffer;
    void readAll(RecordReader& levels, RecordReader& scores, std::uint64_t total);

    HandOver<std::unique_ptr<Buffer>> empty_;
    HandOver<std::unique_ptr<Buffer>> filled_;
    std::unique_ptr<Buffer> current_;
    std::thread reader_;
};

// The report's text, written to the report file a block at a time while the
// next block is filled.
class ReportWriter {
public:
    static constexpr std::size_t blockBytes = 1 << 20;

    explicit ReportWriter(ReportFile& report);
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    // Room for `size` characters (at most a block) after the text; say what
    // was written there with wrote(). When the block has no such room, it
    // is handed over first. Throws the FileError a write met.
    char* room(std::size_t size)
    {
        if (current_->size + size > blockBytes)
            handOver();
        return current_->bytes.get() + current_->size;
    }
    void wrote(const char* end) { current_->size = static_cast<std::size_t>(end - current_->bytes.get()); }

    // Adds `text` of any length.
    void append(std::string_view text);

    // Writes the rest and waits until everything is written. Throws the
    // FileError a write met.
    void finish();

private:
    struct Text {
        std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(blockBytes);
        std::size_t size = 0;
    };

    void handOver();
    void writeAll(ReportFile& report);
    [[noreturn]] void rethrowFailure();

    HandOver<std::unique_ptr<Text>> empty_;
    HandOver<std::unique_ptr<Text>> filled_;
    std::unique_ptr<Text> current_;
    std::exception_ptr failure_; // set by the writer before it closes empty_
    std::thread writer_;
};

} // namespace varnolo
