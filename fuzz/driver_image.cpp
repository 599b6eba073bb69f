// A driver image of any bytes, started as the front end starts a card's
// driver, given a song, played for a while and shut down: table offsets,
// routine offsets and descriptions from the file never reach outside it,
// and the timer is given back. The first byte picks one of the kit's
// drivers, whose image the rest of the input is laid over, so that mutated
// images still name the machine's routines.
#include <cstring>
#include <memory>
#include <vector>

#include "kit/midi_songs.h"
#include "kit/music_cards.h"
#include "loader_harness.h"
#include "sound/midi.h"
#include "sound/timer_multiplexer.h"

namespace {

const std::vector<uint8_t>& song() {
    static const std::vector<uint8_t> s = kit::song_midi(4, true, false);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_harness::start_machine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<uint8_t> image = kit::driver_image(drivers::kCards[data[0] % drivers::kCardCount]);
    if (size - 1 > image.size()) image.resize(size - 1);
    for (size_t i = 1; i < size; ++i) image[i - 1] ^= data[i];
    // Exactly the image's bytes: a read past them is a read outside.
    const size_t n = data[0] & 0x80 ? size - 1 : image.size();
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[n ? n : 1]);
    std::memcpy(bytes.get(), image.data(), std::min(n, image.size()));
    const pc::Handler vector = pc::getvect(0x08);
    sound_api_startup();
    const int16_t h = register_driver(bytes.get(), uint32_t(n));
    if (h >= 0) {
        const SOUND_DRIVER_DESCRIPTION* d = describe_driver(h);
        if (d && detect_device(h, d->io_port, d->interrupt_line, d->dma_channel, d->dma_request)) {
            init_driver(h, d->io_port, d->interrupt_line, d->dma_channel, d->dma_request);
            install_music_data(h, song().data(), uint32_t(song().size()));
            start_music(h);
            fuzz_harness::run_for(pc::kPitHz / 60);  // two calls of the service
            stop_music(h);
        }
    }
    sound_api_shutdown(nullptr);
    if (pc::getvect(0x08) != vector || timer_count != 0) std::abort();
    fuzz_harness::fm_sound_at_power_on();
    return 0;
}
