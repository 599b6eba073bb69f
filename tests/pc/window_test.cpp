// The window back end under a private Xvfb: the real check program in a
// window, driven by the XTest extension, read back through the window's
// pixels and the transcript.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/png.h"
#include "run_headless.h"
#include "window_x11.h"

namespace {

namespace fs = std::filesystem;

const std::string kCheck = TORV_BUILD_DIR "/pc/check/pccheck";

// Bounds on waiting for the program: far above what a run needs, only there
// so that a broken run fails instead of hanging.
constexpr double kPatience = 20;
// Past this a test is stuck in a call that has no bound of its own (the
// server's or a child's): it says where, and its X server and program are
// killed, which ends the call.
constexpr double kStuck = 120;

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct KeyEcho {
    unsigned scan, ch;
};

// The keys the check program echoed, in order.
std::vector<KeyEcho> echoed_keys(const std::string& transcript) {
    std::vector<KeyEcho> keys;
    for (const std::string& line : text_lines(transcript)) {
        KeyEcho k;
        if (std::sscanf(line.c_str(), "key scan=%u char=%u", &k.scan, &k.ch) == 2) keys.push_back(k);
    }
    return keys;
}

// A check program in a window on a fresh X server.
class WindowRun : public ::testing::Test {
protected:
    void start(int screen_w, int screen_h, std::optional<std::string> scale,
               std::vector<std::pair<std::string, std::string>> extra = {}) {
        std::string error;
        server_ = std::make_unique<xtest::Server>(screen_w, screen_h, error);
        if (!error.empty()) GTEST_SKIP() << "no X server for the window tests: " << error;
        x_ = xtest::Client::open(server_->display(), error);
        ASSERT_TRUE(x_) << error;
        if (before_start_) before_start_(*x_);
        dir_ = make_run_folder();
        ASSERT_FALSE(dir_.empty());
        std::vector<std::pair<std::string, const char*>> env = {
            {"PC_BACKEND", "window"},
            {"DISPLAY", server_->display().c_str()},
            {"WAYLAND_DISPLAY", nullptr},
            {"PC_SCRIPT", nullptr},
            {"PC_TRANSCRIPT", nullptr},
            {"PC_SCALE", nullptr},
            {"PC_FULLSCREEN", nullptr},
            {"PC_MOUSE", nullptr},
            {"SDL_VIDEODRIVER", nullptr},
            {"SDL_AUDIODRIVER", "dummy"},
        };
        transcript_path_ = (dir_ / "transcript.txt").string();
        env.push_back({"PC_TRANSCRIPT", transcript_path_.c_str()});
        if (scale) env.push_back({"PC_SCALE", scale->c_str()});
        extra_ = std::move(extra);
        for (const auto& [k, v] : extra_) env.push_back({k, v.c_str()});
        program_ = std::make_unique<xtest::Program>(kCheck, env, (dir_ / "err.txt").string());
        watchdog_ = std::make_unique<xtest::Watchdog>(
            kStuck, [test = getpid(), server = server_->pid(), program = program_->pid(), path = transcript_path_] {
                const std::vector<std::string> lines = text_lines(read_file(path));
                std::fprintf(stderr,
                             "stuck for %.0f s: the test waits in %s, Xvfb in %s, the program in %s; "
                             "the transcript ends with \"%s\"\n",
                             kStuck, xtest::waiting_in(test).c_str(), xtest::waiting_in(server).c_str(),
                             xtest::waiting_in(program).c_str(), lines.empty() ? "" : lines.back().c_str());
                kill(program, SIGKILL);
                kill(server, SIGKILL);
            });
        // The window opens with the first graphics mode, before it is named
        // in the transcript.
        ASSERT_TRUE(xtest::eventually(kPatience, [&] { return transcript_has("mode 13h"); }))
            << "the program did not start; stderr: " << err();
        ASSERT_TRUE(xtest::eventually(kPatience, [&] { return (window_ = x_->find_window("pccheck")) != 0; }))
            << "no window appeared; stderr: " << err();
        x_->focus(window_);
    }

