#include "engine/chunk_lister.h"

#include <algorithm>
#include <new>

#include "engine/file_error.h"

namespace varnolo {

namespace {

// Chunks that can be listed or waiting at once.
constexpr std::size_t slotCount = ChunkLister::workerCount + 1;

// Reads go into buffers that start at a page boundary: the kernel copies a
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

ChunkLister::ChunkLister(const RecordReader& levels, const RecordReader& scores, std::uint64_t total,
                         List list)
    : levels_(levels)
    , scores_(scores)
    , total_(total)
    , chunkCount_((total + recordsPerChunk - 1) / recordsPerChunk)
    , list_(std::move(list))
    , slots_(slotCount)
{
    for (std::size_t worker = 0; worker < workerCount; ++worker)
        workers_.emplace_back([this, worker] { work(worker); });
}

ChunkLister::~ChunkLister()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void ChunkLister::work(std::size_t worker)
{
    // Score records are read a chunk at a time: reads of a few pages from a
    // second file between the large reads of the level file take the
    // kernel several times as long.
    const AlignedBytes levelBlock = alignedBytes(recordsPerBlock * LevelRecord::size);
    const AlignedBytes scoreChunk = alignedBytes(recordsPerChunk * ScoreRecord::size);
    for (std::uint64_t index = worker; index < chunkCount_; index += workerCount) {
        Chunk* chunk = nullptr;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || index < released_ + slotCount; });
            if (stopping_)
                return;
            chunk = &slots_[index % slotCount];
            chunk->index = index;
            chunk->done = false;
        }
        listChunk(*chunk, index, levelBlock.get(), scoreChunk.get());
        // Once done, the slot belongs to next() and then to a later chunk:
        // whether this one failed is read before handing it over.
        const bool failed = chunk->failure != nullptr;
        {
            std::lock_guard lock(mutex_);
            chunk->done = true;
        }
        changed_.notify_all();
        if (failed)
            return; // next() stops at this chunk
    }
}

void ChunkLister::listChunk(Chunk& chunk, std::uint64_t index, std::uint8_t* levelBlock,
                            std::uint8_t* scoreChunk) const
{
    chunk.selected = 0;
    chunk.end = chunk.text.get();
    chunk.numbers.clear();
    chunk.failure = nullptr;
    const std::uint64_t first = index * recordsPerChunk;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(recordsPerChunk, total_ - first));
    try {
        scores_.readAt({scoreChunk, count * ScoreRecord::size}, first * ScoreRecord::size);
        for (std::size_t done = 0; done < count; done += recordsPerBlock) {
            const std::size_t n = std::min(recordsPerBlock, count - done);
            // A level file cut short while it is read would list blank levels.
            if (levels_.readAt({levelBlock, n * LevelRecord::size}, (first + done) * LevelRecord::size) <
                n * LevelRecord::size)
                throw FileError(
                    fileProblem("read", "level file", levels_.path(), "it became shorter while it was read"));
            for (std::size_t i = 0; i < n; ++i) {
                const LevelRecord level(std::span<const std::uint8_t, LevelRecord::size>(
                    levelBlock + i * LevelRecord::size, LevelRecord::size));
                const ScoreRecord score(std::span<const std::uint8_t, ScoreRecord::size>(
                    scoreChunk + (done + i) * ScoreRecord::size, ScoreRecord::size));
                list_(chunk, level, score, first + done + i + 1);
            }
        }
    } catch (...) {
        chunk.failure = std::current_exception();
    }
}

const ChunkLister::Chunk* ChunkLister::next()
{
    std::unique_lock lock(mutex_);
    if (next_ > 0) {
        ++released_; // the chunk handed out last
        changed_.notify_all();
    }
    if (next_ == chunkCount_)
        return nullptr;
    Chunk& chunk = slots_[next_ % slotCount];
    const std::uint64_t wanted = next_;
    changed_.wait(lock, [&] { return chunk.done && chunk.index == wanted; });
    ++next_;
    if (chunk.failure)
        std::rethrow_exception(chunk.failure);
    return &chunk;
}

} // namespace varnolo
