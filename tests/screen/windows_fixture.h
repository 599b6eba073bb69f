// A machine for the tests of the message window, the windows, the boxes and
// the input reader: the devices as at boot, a VGA screen, a mouse, a play
// screen of known pixels in the back buffer, and input that arrives as the
// headless machine delivers a script: one action each time the program
// finds the keyboard empty.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

#include "pc/bios.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/mouse.h"
#include "pc/pc.h"
#include "screen/buffers.h"
#include "screen/devices.h"
#include "screen/events.h"
#include "screen/pointer.h"
#include "screen/text.h"
#include "screen/video.h"
#include "screen/windows.h"
#include "screen_fixture.h"

namespace screen_test {

// Machine time moves a little at each poll point and a millisecond at each
// empty keyboard poll, which also takes the next queued input action. A
// program still waiting for input long after the last action is stopped
// with an exception, so that a test fails instead of hanging.
class ScriptedClock : public pc::Backend {
public:
    static constexpr long kPatience = 300000;  // empty polls: five machine minutes
    std::deque<std::function<void()>> actions;
    long idle_polls = 0;
    void boot() override {}
    void advance(pc::Poll) override { pc::set_now(pc::now() + 12); }
    void idle() override {
        pc::set_now(pc::now() + pc::kClocksPerMs);
        if (!actions.empty()) {
            idle_polls = 0;
            auto a = std::move(actions.front());
            actions.pop_front();
            a();
        } else if (++idle_polls > kPatience) {
            idle_polls = 0;
            throw std::runtime_error("the program still waits for input after the last action");
        }
    }
    void mode_set(uint8_t) override {}
    void shutdown(int) override {}
};

inline ScriptedClock scripted_clock;

// The clean paper of the message window: no pixel is 0, and every row of it
// differs from every other.
inline uint8_t paper_pixel(int x, int y) { return uint8_t(32 + (x * 3 + y * 11) % 90); }
// The sheet of pieces below row 120.
inline uint8_t sheet_pixel(int x, int y) { return uint8_t(130 + (x + y * 5) % 60); }

class Screen : public Machine {
protected:
    void SetUp() override { start(VIDEO_VGA, true); }
    void TearDown() override {
        scripted_clock.actions.clear();
        Machine::TearDown();
    }

    void start(uint8_t type, bool mouse, const char* boot_time = "1991-06-01T09:00:00") {
        int64_t seconds = 0;
        pc::parse_datetime(boot_time, seconds);
        // The machine's clock never goes back, and earlier tests in the same
        // run have moved it on: the clock reads boot_time from here.
        pc::set_boot_time(seconds - int64_t(pc::now() / pc::kPitHz));
        boot(type);
        pc::mouse_init(mouse);
        pc::set_backend(&scripted_clock);
        scripted_clock.actions.clear();
        scripted_clock.idle_polls = 0;
        pc::REGS r{};
        static const uint8_t modes[5] = {0x04, 0x0D, 0x09, 0, 0x13};
        r.x.ax = modes[type];
        pc::int86(0x10, r);

        mouse_present = 0;
        motion_x = 220;
        motion_y = 0;
        install_interrupt_handlers();
        if (mouse) detect_pointing_device();
        pointer_x = pointer_y = 0;
        pointer_buttons = 0;
        pointer_last_x = pointer_last_y = 0;
        last_buttons = 0;
        repeat_mark = release_mark = 0;
        key_ascii = key_scan = 0;

        for (auto& e : the_tree) e = ELEMENT{};
        window_memory_used = 65536;
        text_scroll_speed = 0;
        scroll_frame_index = 0;
        for (int y = 0; y < 120; y++)
            for (int x = 0; x < 320; x++) play_screen_back_buffer[y * 320 + x] = paper_pixel(x % 160, y);
        for (int y = 120; y < 200; y++)
            for (int x = 0; x < 320; x++) play_screen_back_buffer[y * 320 + x] = sheet_pixel(x, y);
        clear_text_window();
        text_texture_row = 8;
    }

public:
    // ---- input, delivered one action per empty keyboard poll ------------

    void later(std::function<void()> action) { scripted_clock.actions.push_back(std::move(action)); }
    void key(const std::string& name) {
        later([name] {
            pc::KeyPair k{};
            ASSERT_TRUE(pc::key_by_name(name, k)) << name;
            pc::keyboard_push(k);
        });
    }
    void keys(std::initializer_list<const char*> names) {
        for (const char* n : names) key(n);
    }
    void type(const std::string& text) {
        for (char c : text) key(std::string(1, c));
    }
    // Moves the pointer to a screen position from where it will be.
    void move_to(int x, int y) {
        later([this, x, y] {
            pc::mouse_move(x - target_x_, y - target_y_);
            target_x_ = x;
            target_y_ = y;
        });
    }
    // A click, a moment after whatever came before (a press within three
    // ticks of a release would be a quick second press).
    void click(int button = 0) {
        pause_ticks(5);
        later([button] { pc::mouse_click(button); });
    }
    void pause_ticks(int ticks) {
        later([ticks] { pc::set_now(pc::now() + uint64_t(ticks) * 65536); });
    }
    size_t pending() const { return scripted_clock.actions.size(); }

protected:
    // ---- time -----------------------------------------------------------

    // Runs the machine to the middle of a later tick.
    static void to_tick(int32_t tick) {
        while (int32_t(pc::bios_ticks()) < tick) {
            pc::set_now(pc::now() + 4096);
            pc::poll(pc::Poll::Time);
        }
        pc::set_now(pc::now() + 32768);
        pc::poll(pc::Poll::Time);
    }

    // ---- reading the screen back ------------------------------------------

    // The character whose glyph has exactly the set pixels that show the
    // colour in the 8 by 8 cell at (x, y); '?' when none has, ' ' for none.
    // From the screen, or from the working image in the back buffer.
    static uint8_t back_pixel(int x, int y) { return play_screen_back_buffer[y * 320 + x]; }
    static uint8_t screen_pixel(int x, int y) { return vga_pixel(x, y); }
    static char cell_char(int x, int y, uint8_t colour, uint8_t (*pixel)(int, int) = screen_pixel) {
        uint8_t rows[8];
        for (int i = 0; i < 8; i++) {
            rows[i] = 0;
            for (int j = 0; j < 8; j++)
                if (pixel(x + j, y + i) == colour) rows[i] |= uint8_t(0x80 >> j);
        }
        for (int c = 0x20; c < 0x7F; c++) {
            bool same = true;
            for (int i = 0; i < 8 && same; i++) same = glyph_font[c - 0x20][i] == rows[i];
            if (same) return char(c);
        }
        return '?';
    }
    static std::string screen_text(int x, int y, int cells, uint8_t colour,
                                   uint8_t (*pixel)(int, int) = screen_pixel) {
        std::string s;
        for (int i = 0; i < cells; i++) s += cell_char(x + 8 * i, y, colour, pixel);
        return s;
    }
    // A row of the message window, without its trailing blanks, as the
    // working image holds it (the pointer never lies there).
    static std::string text_line(int row) {
        std::string s = screen_text(168, 8 + 8 * row, TEXT_COLUMNS, 0, back_pixel);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

private:
    int target_x_ = 220, target_y_ = 0;
};

}  // namespace screen_test
