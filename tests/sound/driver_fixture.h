// The machine for the digitized-sound driver's tests: the devices as at
// boot, a folder of the test's own as the current directory, a clock that
// moves a little at every poll, the driver's work record as at program
// start with a pool of its own, and a record of every port write with the
// machine time it was made at.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/sound_files.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "run_headless.h"
#include "sound/driver.h"
#include "sound/work.h"

namespace sound_test {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class StepClock : public pc::Backend {
public:
    void boot() override {}
    void advance(pc::Poll kind) override { pc::set_now(pc::now() + (kind == pc::Poll::Bus ? pc::kBusClocks : 12)); }
    void idle() override { pc::set_now(pc::now() + pc::kClocksPerMs); }
    void mode_set(uint8_t) override {}
    void shutdown(int) override {}
};
inline StepClock step_clock;

struct PortWrite {
    uint64_t at;
    uint16_t port;
    uint8_t value;
    bool interrupts_enabled;
};
inline std::vector<PortWrite> port_writes;
inline void record_write(uint16_t port, uint8_t value) {
    port_writes.push_back({pc::now(), port, value, pc::interrupts_enabled()});
}

alignas(16) inline uint8_t test_pool[65536];

// Calls to the handler found in the timer vector before the driver took it.
inline int previous_calls = 0;
inline void counting_handler(pc::REGS&) {
    previous_calls++;
    pc::outp(0x20, 0x20);
}

class Driver : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = make_run_folder();
        char here[4096];
        old_dir_ = ::getcwd(here, sizeof here) ? here : "/";
        ASSERT_EQ(::chdir(dir_.c_str()), 0);
        pc::power_on(false);
        pc::set_backend(&step_clock);
        std::memset(&sound_work, 0, sizeof sound_work);
        std::memset(test_pool, 0xEE, sizeof test_pool);
        // The speed measurement as the machine gives it, without its 16 ticks.
        sound_work.measured = 1;
        sound_work.measured_device = OUTPUT_SPEAKER_HIFI;
        sound_work.measured_voices = 4;
        sound_driver(SOUND_INIT_POOL, 0, 0, test_pool + sizeof test_pool - 1, test_pool);
        port_writes.clear();
        previous_calls = 0;
        pc::watch_port_writes(record_write);
    }
    void TearDown() override {
        pc::watch_port_writes(nullptr);
        sound_driver(SOUND_STOP);
        pc::enable();
        pc::set_backend(nullptr);
        if (::chdir(old_dir_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << old_dir_;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void put(const std::string& name, const Bytes& bytes) const {
        const fs::path path = dir_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void remove(const std::string& name) const { fs::remove(dir_ / name); }

    // Machine time passes and every interrupt due meanwhile runs.
    static void run_for(uint64_t clocks) {
        const uint64_t until = pc::now() + clocks;
        while (pc::now() < until) {
            pc::set_now(std::min(until, pc::now() + 1000));
            pc::poll(pc::Poll::Time);
        }
    }
    static void run_ticks(int score_ticks) { run_for(uint64_t(score_ticks) * 16384); }
    static bool playing() { return sound_driver(SOUND_DRIVER_STATE) == 1; }

    // The port writes from `from` on to one port.
    static std::vector<PortWrite> writes_to(uint16_t port, size_t from = 0) {
        std::vector<PortWrite> out;
        for (size_t i = from; i < port_writes.size(); ++i)
            if (port_writes[i].port == port) out.push_back(port_writes[i]);
        return out;
    }

    // The block of a name, as the table holds it.
    static const SOUND_BLOCK* block_named(const char* name, int16_t kind) {
        const int16_t e = find_named_block(name, kind);
        return e < 0 ? nullptr : &sound_work.blocks[e];
    }

    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
    std::string old_dir_;
};

// A sample of `length` bytes, each `level`, no loop.
inline Bytes flat_sample(size_t length, uint8_t level, uint16_t pitch = 60) {
    kit::Sample s;
    s.pitch = pitch;
    s.samples.assign(length, level);
    return kit::encode_sample(s);
}

// A sample of bytes counting 0, 1, 2, ... (mod 64), no loop.
inline Bytes ramp_sample(size_t length, uint16_t pitch = 60) {
    kit::Sample s;
    s.pitch = pitch;
    for (size_t i = 0; i < length; ++i) s.samples.push_back(uint8_t(i % 64));
    return kit::encode_sample(s);
}

}  // namespace sound_test
