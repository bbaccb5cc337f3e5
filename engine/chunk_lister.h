// The records of a report run, read and listed a chunk at a time by a few
// worker threads at once: each worker reads its chunk of both game files
// into buffers of its own and lists the chunk's selected levels, and the
// chunks come out in order. Reading and listing so share the machine's
// cores, and a run's memory is the same for any size of file.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/record_reader.h"
#include "engine/records.h"
#include "engine/report_layout.h"

namespace varnolo {

class ChunkLister {
public:
    static constexpr std::size_t recordsPerBlock = 2048; // read at a time: 1.125 MiB of levels, whole pages
    static constexpr std::size_t recordsPerChunk = 8 * recordsPerBlock;
    static constexpr std::size_t workerCount = 3;

    // What the listing made of one chunk of records.
    struct Chunk {
        std::uint64_t index = 0;
        std::uint64_t selected = 0; // levels listed
        // Room for a long entry of every record; `end` is where the entries end.
        std::unique_ptr<char[]> text = std::make_unique_for_overwrite<char[]>(recordsPerChunk * longEntryMax);
        char* end = text.get();
        std::vector<std::uint64_t> numbers; // for a layout that is written in order
        std::exception_ptr failure;
        bool done = false;

        std::string_view entries() const { return {text.get(), static_cast<std::size_t>(end - text.get())}; }
    };

    // Called for every record, with level record n, score record n and n
    // (from 1); it lists what it selects into the chunk.
    using List = std::function<void(Chunk&, const LevelRecord&, const ScoreRecord&, std::uint64_t)>;

    // Lists the first `total` records of `levels` and `scores`, which must
    // outlive this object, with `list`, which must be safe to call from
    // several threads at once for different chunks.
    ChunkLister(const RecordReader& levels, const RecordReader& scores, std::uint64_t total, List list);
    ~ChunkLister();
    ChunkLister(const ChunkLister&) = delete;
    ChunkLister& operator=(const ChunkLister&) = delete;

    // The next chunk, valid until the next call; nullptr after the last.
    // Throws the FileError its reading met.
    const Chunk* next();

private:
    void work(std::size_t worker);
    void listChunk(Chunk& chunk, std::uint64_t index, std::uint8_t* levelBlock,
                   std::uint8_t* scoreChunk) const;

    const RecordReader& levels_;
    const RecordReader& scores_;
    const std::uint64_t total_;
    const std::uint64_t chunkCount_;
    const List list_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Chunk> slots_;   // chunk k is listed into slots_[k % size]
    std::uint64_t released_ = 0; // chunks the reader of next() is done with
    std::uint64_t next_ = 0;     // the chunk next() hands out next
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace varnolo
