// Frame deltas are outside data: any records, keys and lengths change the
// frame only inside it and read only what was decoded.
#include <cstdint>
#include <cstring>

#include "loader_harness.h"
#include "screen/animation.h"
#include "screen/buffers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        fuzz_harness::start_machine();
        started = true;
    }
    if (size < 2) return 0;
    // The first two bytes: the frames to go between; the rest the records.
    const int16_t from = data[0], to = data[1];
    size -= 2;
    data += 2;
    if (size > size_t(FRAME_DELTAS_ROOM)) size = FRAME_DELTAS_ROOM;
    // What lies past the decoded records must not be read as records.
    std::memset(full_picture_buffer, 0x7E, FULL_PICTURE_SIZE);
    std::memcpy(frame_deltas, data, size);
    frame_deltas_size = uint16_t(size);
    uint16_t length = 0;
    const int32_t at = find_frame_delta(from, to, &length);
    if (at >= 0 && (at < 4 || at + length > int32_t(size))) std::abort();
    change_frame(from, to);
    change_frame(to, int16_t(from ^ 0x55));
    static uint8_t untouched[FULL_PICTURE_SIZE];
    if (untouched[0] == 0) std::memset(untouched, 0x7E, sizeof untouched);
    constexpr int32_t past_frame = PICTURE_FRAME_OFFSET + PICTURE_FRAME_SIZE;
    if (std::memcmp(full_picture_buffer + past_frame, untouched, FULL_PICTURE_SIZE - past_frame) != 0) std::abort();
    if (std::memcmp(frame_deltas + size, untouched, FRAME_DELTAS_ROOM - size) != 0) std::abort();
    return 0;
}
