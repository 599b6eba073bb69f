// Everything of the EGA that drawing leaves behind: the four planes, the
// latches, the sequencer and graphics controller registers and their index
// registers. Taken through the machine's inspection calls and the ports and
// put back the same way, so that the same drawing can be run twice, once on
// the fast path and once on the plain model, and the two outcomes compared.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "pc/ega.h"
#include "pc/pc.h"

namespace ega_test {

struct EgaState {
    std::vector<uint32_t> planes;  // word i: byte i of plane p in bits 8p-8p+7
    uint8_t latches[4] = {};
    uint8_t seq_index = 0;
    uint8_t seq[5] = {};
    uint8_t gc_index = 0;
    uint8_t gc[9] = {};
};

inline EgaState capture_ega() {
    EgaState s;
    s.planes.assign(pc::ega_planes(), pc::ega_planes() + pc::kEgaPlaneBytes);
    pc::ega_latches(s.latches);
    s.seq_index = pc::inp(0x3C4);
    for (int i = 0; i < 5; ++i) {
        pc::outp(0x3C4, uint8_t(i));
        s.seq[i] = pc::inp(0x3C5);
    }
    pc::outp(0x3C4, s.seq_index);
    s.gc_index = pc::inp(0x3CE);
    for (int i = 0; i < 9; ++i) {
        pc::outp(0x3CE, uint8_t(i));
        s.gc[i] = pc::inp(0x3CF);
    }
    pc::outp(0x3CE, s.gc_index);
    return s;
}

inline void set_planes(const std::vector<uint32_t>& planes) {
    for (uint32_t i = 0; i < planes.size(); ++i)
        for (int p = 0; p < 4; ++p) pc::ega_set_plane_byte(p, i, uint8_t(planes[i] >> (8 * p)));
}

inline void restore_ega(const EgaState& s) {
    // The latches by a read of a byte that holds them for the moment.
    uint32_t held = 0;
    for (int p = 0; p < 4; ++p) held |= uint32_t(s.latches[p]) << (8 * p);
    for (int p = 0; p < 4; ++p) pc::ega_set_plane_byte(p, 0, uint8_t(held >> (8 * p)));
    (void)pc::peekb(0xA000, 0);
    set_planes(s.planes);
    for (int i = 0; i < 5; ++i) {
        pc::outp(0x3C4, uint8_t(i));
        pc::outp(0x3C5, s.seq[i]);
    }
    pc::outp(0x3C4, s.seq_index);
    for (int i = 0; i < 9; ++i) {
        pc::outp(0x3CE, uint8_t(i));
        pc::outp(0x3CF, s.gc[i]);
    }
    pc::outp(0x3CE, s.gc_index);
}

// Empty when the two are the same, else the first difference found.
inline std::string ega_difference(const EgaState& a, const EgaState& b) {
    std::ostringstream out;
    for (uint32_t i = 0; i < a.planes.size() && i < b.planes.size(); ++i)
        for (int p = 0; p < 4; ++p) {
            const int va = (a.planes[i] >> (8 * p)) & 0xFF, vb = (b.planes[i] >> (8 * p)) & 0xFF;
            if (va != vb) {
                out << "plane " << p << " byte " << i << ": " << va << " against " << vb;
                return out.str();
            }
        }
    for (int p = 0; p < 4; ++p)
        if (a.latches[p] != b.latches[p]) {
            out << "latch " << p << ": " << int(a.latches[p]) << " against " << int(b.latches[p]);
            return out.str();
        }
    if (a.seq_index != b.seq_index) return "sequencer index";
    for (int i = 0; i < 5; ++i)
        if (a.seq[i] != b.seq[i]) return "sequencer register " + std::to_string(i);
    if (a.gc_index != b.gc_index) return "graphics controller index";
    for (int i = 0; i < 9; ++i)
        if (a.gc[i] != b.gc[i]) return "graphics controller register " + std::to_string(i);
    return "";
}

// Runs the plain model of the EGA for as long as it lives.
class PlainModel {
public:
    PlainModel() { pc::ega_use_plain_model(true); }
    ~PlainModel() { pc::ega_use_plain_model(false); }
    PlainModel(const PlainModel&) = delete;
    PlainModel& operator=(const PlainModel&) = delete;
};

// From the same starting state, what `draw` leaves on the plain model and
// on the fast path must be the same to the last bit.
template <class Draw>
void expect_same_on_both_paths(const EgaState& start, Draw draw) {
    restore_ega(start);
    {
        PlainModel plain;
        draw();
    }
    const EgaState plain_state = capture_ega();
    restore_ega(start);
    draw();
    const EgaState fast_state = capture_ega();
    EXPECT_EQ(ega_difference(plain_state, fast_state), "");
    EXPECT_NE(ega_difference(plain_state, start), "") << "the drawing changed nothing";
}

}  // namespace ega_test
