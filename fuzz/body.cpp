// BODY pictures: finding the pixel data, the 4-bit runs into a buffer of
// any size, and the frame's runs on the screen, all within their bounds.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pc/machine.h"
#include "pc/pc.h"
#include "screen/packed.h"
#include "screen/video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool booted = false;
    if (!booted) {
        pc::memory_init();
        video_type = VIDEO_VGA;
        booted = true;
    }
    if (size < 1) return 0;
    // The first byte chooses the 4-bit buffer's size; the rest is the
    // decoded picture, exactly as long as it says.
    const uint32_t room = data[0];
    const uint8_t* picture = data + 1;
    const uint32_t picture_size = uint32_t(size - 1);
    const uint32_t start = find_body_chunk(picture, picture_size);
    if (start > picture_size) std::abort();

    uint8_t* four = static_cast<uint8_t*>(std::malloc(room == 0 ? 1 : room));
    const uint32_t pixels = unpack_body_runs(picture + start, picture_size - start, four, room);
    if (pixels > room * 2) std::abort();
    std::free(four);

    // The frame never draws past the screen's 64,000 bytes.
    uint8_t* past = pc::far_ptr(0xA000, 64000);
    std::memset(past, 0xA5, 0x10000 - 64000);
    draw_frame_runs(picture + start, picture_size - start);
    for (uint32_t i = 0; i < 0x10000 - 64000; ++i)
        if (past[i] != 0xA5) std::abort();
    return 0;
}
