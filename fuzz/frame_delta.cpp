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
    for (int32_t i = PICTURE_FRAME_OFFSET + PICTURE_FRAME_SIZE; i < FULL_PICTURE_SIZE; i++)
        if (full_picture_buffer[i] != 0x7E) std::abort();
    for (size_t i = size; i < size_t(FRAME_DELTAS_ROOM); i++)
        if (frame_deltas[i] != 0x7E) std::abort();
    return 0;
}
