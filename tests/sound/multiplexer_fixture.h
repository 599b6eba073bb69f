// A machine for the timer multiplexer's and the driver interface's tests:
// the devices as at boot with the BIOS clock in the timer vector, a clock
// that moves a little at every poll, the multiplexer and the registry
// empty, and a count of the timer interrupts, of the BIOS clock's calls and
// of the acknowledgements written to the interrupt controller.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "driver_fixture.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "sound/midi.h"
#include "sound/timer_multiplexer.h"
#include "sound/timer_rate.h"

namespace multiplexer_test {

using sound_test::step_clock;

inline int bios_calls = 0;
inline int interrupts = 0;
inline int acknowledgements = 0;
// Channel 0's counts as written: control 36h, then low and high byte.
inline std::vector<uint16_t> channel0_counts;

inline pc::Handler bios_clock = nullptr;
inline void counting_bios(pc::REGS& r) {
    bios_calls++;
    bios_clock(r);  // the machine's own: the tick count and the acknowledgement
}

inline uint8_t low_byte = 0;
inline int channel0_bytes = 0;
inline void watch(uint16_t port, uint8_t value) {
    if (port == 0x20 && value == 0x20) acknowledgements++;
    if (port == 0x43 && (value & 0xC0) == 0) channel0_bytes = 0;
    if (port == 0x40) {
        if (channel0_bytes++ == 0)
            low_byte = value;
        else
            channel0_counts.push_back(uint16_t(low_byte | value << 8));
    }
}

// Counts every timer interrupt, then runs the handler in the vector.
inline pc::Handler installed = nullptr;

class Multiplexer : public ::testing::Test {
protected:
    void SetUp() override {
        pc::power_on(false);
        pc::set_backend(&step_clock);
        sound_api_startup();
        channel0_count = 0;
        bios_calls = interrupts = acknowledgements = 0;
        channel0_counts.clear();
        bios_clock = pc::getvect(0x08);
        pc::setvect(0x08, counting_bios);
        pc::watch_port_writes(watch);
    }
    void TearDown() override {
        release_all_timers();
        pc::watch_port_writes(nullptr);
        pc::enable();
        pc::set_backend(nullptr);
    }
    // Machine time passes, every interrupt due runs; each run of the
    // multiplexer's handler is counted.
    static void run_for(double seconds) {
        const uint64_t until = pc::now() + uint64_t(seconds * pc::kPitHz);
        while (pc::now() < until) {
            pc::set_now(std::min(until, pc::now() + 200));
            pc::poll(pc::Poll::Time);
        }
    }
    // The timer interrupts that run from now on go through a counter.
    static void count_interrupts() {
        installed = pc::getvect(0x08);
        pc::setvect(0x08, [](pc::REGS& r) {
            interrupts++;
            installed(r);
        });
    }
};

}  // namespace multiplexer_test
