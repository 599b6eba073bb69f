// Animation scripts are outside data: any text reads into at most four
// channels, and every tick of them ends, within the frame and the lines.
#include <cstdint>
#include <cstring>

#include "loader_harness.h"
#include "screen/animation.h"
#include "screen/buffers.h"

namespace {

// Deltas for frames 0-3 and 255 with small changes, so that scripts that
// name those frames move the picture.
void make_deltas() {
    uint16_t at = 0;
    const struct {
        uint8_t larger, smaller;
    } pairs[] = {{255, 0}, {1, 0}, {2, 1}, {3, 1}, {3, 2}, {255, 3}};
    for (const auto& p : pairs) {
        const uint8_t data[] = {uint8_t(p.larger ^ p.smaller), 0x85, 0x21, 0x10, 0x7F};
        frame_deltas[at++] = p.smaller;
        frame_deltas[at++] = p.larger;
        frame_deltas[at++] = sizeof data;
        frame_deltas[at++] = 0;
        std::memcpy(frame_deltas + at, data, sizeof data);
        at = uint16_t(at + sizeof data);
    }
    frame_deltas_size = at;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        // A VGA screen, whose frame copies are plain row moves: each start
        // loads the colours at two retraces, which steps of 240 clocks find
        // in a few hundred polls.
        fuzz_harness::start_machine(VIDEO_VGA);
        fuzz_harness::poll_clocks = 240;
        started = true;
    }
    fuzz_harness::serve_file("test.scr", data, size);
    pc::File* f = pc::fopen("test.scr", "rt");
    if (!f) return 0;
    read_animation_script(f);
    pc::fclose(f);
    if (channel_count < 0 || channel_count > CHANNEL_SLOTS) std::abort();
    make_deltas();
    start_animation();
    full_picture_buffer[PICTURE_FRAME_OFFSET + PICTURE_FRAME_SIZE] = 0xA5;
    for (int tick = 0; tick < 20; tick++) animation_tick(1);
    if (full_picture_buffer[PICTURE_FRAME_OFFSET + PICTURE_FRAME_SIZE] != 0xA5) std::abort();
    for (int16_t ch = 0; ch < channel_count; ch++)
        if (channel_position[ch] < 0 || channel_position[ch] >= CHANNEL_LINE_SIZE) std::abort();
    stop_animation();
    return 0;
}
