// The BIOS keyboard buffer in the data area (0040:001Eh, 16 words of which
// 15 hold keys, head and tail at 001Ah and 001Ch) and INT 16h.
#include "keyboard.h"

#include "bios.h"
#include "machine.h"
#include "pc.h"

namespace pc {
namespace {

constexpr uint16_t kHeadOff = 0x1A, kTailOff = 0x1C;
constexpr uint16_t kBufferStart = 0x1E, kBufferEnd = 0x3E;  // offsets in segment 0040h
constexpr uint16_t kZeroFlag = 0x40;

uint16_t next(uint16_t p) { return p + 2 >= kBufferEnd ? kBufferStart : uint16_t(p + 2); }

// The buffer pointers as stored; anything a program scribbled over them
// that points outside the buffer empties it.
bool pointers(uint16_t& head, uint16_t& tail) {
    head = peekw(kBiosSeg, kHeadOff);
    tail = peekw(kBiosSeg, kTailOff);
    const auto ok = [](uint16_t p) { return p >= kBufferStart && p < kBufferEnd && (p & 1) == 0; };
    if (ok(head) && ok(tail)) return true;
    pokew(kBiosSeg, kHeadOff, kBufferStart);
    pokew(kBiosSeg, kTailOff, kBufferStart);
    head = tail = kBufferStart;
    return false;
}

// The next key as AH scan, AL character; false when the buffer is empty.
bool peek_key(uint16_t& key) {
    uint16_t head, tail;
    pointers(head, tail);
    if (head == tail) return false;
    key = peekw(kBiosSeg, head);
    return true;
}

void drop_key() {
    uint16_t head, tail;
    pointers(head, tail);
    if (head != tail) pokew(kBiosSeg, kHeadOff, next(head));
}

void keyboard_service(REGS& r) {
    poll(Poll::Keyboard);
    // The BIOS enables interrupts for its services; the caller's flag comes
    // back with the return.
    const unsigned flags = save_flags();
    enable();
    uint16_t key = 0;
    switch (r.h.ah) {
    case 0:  // wait for a key and take it
        while (!peek_key(key)) {
            // Without a back end (or inside a handler) nothing can ever arrive.
            if (!backend() || in_interrupt()) break;
            idle();
        }
        if (peek_key(key)) drop_key();
        r.x.ax = key;
        break;
    case 1:  // is a key waiting? ZF clear and AX the key when one is
        if (!peek_key(key)) idle();
        if (peek_key(key)) {
            r.x.ax = key;
            r.x.flags &= uint16_t(~kZeroFlag);
        } else {
            r.x.flags |= kZeroFlag;
        }
        break;
    case 2:  // shift state
        r.h.al = peekb(kBiosSeg, kShiftStateOff);
        break;
    default: break;
    }
    restore_flags(flags);
}

}  // namespace

void keyboard_init() {
    pokew(kBiosSeg, kHeadOff, kBufferStart);
    pokew(kBiosSeg, kTailOff, kBufferStart);
    setvect(0x16, keyboard_service);
}

bool keyboard_push(KeyPair key) {
    uint16_t head, tail;
    pointers(head, tail);
    // One word stays free so that a full buffer differs from an empty one.
    if (next(tail) == head) return false;
    pokew(kBiosSeg, tail, uint16_t(key.scan << 8 | key.ch));
    pokew(kBiosSeg, kTailOff, next(tail));
    return true;
}

bool keyboard_empty() {
    uint16_t key;
    return !peek_key(key);
}

void keyboard_set_shift_state(uint8_t flags) { pokeb(kBiosSeg, kShiftStateOff, flags); }

}  // namespace pc
