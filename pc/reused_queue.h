// A first-in first-out queue in one buffer that is used again and again:
// the sound devices' records of their port writes take a few thousand
// entries a second and give them up in order, which a queue of blocks would
// allocate and free block by block. Its slots are made once and written
// over: an entry goes in by assignment, with nothing else passed along, and
// cleared, the queue keeps its slots.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace pc {

template <class T>
class ReusedQueue {
public:
    bool empty() const { return first_ == end_; }
    size_t size() const { return end_ - first_; }
    const T& operator[](size_t i) const { return v_[first_ + i]; }
    const T& front() const { return v_[first_]; }
    const T& back() const { return v_[end_ - 1]; }
    T& back() { return v_[end_ - 1]; }
    auto begin() const { return v_.begin() + std::ptrdiff_t(first_); }
    auto end() const { return v_.begin() + std::ptrdiff_t(end_); }

    void push_back(const T& e) { add() = e; }
    // A slot at the back, holding what it last held: the caller fills it in.
    T& add() {
        if (end_ == v_.size()) grow();
        return v_[end_++];
    }
    void pop_back() { --end_; }
    void pop_front() {
        // The room before the first entry is given back once it is as large
        // as what follows it.
        if (++first_ >= kCompactAt && first_ >= size()) {
            std::move(v_.begin() + std::ptrdiff_t(first_), v_.begin() + std::ptrdiff_t(end_), v_.begin());
            end_ -= first_;
            first_ = 0;
        }
    }
    void clear() { first_ = end_ = 0; }

private:
    static constexpr size_t kCompactAt = 1024;
    // Out of line, so that an entry going into a slot already made takes
    // no stack frame of its own.
    [[gnu::noinline]] void grow() { v_.resize(v_.empty() ? 64 : 2 * v_.size()); }
    std::vector<T> v_;  // slots [first_, end_) hold the entries
    size_t first_ = 0, end_ = 0;
};

}  // namespace pc