    void TearDown() override {
        program_.reset();
        watchdog_.reset();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    std::string transcript() const { return read_file(transcript_path_); }
    std::string err() const { return read_file(dir_ / "err.txt"); }
    bool transcript_has(const std::string& text) const { return transcript().find(text) != std::string::npos; }
    size_t keys_echoed() const { return echoed_keys(transcript()).size(); }

    // Taps a key and waits until the program has echoed `expect` more keys.
    void tap_and_wait(const std::vector<std::string>& keys, size_t expect = 1) {
        const size_t before = keys_echoed();
        x_->tap(keys);
        EXPECT_TRUE(xtest::eventually(kPatience, [&] { return keys_echoed() >= before + expect; }))
            << "no echo for " << keys[keys.size() - 1];
    }

    std::unique_ptr<xtest::Server> server_;
    std::unique_ptr<xtest::Client> x_;
    std::unique_ptr<xtest::Program> program_;
    std::unique_ptr<xtest::Watchdog> watchdog_;
    std::function<void(xtest::Client&)> before_start_;
    unsigned long window_ = 0;
    fs::path dir_;
    std::string transcript_path_;
    std::vector<std::pair<std::string, std::string>> extra_;
};

// The window's pixel in the middle of screen pixel (x, y), the screen shown
// in `frame` (the window's size) at 4:3.
const uint8_t* shown_pixel(const xtest::Image& frame, int x, int y) {
    const double sx = frame.width / 320.0, sy = frame.height / 200.0;
    return frame.at(int((x + 0.5) * sx), int((y + 0.5) * sy));
}

// The first screen pixel where the window differs from a picture of the
// screen, or "" when it shows it exactly.
std::string compare_with_shot(const xtest::Image& frame, int w, int h, const std::vector<uint8_t>& shot) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* a = shown_pixel(frame, x, y);
            const uint8_t* b = &shot[(size_t(y) * size_t(w) + size_t(x)) * 3];
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d,%d): window %02x%02x%02x, screen %02x%02x%02x", x, y, a[0],
                              a[1], a[2], b[0], b[1], b[2]);
                return text;
            }
        }
    return "";
}

TEST_F(WindowRun, ShowsTheScreenAsTheMachineRendersIt) {
    start(1024, 768, "2");
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(xtest::eventually(kPatience, [&] { return transcript_has("mouse x="); })) << err();
    int w = 0, h = 0;
    ASSERT_TRUE(x_->window_size(window_, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);

    // The same program headless, photographed at the same point: the first
    // time it waits for a key in mode 13h.
    HeadlessRun headless = run_headless(kCheck, "shot vga.png\nkey Esc\n");
    ASSERT_EQ(headless.status, 0) << headless.err;
    int sw = 0, sh = 0;
    std::vector<uint8_t> shot;
    ASSERT_TRUE(pc::png_read(headless.shot("vga.png").string(), sw, sh, shot));
    ASSERT_EQ(sw, 320);
    ASSERT_EQ(sh, 200);

    xtest::Image frame;
    std::string diff = "no frame";
    xtest::eventually(kPatience, [&] {
        if (!x_->capture(window_, frame)) return false;
        diff = compare_with_shot(frame, sw, sh, shot);
        return diff.empty();
    });
    EXPECT_EQ(diff, "");
}

struct KeyCase {
    std::vector<std::string> keys;  // X key names, pressed in order
    KeyEcho expect;
};

TEST_F(WindowRun, KeysArriveAsTheBiosGivesThem) {
    start(1024, 768, "1");
    if (IsSkipped() || HasFatalFailure()) return;
    const KeyCase cases[] = {
        {{"a"}, {30, 'a'}},
        {{"Shift_L", "a"}, {30, 'A'}},
        {{"Shift_L", "1"}, {2, '!'}},
        {{"Up"}, {72, 0}},
        {{"KP_8"}, {72, 0}},  // Num Lock off: the keypad moves
        {{"Home"}, {71, 0}},
        {{"F1"}, {59, 0}},
        {{"Shift_L", "F1"}, {84, 0}},
        {{"Return"}, {28, 13}},
        {{"KP_Enter"}, {28, 13}},
        {{"space"}, {57, ' '}},
        {{"BackSpace"}, {14, 8}},
        {{"Control_L", "BackSpace"}, {14, 0x7F}},
        {{"Tab"}, {15, 9}},
        {{"Control_L", "c"}, {46, 3}},
        {{"Alt_L", "x"}, {45, 0}},
        {{"KP_Subtract"}, {74, '-'}},
    };
    for (const KeyCase& c : cases) tap_and_wait(c.keys);
    x_->tap({"Num_Lock"});
    const KeyCase locked[] = {
        {{"KP_8"}, {72, '8'}},  // Num Lock on: the keypad types digits
        {{"KP_0"}, {82, '0'}},
        {{"Up"}, {72, 0}},      // the separate arrows stay arrows
        {{"Shift_L", "KP_8"}, {72, 0}},  // and Shift turns the keypad back
    };
    for (const KeyCase& c : locked) tap_and_wait(c.keys);

    const std::vector<KeyEcho> got = echoed_keys(transcript());
    std::vector<KeyCase> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(locked), std::end(locked));
    ASSERT_EQ(got.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(got[i].scan, all[i].expect.scan) << all[i].keys.back();
        EXPECT_EQ(got[i].ch, all[i].expect.ch) << all[i].keys.back();
    }
    x_->tap({"Escape"});
    EXPECT_EQ(program_->wait(kPatience), 0) << err();
}

