#include "framework/render/word_pipe.h"

#include <algorithm>
#include <bit>

namespace {

// Words each side lets pile up before sharing its count: sharing costs a
// fenced store. A side that waits is woken only once a quarter of the ring
// is there for it: each wake costs both sides a system call and a switch.
constexpr std::size_t kShareEvery = 1024;

}  // namespace

WordPipe::WordPipe(std::size_t capacity) : ring_(std::bit_ceil(std::max<std::size_t>(capacity, 4 * kShareEvery))) {}

void WordPipe::open() {
    written_ = read_ = knownWritten_ = knownRead_ = 0;
    sharedWritten_ = 0;
    sharedRead_ = 0;
    closed_ = false;
}

std::uint32_t* WordPipe::claim(std::size_t count) {
    const std::size_t size = ring_.size();
    std::size_t at = written_ & (size - 1);
    // Both the gap and the group must fit.
    const std::size_t gap = at + count > size ? size - at : 0;
    const std::size_t needed = gap + count;
    if (written_ + needed - knownRead_ > size) {
        knownRead_ = sharedRead_.load(std::memory_order_acquire);
        if (written_ + needed - knownRead_ > size) {
            // The reader may wait for these words to free the room.
            publish();
            std::unique_lock lock(mutex_);
            // Woken for a quarter of the ring at a time, not for every word.
            writerWakeAt_ = written_ + needed + size / 4 - size;
            writerWaits_ = true;
            changed_.wait(lock, [&] {
                knownRead_ = sharedRead_.load();
                return knownRead_ >= writerWakeAt_;
            });
            writerWaits_ = false;
        }
    }
    if (gap > 0) {
        ring_[at] = kPadding;
        written_ += gap;
        at = 0;
    }
    return ring_.data() + at;
}

void WordPipe::send(std::size_t count) {
    written_ += count;
    if (written_ - sharedWritten_.load(std::memory_order_relaxed) >= kShareEvery) publish();
}

void WordPipe::close() {
    publish();
    closed_ = true;
    if (readerWaits_) {
        const std::lock_guard lock(mutex_);
        changed_.notify_all();
    }
}

void WordPipe::publish() {
    // Both sides store before they look at the other's flag or count, in
    // one order all threads agree on: one of them sees the other's store.
    sharedWritten_ = written_;
    if (readerWaits_ && written_ >= readerWakeAt_) {
        const std::lock_guard lock(mutex_);
        changed_.notify_all();
    }
}

std::span<const std::uint32_t> WordPipe::receive() {
    if (read_ == knownWritten_) {
        knownWritten_ = sharedWritten_.load(std::memory_order_acquire);
        if (read_ == knownWritten_) {
            free();
            std::unique_lock lock(mutex_);
            // Woken for a quarter of the ring at a time, or the run's end.
            readerWakeAt_ = read_ + ring_.size() / 4;
            readerWaits_ = true;
            changed_.wait(lock, [&] {
                // Closed is set after the last words are shared.
                const bool closed = closed_;
                knownWritten_ = sharedWritten_;
                return knownWritten_ >= readerWakeAt_ || closed;
            });
            readerWaits_ = false;
            if (read_ == knownWritten_) return {};
        }
    }
    const std::size_t size = ring_.size();
    const std::size_t at = read_ & (size - 1);
    return {ring_.data() + at, std::min(knownWritten_ - read_, size - at)};
}

void WordPipe::release(std::size_t count) {
    read_ += count;
    if (read_ - sharedRead_.load(std::memory_order_relaxed) >= kShareEvery) free();
}

void WordPipe::free() {
    sharedRead_ = read_;
    if (writerWaits_ && read_ >= writerWakeAt_) {
        const std::lock_guard lock(mutex_);
        changed_.notify_all();
    }
}
