#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

// A ring of 32-bit words from one writing thread to one reading thread. A
// side waits only while the ring is full or empty, and is woken once a
// quarter of the ring is there for it (or the run ends). Words travel in
// groups the writer claims whole, each of which the reader finds in one
// piece: a group that would run past the ring's end is put at its start
// instead, and the gap before holds kPadding.
//
//   writer: std::uint32_t* words = pipe.claim(3); ...; pipe.send(3); ... pipe.close();
//   reader: for (auto words = pipe.receive(); !words.empty(); words = pipe.receive()) { ...; pipe.release(n); }
//
// Sent words reach the reader a few kilobytes at a time, or on close.
class WordPipe {
public:
    // Begins the writer's gap: never the first word of a group sent.
    static constexpr std::uint32_t kPadding = ~0u;

    // Holds at least capacity words; a group may take up to a quarter of
    // them.
    explicit WordPipe(std::size_t capacity);
    WordPipe(const WordPipe&) = delete;
    WordPipe& operator=(const WordPipe&) = delete;

    // A new run, once the reader has seen the last one end.
    void open();

    // The most words a group may take.
    std::size_t groupLimit() const { return ring_.size() / 4; }
    // Room for count words in a row (no more than groupLimit), waiting
    // until the reader frees it.
    std::uint32_t* claim(std::size_t count);
    // The count words last claimed are written.
    void send(std::size_t count);
    // Sends what is left; the reader sees the end once it has read it.
    void close();

    // Sent words in a row, as many as have come up to the ring's end,
    // waiting for some; empty once the run is closed and all read.
    std::span<const std::uint32_t> receive();
    // The first count words received are done with.
    void release(std::size_t count);

private:
    // Makes the words written so far the reader's, waking it if it waits.
    void publish();
    // Makes the words read so far free again, waking the writer if it waits.
    void free();

    std::vector<std::uint32_t> ring_;
    // Words written and read since the run began; the ring's index is the
    // count modulo its size, a power of two. Each side keeps its own count
    // and shares it now and then.
    std::size_t written_ = 0;
    std::size_t read_ = 0;
    std::atomic<std::size_t> sharedWritten_{0};
    std::atomic<std::size_t> sharedRead_{0};
    std::atomic<bool> closed_{false};
    // What the reader last knew written, and the writer last knew read.
    std::size_t knownWritten_ = 0;
    std::size_t knownRead_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<bool> readerWaits_{false};
    std::atomic<bool> writerWaits_{false};
    // The counts of words written and read at which a waiting side is woken.
    std::atomic<std::size_t> readerWakeAt_{0};
    std::atomic<std::size_t> writerWakeAt_{0};
};
