// Packed files: any input decodes within its bounds.
#include <cstdint>
#include <cstdlib>

#include "screen/packed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the room the output is given; the buffers
    // are exactly as large as they say, so that any step past them shows.
    const uint32_t room = uint32_t(data[0] | data[1] << 8) + 1;
    uint8_t* out = static_cast<uint8_t*>(std::malloc(room));
    const uint16_t n = unpack_lzss(data + 2, uint32_t(size - 2), out, room);
    if (n > room) std::abort();
    std::free(out);
    return 0;
}
