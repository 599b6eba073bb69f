// A first-in first-out queue in one buffer that is used again and again:
// the sound devices' records of their port writes take a few thousand
// entries a second and give them up in order, which a queue of blocks would
// allocate and free block by block. Cleared, it keeps its buffer.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace pc {

template <class T>
class ReusedQueue {
public:
    bool empty() const { return first_ == v_.size(); }
    size_t size() const { return v_.size() - first_; }
    const T& operator[](size_t i) const { return v_[first_ + i]; }
    const T& front() const { return v_[first_]; }
    auto begin() const { return v_.begin() + std::ptrdiff_t(first_); }
    auto end() const { return v_.end(); }
    const T& back() const { return v_.back(); }
    T& back() { return v_.back(); }
    void push_back(const T& e) { v_.push_back(e); }
    template <class... A>
    void emplace_back(A&&... a) {
        v_.emplace_back(std::forward<A>(a)...);
    }
    void pop_back() { v_.pop_back(); }
    void pop_front() {
        // The room before the first entry is given back once it is as large
        // as what follows it.
        if (++first_ >= kCompactAt && first_ >= size()) {
            v_.erase(v_.begin(), v_.begin() + std::ptrdiff_t(first_));
            first_ = 0;
        }
    }
    void clear() {
        v_.clear();
        first_ = 0;
    }

private:
    static constexpr size_t kCompactAt = 1024;
    std::vector<T> v_;
    size_t first_ = 0;  // entries before it are gone
};

}  // namespace pc
