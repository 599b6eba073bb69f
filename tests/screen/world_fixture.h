// A machine for the view window's tests: screen_test::Machine in a scratch
// folder that is the DOS current directory, with helpers that write packed
// files there with the kit's encoder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/encode.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "screen/buffers.h"
#include "screen_fixture.h"

namespace world_test {

class World : public screen_test::Machine {
protected:
    void SetUp() override {
        char name[] = "/tmp/world-test-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root_ = name;
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
    }
    void TearDown() override {
        screen_test::Machine::TearDown();
        std::filesystem::current_path(old_cwd_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Boots with the adapter's video mode set and the pointer kept off the
    // screen.
    void start(uint8_t type) {
        boot(type);
        static const uint8_t modes[5] = {0x04, 0x0D, 0x09, 0, 0x13};
        pc::REGS r{};
        r.x.ax = modes[type];
        pc::int86(0x10, r);
        pointer_show_count = -100;
        pointer_visible = 0;
    }

    std::string host(const std::string& rel) const {
        std::string p = root_ + "/" + rel;
        for (char& c : p)
            if (c == '\\') c = '/';
        return p;
    }
    void put(const std::string& rel, const std::vector<uint8_t>& bytes) const {
        const std::filesystem::path p = host(rel);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  std::streamsize(bytes.size()));
    }
    void put_text(const std::string& rel, const std::string& text) const {
        put(rel, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // A packed (.pic or .pac) file that decodes to these bytes.
    void put_packed(const std::string& rel, const std::vector<uint8_t>& decoded) const {
        put(rel, kit::lzss_encode(decoded));
    }
    // A key waiting in the BIOS buffer, as the keyboard would leave it.
    static void press(char c) {
        pc::KeyPair k{};
        ASSERT_TRUE(pc::key_for_char(c, k));
        pc::keyboard_push(k);
    }
    // Machine time moves on by at least ms milliseconds.
    static void pass_ms(uint32_t ms) { pc::set_now(pc::now() + (uint64_t(ms) * pc::kPitHz + 999) / 1000); }

    std::string root_;
    std::filesystem::path old_cwd_;
};

// A palette set whose every byte is `fill`.
inline std::vector<uint8_t> palette_file(uint8_t fill) { return std::vector<uint8_t>(1298, fill); }

}  // namespace world_test
