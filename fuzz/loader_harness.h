// The machine for the loader fuzz targets: devices up, a VGA screen for the
// boxes, a folder of our own as the current directory, and Enter keys
// waiting for every message box a load may show.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/tables.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "screen/video.h"

namespace fuzz_harness {

class StepClock : public pc::Backend {
public:
    void boot() override {}
    void advance(pc::Poll) override { pc::set_now(pc::now() + 12); }
    void idle() override { pc::set_now(pc::now() + pc::kClocksPerMs); }
    void mode_set(uint8_t) override {}
    void shutdown(int) override {}
};

inline void start_machine() {
    static StepClock clock;
    char folder[] = "/tmp/torv-fuzz-XXXXXX";
    if (!::mkdtemp(folder) || ::chdir(folder) != 0) std::abort();
    pc::power_on(false);
    pc::set_backend(&clock);
    pc::REGS r{};
    r.x.ax = 0x0013;
    pc::int86(0x10, r);
    video_type = VIDEO_VGA;
}

// The input as a file in the current directory.
inline void put_file(const char* name, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// The input as a file of up to `limit` bytes: the first two bytes choose the
// length, the rest give the contents, repeated as often as the length needs,
// so that even short inputs reach the long files (a map head alone is 1980
// bytes).
inline size_t put_sized_file(const char* name, const uint8_t* data, size_t size, size_t limit) {
    if (size < 2) {
        put_file(name, data, size);
        return size;
    }
    const size_t length = size_t(data[0] | data[1] << 8) % (limit + 1);
    std::string bytes(length, '\0');
    if (size > 2)
        for (size_t i = 0; i < length; ++i) bytes[i] = char(data[2 + i % (size - 2)]);
    put_file(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return length;
}

// Enough keys for the boxes one load can show; what is left is dropped.
inline void press_enter(int times) {
    pc::KeyPair enter{};
    pc::key_by_name("Enter", enter);
    for (int i = 0; i < times; ++i) pc::keyboard_push(enter);
}
inline void drop_keys() {
    while (!pc::keyboard_empty()) {
        pc::REGS r{};
        pc::int86(0x16, r);
    }
}

}  // namespace fuzz_harness
