// The machine's table of native routines, the calls into loaded code, and
// the stack those routines take their frames from.
#include "native.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pc.h"

namespace pc {
namespace {

struct Entry {
    NativeRoutine routine;
    int function;
};

std::map<std::string, Entry>& routines() {
    static std::map<std::string, Entry> table;  // filled as the files of routines start
    return table;
}

// The stack in use: none (the program's own, which has room for anything)
// or an area a handler switched to.
struct Stack {
    uint8_t* area = nullptr;
    size_t size = 0;
    size_t sp = 0;  // the next push goes below this
};
Stack g_stack;
std::vector<Stack> g_saved;

}  // namespace

bool native_routine(const char* name, NativeRoutine routine, int function) {
    routines()[name] = Entry{routine, function};
    return true;
}

intptr_t call_routine(const void* code, size_t reach, const intptr_t* args, int count, int function) {
    const uint8_t* p = static_cast<const uint8_t*>(code);
    if (!p || reach < 3 || p[0] != kNativeTrap[0] || p[1] != kNativeTrap[1]) return 0;
    const size_t room = std::min(reach - 2, kNativeNameMax + 1);
    const void* nul = std::memchr(p + 2, 0, room);
    if (!nul) return 0;
    const size_t name_length = size_t(static_cast<const uint8_t*>(nul) - (p + 2));
    const auto found = routines().find(std::string(reinterpret_cast<const char*>(p + 2), name_length));
    if (found == routines().end()) return 0;
    const Entry& entry = found->second;
    if (entry.function != kAnyFunction && entry.function != function) return 0;
    const size_t used = 2 + name_length + 1;
    const NativeCall call{args, count, p + used, reach - used};
    return entry.routine(call);
}

void stack_switch(uint8_t* area, size_t size) {
    g_saved.push_back(g_stack);
    g_stack = Stack{area, size, size};
}

void stack_restore() {
    if (g_saved.empty()) return;
    g_stack = g_saved.back();
    g_saved.pop_back();
}

StackFrame::StackFrame(size_t bytes) : taken_(0) {
    if (!g_stack.area) return;
    // The pushes fill the frame from the top down; below the area's first
    // byte there is nothing of the handler's to write on.
    taken_ = std::min(bytes, g_stack.sp);
    g_stack.sp -= taken_;
    std::memset(g_stack.area + g_stack.sp, 0xCC, taken_);
}

StackFrame::~StackFrame() { g_stack.sp += taken_; }

}  // namespace pc
