// The EGA's fast path (the registers decoded when they change, the four
// planes of an address in one word) against the plain plane-by-plane model:
// from the same planes, latches and registers, the same run of reads,
// writes and register changes must give the same bytes read and leave the
// same planes, latches and registers, in every register state.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ega_state.h"
#include "pc/ega.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "pc/video.h"

namespace {

using ega_test::EgaState;

// A register state: the map mask and graphics controller registers 0-8.
struct Registers {
    const char* name;
    uint8_t map_mask;
    uint8_t gc[9];  // set/reset, enable, compare, rotate+function, read map, mode, misc, don't care, bit mask
};

// Write modes 0-3 with each function, rotations, set/reset, bit masks and
// map masks; read mode 0 with each read map and read mode 1.
const Registers kStates[] = {
    {"mode 0 plain", 0x0F, {0, 0, 0, 0x00, 0, 0x00, 5, 0x0F, 0xFF}},
    {"mode 0 one plane", 0x04, {0, 0, 0, 0x00, 2, 0x00, 5, 0x0F, 0xFF}},
    {"mode 0 no plane", 0x00, {0, 0, 0, 0x00, 0, 0x00, 5, 0x0F, 0xFF}},
    {"mode 0 rotate 3", 0x0F, {0, 0, 0, 0x03, 1, 0x00, 5, 0x0F, 0xFF}},
    {"mode 0 rotate 7 and", 0x0B, {0, 0, 0, 0x0F, 3, 0x00, 5, 0x0F, 0x5A}},
    {"mode 0 or", 0x0F, {0, 0, 0, 0x10, 0, 0x00, 5, 0x0F, 0xF0}},
    {"mode 0 xor", 0x0F, {0, 0, 0, 0x18, 0, 0x00, 5, 0x0F, 0x81}},
    {"mode 0 set/reset all", 0x0F, {0x0A, 0x0F, 0, 0x00, 0, 0x00, 5, 0x0F, 0xFF}},
    {"mode 0 set/reset some", 0x0E, {0x05, 0x06, 0, 0x02, 0, 0x00, 5, 0x0F, 0x3C}},
    {"mode 0 set/reset xor", 0x0F, {0x0F, 0x09, 0, 0x19, 0, 0x00, 5, 0x0F, 0xFF}},
    {"mode 0 bit mask 0", 0x0F, {0, 0, 0, 0x00, 0, 0x00, 5, 0x0F, 0x00}},
    {"mode 1", 0x0F, {0, 0, 0, 0x00, 0, 0x01, 5, 0x0F, 0xFF}},
    {"mode 1 masks ignored", 0x05, {0x0F, 0x0F, 0, 0x1B, 0, 0x01, 5, 0x0F, 0x00}},
    {"mode 2", 0x0F, {0, 0, 0, 0x00, 0, 0x02, 5, 0x0F, 0x80}},
    {"mode 2 all bits", 0x0F, {0, 0, 0, 0x00, 0, 0x02, 5, 0x0F, 0xFF}},
    {"mode 2 and", 0x07, {0, 0, 0, 0x08, 0, 0x02, 5, 0x0F, 0x3F}},
    {"mode 2 or rotate", 0x0F, {0, 0, 0, 0x15, 0, 0x02, 5, 0x0F, 0xAA}},
    {"mode 2 xor", 0x0D, {0, 0, 0, 0x18, 0, 0x02, 5, 0x0F, 0x0F}},
    {"mode 3", 0x0F, {0x06, 0, 0, 0x00, 0, 0x03, 5, 0x0F, 0xFF}},
    {"mode 3 rotate and", 0x0F, {0x09, 0x0F, 0, 0x0A, 0, 0x03, 5, 0x0F, 0xF0}},
    {"mode 3 or", 0x03, {0x0C, 0, 0, 0x11, 0, 0x03, 5, 0x0F, 0x77}},
    {"mode 3 xor", 0x0F, {0x0F, 0, 0, 0x1E, 0, 0x03, 5, 0x0F, 0xFF}},
    {"read map 1", 0x0F, {0, 0, 0, 0x00, 1, 0x00, 5, 0x0F, 0xFF}},
    {"read map 3", 0x0F, {0, 0, 0, 0x00, 3, 0x02, 5, 0x0F, 0xFF}},
    {"read mode 1", 0x0F, {0, 0, 0x05, 0x00, 0, 0x08, 5, 0x0F, 0xFF}},
    {"read mode 1 some planes", 0x0F, {0, 0, 0x0A, 0x00, 0, 0x0A, 5, 0x06, 0x3C}},
    {"read mode 1 no plane", 0x0F, {0, 0, 0x0F, 0x00, 0, 0x09, 5, 0x00, 0xFF}},
    {"high bits set", 0x3F, {0xF3, 0xF5, 0xF9, 0xE4, 0xFE, 0xF2, 0xFF, 0xF7, 0xC3}},
};

class EgaPaths : public ::testing::Test {
protected:
    void SetUp() override {
        pc::video_init();
        pc::video_set_mode(0x0D);
    }
};

// Random planes and latches under the given registers.
EgaState random_start(std::mt19937& rng, const Registers& r) {
    EgaState s;
    s.planes.resize(pc::kEgaPlaneBytes);
    for (uint32_t& w : s.planes) w = uint32_t(rng());
    for (uint8_t& l : s.latches) l = uint8_t(rng());
    s.seq_index = 2;
    s.seq[2] = r.map_mask;
    s.seq[4] = 0x06;
    s.gc_index = 8;
    for (int i = 0; i < 9; ++i) s.gc[i] = r.gc[i];
    return s;
}

// A run of accesses, the same for both paths: mostly reads and writes of
// the same few bytes, as drawing does, now and then a register changed.
struct Access {
    enum Kind { Read, Write, Port } kind;
    uint16_t where;  // offset, or port
    uint8_t value;
};

std::vector<Access> random_run(std::mt19937& rng, bool change_registers) {
    static const uint16_t ports[] = {0x3C4, 0x3C5, 0x3CE, 0x3CF};
    std::vector<Access> run;
    uint16_t offset = uint16_t(rng());
    for (int i = 0; i < 400; ++i) {
        if (rng() % 4 == 0) offset = uint16_t(rng());  // elsewhere, or anywhere in the 64 KB
        const uint32_t pick = rng() % 16;
        if (change_registers && pick == 0)
            run.push_back({Access::Port, ports[rng() % 4], uint8_t(rng() % 3 ? rng() % 10 : rng())});
        else if (pick < 7)
            run.push_back({Access::Read, offset, 0});
        else
            run.push_back({Access::Write, offset, uint8_t(rng())});
    }
    return run;
}

// What the run reads, in order.
std::vector<uint8_t> play(const std::vector<Access>& run) {
    std::vector<uint8_t> read;
    for (const Access& a : run) {
        switch (a.kind) {
        case Access::Read: read.push_back(pc::peekb(0xA000, a.where)); break;
        case Access::Write: pc::pokeb(0xA000, a.where, a.value); break;
        case Access::Port: pc::outp(a.where, a.value); break;
        }
    }
    return read;
}

void expect_same(const EgaState& start, const std::vector<Access>& run) {
    ega_test::restore_ega(start);
    std::vector<uint8_t> plain_read;
    {
        ega_test::PlainModel plain;
        plain_read = play(run);
    }
    const EgaState plain = ega_test::capture_ega();
    ega_test::restore_ega(start);
    const std::vector<uint8_t> fast_read = play(run);
    const EgaState fast = ega_test::capture_ega();
    EXPECT_EQ(ega_test::ega_difference(plain, fast), "");
    ASSERT_EQ(plain_read.size(), fast_read.size());
    for (size_t i = 0; i < plain_read.size(); ++i)
        ASSERT_EQ(int(plain_read[i]), int(fast_read[i])) << "read " << i;
}

// Each state of the table, once with the registers left alone and once with
// some of them changed now and then between the accesses.
TEST_F(EgaPaths, EveryRegisterStateGivesWhatThePlainModelGives) {
    std::mt19937 rng(1991);
    for (bool change_registers : {false, true})
        for (const Registers& r : kStates) {
            SCOPED_TRACE(testing::Message() << r.name << (change_registers ? ", registers changed" : ""));
            const EgaState start = random_start(rng, r);
            expect_same(start, random_run(rng, change_registers));
        }
}

TEST_F(EgaPaths, RandomRegisterStates) {
    std::mt19937 rng(86);
    for (int n = 0; n < 300; ++n) {
        Registers r{"random", uint8_t(rng()), {}};
        for (uint8_t& v : r.gc) v = uint8_t(rng());
        SCOPED_TRACE(n);
        const EgaState start = random_start(rng, r);
        expect_same(start, random_run(rng, n % 2 == 1));
    }
}

// The window is A000:0000-FFFF by its real-mode address, reached from any
// segment; just below and above it lies plain memory.
TEST_F(EgaPaths, TheWindowByLinearAddress) {
    for (bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain model" : "fast path");
        pc::video_set_mode(0x0D);
        if (plain) pc::ega_use_plain_model(true);
        pc::pokeb(0x9FFF, 0x0010, 0x81);  // A000:0000
        pc::pokeb(0xA7FF, 0x800F, 0x42);  // A000:FFFF
        pc::pokeb(0x9FFF, 0x000F, 0x11);  // 9FFF:000F, below the window
        pc::pokeb(0xB000, 0x0000, 0x22);  // above it
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(pc::ega_plane_byte(p, 0), 0x81) << p;
            EXPECT_EQ(pc::ega_plane_byte(p, 0xFFFF), 0x42) << p;
        }
        EXPECT_EQ(pc::memory()[0x9FFFF], 0x11);
        EXPECT_EQ(pc::memory()[0xB0000], 0x22);
        EXPECT_EQ(pc::peekb(0xA000, 0xFFFF), 0x42);
        EXPECT_EQ(pc::peekb(0x9FFF, 0x000F), 0x11);
        pc::ega_use_plain_model(false);
    }
}

// Out of mode 0Dh the window is plain memory on both paths, and the planes
// keep what they hold.
TEST_F(EgaPaths, OtherModesLeaveThePlanesAlone) {
    pc::pokeb(0xA000, 5, 0x99);
    pc::video_set_mode(0x93);  // mode 13h, memory kept
    pc::pokeb(0xA000, 5, 0x17);
    EXPECT_EQ(pc::peekb(0xA000, 5), 0x17);
    EXPECT_EQ(pc::memory()[0xA0005], 0x17);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(pc::ega_plane_byte(p, 5), 0x99) << p;
}

}  // namespace
