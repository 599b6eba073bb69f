// The sound devices' queue of records in one reused buffer: over long runs
// of mixed operations it holds exactly what a queue of blocks holds, in
// order, through its compactions and clears.
#include "pc/reused_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>

namespace {

struct Entry {
    uint64_t at = 0;
    int value = 0;
    bool operator==(const Entry&) const = default;
};

void expect_same(const pc::ReusedQueue<Entry>& q, const std::deque<Entry>& d) {
    ASSERT_EQ(q.size(), d.size());
    ASSERT_EQ(q.empty(), d.empty());
    for (size_t i = 0; i < d.size(); ++i) ASSERT_EQ(q[i], d[i]) << "entry " << i;
    size_t walked = 0;
    for (const Entry& e : q) {
        ASSERT_LT(walked, d.size());
        ASSERT_EQ(e, d[walked]) << "walked to entry " << walked;
        ++walked;
    }
    ASSERT_EQ(walked, d.size());
    if (!d.empty()) {
        EXPECT_EQ(q.front(), d.front());
        EXPECT_EQ(q.back(), d.back());
    }
}

TEST(ReusedQueue, HoldsWhatADequeHoldsThroughMixedOperations) {
    // Each case: how often an entry is added rather than taken, and how
    // often the queue is cleared, out of 1000; long enough to pass the
    // buffer's compaction many times.
    const struct {
        int add, clear;
    } cases[] = {{500, 0}, {700, 0}, {300, 0}, {520, 2}, {900, 1}, {999, 0}};
    for (const auto& c : cases) {
        std::mt19937 rng(uint32_t(c.add * 7 + c.clear));
        pc::ReusedQueue<Entry> q;
        std::deque<Entry> d;
        uint64_t at = 0;
        for (int step = 0; step < 20000; ++step) {
            const int roll = int(rng() % 1000);
            if (roll < c.clear) {
                q.clear();
                d.clear();
            } else if (roll < c.add) {
                const int value = int(rng() % 100);
                if (roll % 3 == 0) {
                    q.push_back({++at, value});
                } else {
                    q.add() = {++at, value};  // a slot written over
                }
                d.push_back({at, value});
            } else if (!d.empty()) {
                if (roll % 5 == 0) {
                    q.pop_back();
                    d.pop_back();
                } else {
                    q.pop_front();
                    d.pop_front();
                }
            }
            if (!d.empty() && roll % 7 == 0) {
                q.back().value = -step;
                d.back().value = -step;
            }
            if (step % 97 == 0) {
                ASSERT_NO_FATAL_FAILURE(expect_same(q, d)) << "add " << c.add << " clear " << c.clear << " step " << step;
            }
        }
        ASSERT_NO_FATAL_FAILURE(expect_same(q, d));
    }
}

TEST(ReusedQueue, EmptiedByTakingEveryEntryAndFilledAgain) {
    pc::ReusedQueue<Entry> q;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3000; ++i) q.push_back({uint64_t(i), round});
        for (int i = 0; i < 3000; ++i) {
            ASSERT_EQ(q.front().at, uint64_t(i));
            q.pop_front();
        }
        EXPECT_TRUE(q.empty());
        EXPECT_EQ(q.size(), 0u);
    }
}

}  // namespace
