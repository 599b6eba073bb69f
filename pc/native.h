// Native code: routines of loadable files (the sound cards' MIDI drivers)
// that the machine runs as C++, the way an emulator's ROM traps into its
// own code. In memory such a routine begins with a marker, UD2 (0Fh 0Bh,
// the processor's invalid opcode, which traps into the machine) and the
// routine's name with its NUL; whatever follows is the routine's own data.
// The machine keeps a table of the routines it knows by name; code whose
// marker names none of them, or that has no marker, does nothing and
// returns 0 (pc.h: call_routine).
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

constexpr uint8_t kNativeTrap[2] = {0x0F, 0x0B};
constexpr size_t kNativeNameMax = 31;  // characters, without the NUL

// What a native routine is entered with: the caller's arguments, in order,
// and the bytes that follow its marker, up to the end of the block of
// memory the code lies in.
struct NativeCall {
    const intptr_t* args;
    int count;
    const uint8_t* data;
    size_t data_size;
    // Argument i, 0 when the caller passed fewer.
    intptr_t arg(int i) const { return i < count ? args[i] : 0; }
};
using NativeRoutine = intptr_t (*)(const NativeCall& call);

// Serves whatever function it is entered through.
constexpr int kAnyFunction = -1;

// Adds a routine to the machine's table (a later one of the same name
// takes its place), as the one that serves `function`: entered through any
// other it behaves as a missing routine. Returns true, so that a file of
// routines can register them as it is initialised.
bool native_routine(const char* name, NativeRoutine routine, int function = kAnyFunction);

// The frame a native routine takes from the stack the processor runs on:
// `bytes` below the stack pointer are written, as its pushes would write
// them, for as long as the frame lives. On a stack that a handler switched
// to (pc.h: stack_switch) a frame larger than the room left writes on below
// the stack's lowest byte, down to the first byte of the area the handler
// gave, as a real overflow does.
class StackFrame {
public:
    explicit StackFrame(size_t bytes);
    ~StackFrame();
    StackFrame(const StackFrame&) = delete;
    StackFrame& operator=(const StackFrame&) = delete;

private:
    size_t taken_;
};

}  // namespace pc
