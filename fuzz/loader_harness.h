// The machine for the fuzz targets of the loaders: devices up, a VGA screen
// for the boxes, a folder of our own as the machine's current directory,
// and Enter keys waiting for every message box a load may show.
//
// The pattern of a loader target (fuzz/CMakeLists.txt lists them):
// - start_machine() once, before the first input;
// - the input reaches the loader as a file served from memory (serve_file,
//   serve_sized_file), never through the disk: the loader opens it by name
//   as it would open any file;
// - the keys for the boxes the load may show are pushed before and dropped
//   after;
// - the target checks what the loader promises (counts, text fields ending
//   inside their buffers) and aborts when it does not hold;
// - scripts/fuzz.sh seeds its corpus from the kit's own files of that kind,
//   as its line in kSeeds of fuzz/seeds.cpp makes them;
// - what is slow and has nothing to do with the input is set to its
//   quickest (the scroll speed below, the adapter) or left uncounted
//   (fuzz/uncounted.txt), so that the target runs 10,000 inputs a second.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/tables.h"
#include "pc/dos_file.h"
#include "pc/dos_path.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "screen/text.h"
#include "screen/video.h"

namespace fuzz_harness {

// Machine clocks that pass at each poll point (a port read, a look at the
// clock). A target whose loader waits on the screen's retrace may take
// longer steps: the retrace lasts about 1,900 clocks, and each step of the
// wait costs a poll.
inline uint64_t poll_clocks = 12;

class StepClock : public pc::Backend {
public:
    void boot() override {}
    void advance(pc::Poll) override { pc::set_now(pc::now() + poll_clocks); }
    void idle() override { pc::set_now(pc::now() + pc::kClocksPerMs); }
    void mode_set(uint8_t) override {}
    void shutdown(int) override {}
};

// The machine's folder: what a target puts there (most serve every file
// they read from memory), and what a stray write would leave, instead of
// the process's own folder. It goes when the process ends.
inline char machine_folder[] = "/tmp/torv-fuzz-XXXXXX";

// `adapter` is the screen: VGA unless the target says otherwise.
inline void start_machine(uint8_t adapter = VIDEO_VGA) {
    static StepClock clock;
    if (!::mkdtemp(machine_folder)) std::abort();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(machine_folder, ec);
    });
    pc::power_on(false);
    // The machine's own current directory; the process keeps its own, where
    // libFuzzer reads and writes its corpus.
    pc::dos_set_current_dir(machine_folder);
    // Its drive C: too: a name in an input (\BIN\*) reaches nothing of
    // the host's, whose folders are as large and as slow to search as they
    // happen to be.
    pc::dos_set_drive_root(machine_folder);
    pc::set_backend(&clock);
    pc::REGS r{};
    r.h.al = adapter == VIDEO_CGA ? 0x04 : adapter == VIDEO_EGA ? 0x0D : adapter == VIDEO_TANDY ? 0x09 : 0x13;
    pc::int86(0x10, r);
    video_type = adapter;
    // The game's fastest scroll of the message window: one step a line
    // instead of eight. The scroll moves pixels only; the texts it shows
    // are the same.
    text_scroll_speed = 3;
}

// AddressSanitizer's options for a target whose inputs allocate large
// buffers (the served files): the memory that an input frees stays with the
// allocator for the inputs after, instead of going back to the system every
// five seconds and coming again a page fault at a time. Every check stays.
// A target takes them with
//   extern "C" const char* __asan_default_options() { return fuzz_harness::kKeepFreedMemory; }
constexpr const char* kKeepFreedMemory = "allocator_release_to_os_interval_ms=-1";

// Machine time passes and the interrupts due meanwhile run.
inline void run_for(uint64_t clocks) {
    const uint64_t until = pc::now() + clocks;
    while (pc::now() < until) {
        pc::set_now(pc::now() + 1000);
        pc::poll(pc::Poll::Time);
    }
}

// The FM chip's sound as at power-on, at the end of an input that played
// on it: nothing renders it here, so it would keep every write of every
// input (up to its bound), and libFuzzer would take the memory it grows by
// for a leak after each input. The driver's own state stays.
inline void fm_sound_at_power_on() { pc::fm_chip_init(); }

// A served file's bytes, always in a buffer of their own: a string of 15
// bytes or fewer would live inside itself and allocate nothing. So every
// input allocates the bytes it serves and frees those of the input before,
// the same count each time: libFuzzer runs its leak check after any input
// whose allocations and frees differ, and the check costs more than the
// input.
constexpr size_t kOwnBuffer = 16;
inline std::string file_bytes(size_t length) {
    std::string bytes;
    bytes.reserve(length > kOwnBuffer ? length : kOwnBuffer);
    return bytes;
}

// `bytes` as the file `name`, served from memory.
inline void serve_bytes(const char* name, std::string_view bytes) {
    std::string own = file_bytes(bytes.size());
    own.append(bytes);
    pc::dos_serve_file(name, std::move(own));
}

// The input as the file `name`.
inline void serve_file(const char* name, const uint8_t* data, size_t size) {
    serve_bytes(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

// The input as a file of up to `limit` bytes, so that even short inputs
// reach the long files (a map head alone is 1980 bytes). The first three
// bytes choose the length: bytes 0 and 1 a number (low byte first), byte 2
// how often it is halved (0 to 15 times). Lengths thus spread over every
// order of size up to the limit, and most inputs stay short and quick. The
// rest of the input gives the contents, repeated as often as the length
// needs. A file of n bytes as an input: n, 0, then its bytes. Returns the
// file's bytes.
constexpr size_t kSizedHead = 3;
inline const std::string& serve_sized_file(const char* name, const uint8_t* data, size_t size, size_t limit) {
    if (size < kSizedHead) {
        serve_file(name, data, size);
    } else {
        const size_t length = (size_t(data[0] | data[1] << 8) >> (data[2] & 15)) % (limit + 1);
        const std::string_view contents(reinterpret_cast<const char*>(data + kSizedHead), size - kSizedHead);
        std::string bytes = file_bytes(length);
        if (contents.empty()) bytes.assign(length, '\0');
        bytes.append(contents.substr(0, length - bytes.size()));
        while (bytes.size() < length) bytes.append(bytes, 0, length - bytes.size());
        pc::dos_serve_file(name, std::move(bytes));
    }
    return *pc::dos_served_file(name);
}

// The message window's cursor at its top, where a clear leaves it, without
// the clear's redrawing: what an input prints starts on a fresh window and
// scrolls only past its twelfth line. The pixels left from the input before
// are the paper the text is drawn on, which the text never reads.
inline void text_window_at_top() {
    text_row = 0;
    text_column = 0;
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