TEST_F(WindowRun, KeysTheBiosIgnoresAndTheWindowsOwnKeysGiveNothing) {
    start(1024, 768, "1");
    if (IsSkipped() || HasFatalFailure()) return;
    // Each of these is followed by "b": the next key echoed must be that b.
    const std::vector<std::vector<std::string>> silent = {
        {"F11"}, {"KP_5"}, {"Shift_L"}, {"Control_L", "F10"}, {"Alt_L", "Tab"},
    };
    for (const auto& keys : silent) {
        x_->tap(keys);
        tap_and_wait({"b"});
    }
    const std::vector<KeyEcho> got = echoed_keys(transcript());
    ASSERT_EQ(got.size(), silent.size());
    for (const KeyEcho& k : got) {
        EXPECT_EQ(k.scan, 48u);
        EXPECT_EQ(k.ch, unsigned('b'));
    }
}

TEST_F(WindowRun, AltEnterTogglesFullScreenWithoutAKey) {
    start(1024, 768, "1");
    if (IsSkipped() || HasFatalFailure()) return;
    // The server has no window manager: the window's requests to it show
    // what the window asked for.
    x_->watch_window_manager();
    std::vector<std::string> asked;
    const auto asked_for = [&](size_t n) {
        return xtest::eventually(kPatience, [&] {
            for (const std::string& r : x_->window_state_requests())
                if (r.find("_FULLSCREEN") != std::string::npos) asked.push_back(r);
            return asked.size() >= n;
        });
    };
    x_->tap({"Alt_L", "Return"});
    EXPECT_TRUE(asked_for(1));
    x_->tap({"Alt_L", "Return"});
    EXPECT_TRUE(asked_for(2));
    const std::vector<std::string> expect = {"add _NET_WM_STATE_FULLSCREEN", "remove _NET_WM_STATE_FULLSCREEN"};
    EXPECT_EQ(asked, expect);
    tap_and_wait({"b"});
    const std::vector<KeyEcho> got = echoed_keys(transcript());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].scan, 48u);
}

TEST_F(WindowRun, TheUsersLayoutGivesTheCharacterAndThePositionTheScan) {
    // A layout of our own: the key that gives y on a US keyboard gives z.
    before_start_ = [](xtest::Client& x) { ASSERT_TRUE(x.remap("y", "z")); };
    start(1024, 768, "1");
    if (IsSkipped() || HasFatalFailure()) return;
    tap_and_wait({"z"});  // the remapped key: the server finds it by its new symbol
    tap_and_wait({"Shift_L", "z"});
    const std::vector<KeyEcho> got = echoed_keys(transcript());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].scan, 21u);  // the position of y
    EXPECT_EQ(got[0].ch, unsigned('z'));
    EXPECT_EQ(got[1].scan, 21u);
    EXPECT_EQ(got[1].ch, unsigned('Z'));
}

struct Motion {
    int dx = 0, dy = 0;
    int lines = 0;
    int last_buttons = -1;
};

Motion sum_motion(const std::string& transcript) {
    Motion m;
    for (const std::string& line : text_lines(transcript)) {
        int x, y, b, dx, dy;
        if (std::sscanf(line.c_str(), "mouse x=%d y=%d buttons=%d motion=%d,%d", &x, &y, &b, &dx, &dy) == 5) {
            m.dx += dx;
            m.dy += dy;
            m.last_buttons = b;
            ++m.lines;
        }
    }
    return m;
}

TEST_F(WindowRun, ACapturedMouseMovesOneMickeyPerScreenPixel) {
    start(1024, 768, "2");
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(xtest::eventually(kPatience, [&] { return transcript_has("mouse x="); })) << err();
    EXPECT_NE(x_->window_name(window_).find("click to capture"), std::string::npos) << x_->window_name(window_);

    // The first click captures and is not the program's.
    x_->button(1, true);
    x_->button(1, false);
    ASSERT_TRUE(xtest::eventually(kPatience, [&] {
        return x_->window_name(window_).find("Ctrl+F10 releases") != std::string::npos;
    })) << x_->window_name(window_);
    const Motion before = sum_motion(transcript());

    // At scale 2 a screen pixel is 2 window pixels wide and 2.4 high.
    x_->move_by(40, 0);
    x_->move_by(0, 24);
    EXPECT_TRUE(xtest::eventually(kPatience, [&] {
        const Motion m = sum_motion(transcript());
        return m.dx - before.dx == 20 && m.dy - before.dy == 10;
    }));
    const Motion moved = sum_motion(transcript());
    EXPECT_EQ(moved.dx - before.dx, 20);
    EXPECT_EQ(moved.dy - before.dy, 10);

    x_->button(3, true);
    EXPECT_TRUE(xtest::eventually(kPatience, [&] { return sum_motion(transcript()).last_buttons == 2; }));
    x_->button(3, false);
    EXPECT_TRUE(xtest::eventually(kPatience, [&] { return sum_motion(transcript()).last_buttons == 0; }));

    // Ctrl+F10 lets the mouse go: motion no longer reaches the program.
    x_->tap({"Control_L", "F10"});
    ASSERT_TRUE(xtest::eventually(kPatience, [&] {
        return x_->window_name(window_).find("click to capture") != std::string::npos;
    }));
    const Motion released = sum_motion(transcript());
    x_->move_by(30, 30);
    tap_and_wait({"b"});  // a key after the motion: by its echo the motion would have been seen
    const Motion after = sum_motion(transcript());
    EXPECT_EQ(after.dx, released.dx);
    EXPECT_EQ(after.dy, released.dy);
}

