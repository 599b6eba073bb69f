// The machine for the editor's unit tests: VGA in a folder of the test's
// own holding the starter kit with the tests' own adventure, and keys fed one at a time whenever the code
// under test waits for one. A step may run an action first (look at the
// window that is open, change a file). When the keys are used up and the
// code still waits, the test fails instead of hanging.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixture_adventure.h"

#include "editor/dialogs.h"
#include "engine/members.h"
#include "engine/tables.h"
#include "pc/dos_file.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "run_headless.h"
#include "screen/buffers.h"
#include "screen/devices.h"
#include "screen/events.h"
#include "screen/pointer.h"
#include "screen/video.h"
#include "screen/windows.h"

namespace editor_test {

struct NoMoreKeys : std::runtime_error {
    NoMoreKeys() : std::runtime_error("the code under test waits for a key the test did not give") {}
};

class KeyFeeder : public pc::Backend {
public:
    struct Step {
        std::string key;  // as the input script names it; empty for an action alone
        std::function<void()> action;
        long pause_ms = 0;  // machine time that passes first with no key
    };
    std::deque<Step> steps;

    void boot() override {}
    void advance(pc::Poll) override { pc::set_now(pc::now() + 12); }
    void idle() override {
        pc::set_now(pc::now() + pc::kClocksPerMs);
        if (!pc::keyboard_empty()) return;
        while (!steps.empty()) {
            if (steps.front().pause_ms > 0) {
                steps.front().pause_ms--;
                return;
            }
            const Step step = steps.front();
            steps.pop_front();
            if (step.action) step.action();
            if (step.key.empty()) continue;
            pc::KeyPair pair{};
            if (!pc::key_by_name(step.key, pair) || !pc::keyboard_push(pair))
                throw std::runtime_error("no key " + step.key);
            waiting_ = 0;
            return;
        }
        // A minute of machine time with no key to give.
        if (++waiting_ > 60000) throw NoMoreKeys();
    }
    void mode_set(uint8_t) override {}
    void shutdown(int) override {}

private:
    long waiting_ = 0;
};

class EditorMachine : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = make_run_folder();
        std::filesystem::copy(std::filesystem::path(TORV_BUILD_DIR) / "starter", dir_,
                              std::filesystem::copy_options::recursive);
        // The tests' own adventure in place of the kit's.
        for (const auto& e : std::filesystem::directory_iterator(dir_)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".map" || e.path().stem() == "default")) std::filesystem::remove(e.path());
        }
        for (const kit::DataFile& f : fixture_adventure::files()) {
            std::ofstream out(dir_ / f.name, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
        }
        // Empty rosters, for the guild of Test Map.
        std::ofstream(dir_ / "roster.chr", std::ios::binary);
        std::ofstream(dir_ / "roster.par", std::ios::binary);
        char here[4096];
        old_dir_ = ::getcwd(here, sizeof here) ? here : "/";
        ASSERT_EQ(::chdir(dir_.c_str()), 0);
        feeder_.steps.clear();
        pc::power_on(false);
        pc::set_backend(&feeder_);
        pc::transcript_open((dir_ / "transcript.txt").string());
        pc::REGS r{};
        r.x.ax = 0x0013;
        pc::int86(0x10, r);
        video_type = VIDEO_VGA;
        pointer_show_count = 0;
        pointer_visible = 0;
        // The pointer stands still: no movement event takes the highlight.
        pointer_x = pointer_last_x = motion_x;
        pointer_y = pointer_last_y = motion_y;
        the_tree[0].kind = ELEMENT_END;
        window_memory_used = 0;
        border_picture_loaded = 0;
        editor_picture_loaded = 0;
        main_screen_shown = 0;
        menu_background_mode = 0;
        fill_builtin_tables();
        for (int i = 0; i < MAX_PARTY; i++) party[i] = builtin_party[i];
        party_size = MAX_PARTY;
    }
    void TearDown() override {
        pc::dos_limit_free_space(-1);
        pc::transcript_close();
        pc::set_backend(nullptr);
        if (::chdir(old_dir_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << old_dir_;
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Keys by their script names, each given when the code waits for one.
    void keys(std::initializer_list<const char*> names) {
        for (const char* k : names) feeder_.steps.push_back({k, nullptr});
    }
    void press(const std::vector<std::string>& names) {
        for (const std::string& k : names) feeder_.steps.push_back({k, nullptr});
    }
    void type(const std::string& text) {
        for (char c : text) feeder_.steps.push_back({c == ' ' ? std::string("Space") : std::string(1, c), nullptr});
    }
    // Machine time with no key, as a user waits for a fade to end (a key
    // during one only ends it).
    void pause(long ms) { feeder_.steps.push_back({"", nullptr, ms}); }
    // Runs when the code next waits for a key, before the keys given after.
    void then(std::function<void()> action) { feeder_.steps.push_back({"", std::move(action)}); }
    bool keys_left() const { return !feeder_.steps.empty(); }

    std::string transcript() const {
        std::ifstream in(dir_ / "transcript.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<uint8_t> file(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void put(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
    const std::filesystem::path& dir() const { return dir_; }

    // The window on top: a dialog's shadow and SHAPE, or a SHAPE alone,
    // begins a window.
    static ELEMENT* top_window() {
        int16_t first = 0;
        for (int16_t i = 0; the_tree[i].kind != ELEMENT_END; i++)
            if (the_tree[i].kind == ELEMENT_SHADOW ||
                (the_tree[i].kind == ELEMENT_SHAPE && (i == 0 || the_tree[i - 1].kind != ELEMENT_SHADOW)))
                first = i;
        return &the_tree[first];
    }
    // The text an element of the window on top shows.
    static std::string text_of(int16_t index) {
        const ELEMENT& e = top_window()[index];
        if (e.kind == ELEMENT_FIELD) {
            const FIELD* f = static_cast<const FIELD*>(e.data);
            char shown[FIELD_TEXT_SIZE];
            return fill_template_right(f->template_text, f->value, shown);
        }
        return e.data ? static_cast<const char*>(e.data) : "";
    }
    static uint8_t colour_of(int16_t index) { return top_window()[index].colour; }
    static int16_t x_of(int16_t index) { return top_window()[index].x; }

private:
    std::filesystem::path dir_;
    std::string old_dir_;
    KeyFeeder feeder_;
};

}  // namespace editor_test
