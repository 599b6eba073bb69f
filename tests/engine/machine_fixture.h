// The machine for the engine's unit tests: the devices as at boot in a
// folder of the test's own, a clock that moves a little at every poll, the
// transcript in a file, and keys put into the BIOS buffer beforehand for the
// boxes and prompts the code under test waits on.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/tables.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "run_headless.h"
#include "screen/pointer.h"
#include "screen/video.h"

namespace engine_test {

namespace fs = std::filesystem;

class StepClock : public pc::Backend {
public:
    void boot() override {}
    void advance(pc::Poll) override { pc::set_now(pc::now() + 12); }
    void idle() override { pc::set_now(pc::now() + pc::kClocksPerMs); }
    void mode_set(uint8_t) override {}
    void shutdown(int) override {}
};
inline StepClock step_clock;

class Machine : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = make_run_folder();
        char here[4096];
        old_dir_ = ::getcwd(here, sizeof here) ? here : "/";
        ASSERT_EQ(::chdir(dir_.c_str()), 0);
        pc::power_on(false);
        pc::set_backend(&step_clock);
        pc::transcript_open((dir_ / "transcript.txt").string());
        pc::REGS r{};
        r.x.ax = 0x0013;  // the screen the game draws on
        pc::int86(0x10, r);
        video_type = VIDEO_VGA;
        pointer_show_count = 0;
        pointer_visible = 0;
        fill_builtin_tables();
    }
    void TearDown() override {
        pc::transcript_close();
        pc::set_backend(nullptr);
        if (::chdir(old_dir_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << old_dir_;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Everything shown so far.
    std::string transcript() const {
        std::ifstream in(dir_ / "transcript.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Keys as the input script names them, into the BIOS buffer.
    static void press(std::initializer_list<const char*> keys) {
        for (const char* k : keys) {
            pc::KeyPair pair{};
            ASSERT_TRUE(pc::key_by_name(k, pair)) << k;
            ASSERT_TRUE(pc::keyboard_push(pair)) << k;
        }
    }
    static bool keys_left() { return !pc::keyboard_empty(); }
    void put(const std::string& name, const std::vector<uint8_t>& bytes) const {
        fs::create_directories((dir_ / name).parent_path());
        std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
    std::string old_dir_;
};

}  // namespace engine_test