TEST_F(WindowRun, LosingTheFocusReleasesTheMouseAndItsButtons) {
    start(1024, 768, "2");
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(xtest::eventually(kPatience, [&] { return transcript_has("mouse x="); })) << err();
    x_->button(1, true);  // captures
    x_->button(1, false);
    ASSERT_TRUE(xtest::eventually(kPatience, [&] {
        return x_->window_name(window_).find("Ctrl+F10 releases") != std::string::npos;
    }));
    x_->button(1, true);  // held down when the focus goes
    ASSERT_TRUE(xtest::eventually(kPatience, [&] { return sum_motion(transcript()).last_buttons == 1; }));
    x_->unfocus();
    EXPECT_TRUE(xtest::eventually(kPatience, [&] { return sum_motion(transcript()).last_buttons == 0; }));
    EXPECT_TRUE(xtest::eventually(kPatience, [&] {
        return x_->window_name(window_).find("click to capture") != std::string::npos;
    })) << x_->window_name(window_);
    x_->button(1, false);
}

TEST_F(WindowRun, ClosingTheWindowEndsTheProgramWithStatusOne) {
    start(1024, 768, "1");
    if (IsSkipped() || HasFatalFailure()) return;
    x_->close(window_);
    EXPECT_EQ(program_->wait(kPatience), 1) << err();
    EXPECT_EQ(x_->find_window("pccheck"), 0u);
}

struct SizeCase {
    int screen_w, screen_h;
    std::optional<std::string> scale;
    int window_w, window_h;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.screen_w << "x" << c.screen_h << " scale " << c.scale.value_or("fitted");
}

class WindowSize : public WindowRun, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WindowSize, IsAWholeMultipleOf320By240) {
    const SizeCase& c = GetParam();
    start(c.screen_w, c.screen_h, c.scale);
    if (IsSkipped() || HasFatalFailure()) return;
    int w = 0, h = 0;
    ASSERT_TRUE(x_->window_size(window_, w, h));
    EXPECT_EQ(w, c.window_w);
    EXPECT_EQ(h, c.window_h);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowSize,
                         ::testing::Values(SizeCase{1024, 768, std::nullopt, 640, 480},  // fitted to the screen
                                           SizeCase{1600, 1200, std::nullopt, 1280, 960},
                                           SizeCase{640, 480, std::nullopt, 320, 240},  // never below 1
                                           SizeCase{1024, 768, "3", 960, 720}),
                         [](const ::testing::TestParamInfo<SizeCase>& i) {
                             return "screen_" + std::to_string(i.param.screen_w) + "x" +
                                    std::to_string(i.param.screen_h) + "_scale_" + i.param.scale.value_or("fitted");
                         });

// Without a display the window back end refuses to start, and says how to run
// without one.
struct NoDisplayCase {
    const char* display;  // nullptr: not set
    const char* reason;
};

void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << "DISPLAY=" << (c.display ? c.display : "(unset)"); }

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, EndsWithStatusTwoAndSaysHowToRunHeadless) {
    const fs::path dir = make_run_folder();
    ASSERT_FALSE(dir.empty());
    const std::string err_path = (dir / "err.txt").string();
    int status;
    {
        xtest::Program p(kCheck,
                         {{"PC_BACKEND", "window"},
                          {"DISPLAY", GetParam().display},
                          {"WAYLAND_DISPLAY", nullptr},
                          {"SDL_VIDEODRIVER", nullptr}},
                         err_path);
        status = p.wait(kPatience);
    }
    const std::string err = read_file(err_path);
    fs::remove_all(dir);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err.rfind("pc: no display", 0), 0u) << err;
    EXPECT_NE(err.find(GetParam().reason), std::string::npos) << err;
    EXPECT_NE(err.find("PC_BACKEND=headless"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Window, NoDisplay,
                         ::testing::Values(NoDisplayCase{nullptr, "DISPLAY is not set"},
                                           NoDisplayCase{":4999", "cannot connect to the display :4999"}),
                         [](const ::testing::TestParamInfo<NoDisplayCase>& i) {
                             return std::string(i.param.display ? "unreachable" : "unset");
                         });

}  // namespace
