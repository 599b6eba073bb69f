// The window back end: the machine on the host's display, keyboard, mouse,
// clock and sound output. Machine time follows the host's monotonic clock;
// the window exists while a graphics mode is set.
#include "window.h"

#include "audio.h"
#include "keyboard.h"
#include "machine.h"
#include "mouse.h"
#include "pit.h"
#include "video.h"
#include "window_audio.h"
#include "window_keys.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

namespace pc {

namespace {

constexpr uint64_t kNsPerSec = 1'000'000'000;
// Host events are taken every 2 ms of host time (poll points come far more
// often), frames presented at most at the adapters' 70 Hz.
constexpr uint64_t kPumpNs = 2'000'000;
constexpr uint64_t kFrameNs = kNsPerSec / 70;
// The idle wait while the screen moves, and how long after the last change
// the screen counts as moving.
constexpr int kIdleWaitMs = 2;
constexpr uint64_t kMovingNs = 250'000'000;
// Timer interrupts due within this time are taken together at the end of
// an idle wait (while sound plays, within the wait the audio ring allows).
constexpr uint64_t kBatchNs = 6'000'000;
// A host clock that jumps further than this between two poll points (the
// process was stopped or suspended) moves machine time by this much only,
// so that a flood of missed timer interrupts does not follow.
constexpr uint64_t kMaxJumpNs = kNsPerSec;
// How far machine time may run ahead of the host's clock on the program's
// own work before the host waits for it: 4 ms.
constexpr uint64_t kAheadClocks = 4 * kClocksPerMs;
// The 320 x 200 screen is shown at 4:3.
constexpr int kShowW = 320;
constexpr int kShowH = 240;

// Nanoseconds to PIT clocks, without overflow for any run length.
uint64_t ns_to_clocks(uint64_t ns) {
    return ns / kNsPerSec * kPitHz + ns % kNsPerSec * kPitHz / kNsPerSec;
}

bool text_mode(uint8_t mode) { return mode <= 3 || mode == 7; }

class Window;
Window* g_window = nullptr;

class Window : public Backend {
public:
    Window() { g_window = this; }
    ~Window() override { g_window = nullptr; }

    void boot() override {
        // Only the kind of display there is gets tried (a console's screen
        // when there is no desktop); the library's own fallbacks draw nowhere.
        if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("DISPLAY") ? "x11" : "KMSDRM");
        bool up = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (up) {
            sdl_up_ = true;
            const char* driver = SDL_GetCurrentVideoDriver();
            up = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
        }
        if (!up) {
            std::string why = "DISPLAY is not set";
            const char* name = std::getenv("DISPLAY");
            if (!name) name = std::getenv("WAYLAND_DISPLAY");
            if (name) why = std::string("cannot connect to the display ") + name;
            machine_stop(2, "pc: no display to open a window on (" + why +
                                "); run with PC_BACKEND=headless to run without a window");
        }
        // The machine's clock is the host's local wall time, without a zone.
        const time_t t = time(nullptr);
        tm local;
        localtime_r(&t, &local);
        set_boot_time(int64_t(t) + local.tm_gmtoff);
        base_ns_ = last_ns_ = host_ns();
        origin_ = host_clocks_ = now();
        name_ = program_invocation_short_name;
    }

    void advance(Poll kind) override {
        if (kind == Poll::Bus) set_now(now() + kBusClocks);
        const uint64_t t = follow_host();
        if (t >= next_pump_ns_) pump(t);
        pace();
    }

    void pass(uint64_t clocks) override {
        set_now(now() + clocks);
        pace();
    }

    void idle() override {
        const uint64_t t = follow_host();
        // The program waits for input: take it now. Host events taken a
        // moment ago are not looked for again; the wait below sees any that
        // came since.
        bool looked;
        if (t >= next_pump_ns_ || !idle_wait_)
            looked = pump(t);
        else
            looked = tend(t);
        if (!idle_wait_ || !keyboard_empty()) return;
        // The program may have drawn since the screen was last looked at.
        if (window_ && !looked && !screen_waits_ && video_changed()) {
            screen_waits_ = true;
            last_change_ns_ = t;
        }
        const uint64_t until = wait_until(t);
        if (until <= t) return;
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, int((until - t + 999'999) / 1'000'000))) {
            // Events only: the program answers them before the next frame
            // is looked at.
            if (take_events(&e)) host_close_requested();
        }
        next_pump_ns_ = follow_host() + kPumpNs;  // the host's events were just looked at
    }

    void mode_set(uint8_t mode) override {
        if (text_mode(mode & 0x7F)) {  // bit 7 only keeps video memory
            close_window();
            return;
        }
        if (!window_) open_window();
        force_frame_ = true;
        next_look_ns_ = 0;
    }

    void shutdown(int) override {
        audio_.close();
        close_window();
        if (sdl_up_) SDL_Quit();
        sdl_up_ = false;
    }

    void set_idle_wait(bool on) { idle_wait_ = on; }
    bool present_now() {
        if (!window_) return false;
        present(true);
        return true;
    }
    bool convert_now() {
        if (!window_) return false;
        convert_screen();
        return true;
    }
    std::string renderer_name() const { return renderer_name_; }
    WindowAudioStats audio_stats() const { return audio_.stats(); }

private:
    // ---- time -------------------------------------------------------------

    uint64_t follow_host() {
        const uint64_t t = look_at_host();
        set_now(host_clocks_);
        return t;
    }

    // The host's clock as machine time, into host_clocks_.
    uint64_t look_at_host() {
        const uint64_t t = host_ns();
        if (t - last_ns_ > kMaxJumpNs) skipped_ns_ += t - last_ns_ - kMaxJumpNs;
        last_ns_ = t;
        host_clocks_ = origin_ + ns_to_clocks(t - base_ns_ - skipped_ns_);
        return t;
    }

    // The program's work (spent cycles, timer reads) moved machine time past
    // the host's clock: the host waits until it has caught up, as the real
    // machine was busy that long, taking events and feeding sound meanwhile.
    // Only the work moves machine time here, never the host's clock, however
    // long a wait oversleeps: the program's own timing of its work stays
    // exact.
    void pace() {
        // Work of more than a second (the host would look hung) is taken as
        // done at once: the host's clock jumps as the machine's did.
        if (now() > host_clocks_ + ns_to_clocks(kMaxJumpNs)) {
            origin_ += now() - host_clocks_ - kAheadClocks;
            host_clocks_ = now() - kAheadClocks;
        }
        while (now() > host_clocks_ + kAheadClocks) {
            const uint64_t ahead_ns = (now() - host_clocks_) * kNsPerSec / kPitHz;
            const timespec ts{0, long(std::min<uint64_t>(ahead_ns, kPumpNs))};
            nanosleep(&ts, nullptr);
            const uint64_t t = look_at_host();
            if (t >= next_pump_ns_) pump(t);
        }
    }

    // ---- host events --------------------------------------------------------

    // Host events, sound and a due frame; true when the screen was looked at.
    bool pump(uint64_t t) {
        if (pumping_) return false;  // a device called back into a poll point
        next_pump_ns_ = t + kPumpNs;
        const bool close = take_events(nullptr);
        const bool looked = tend(t);
        if (close) host_close_requested();
        return looked;
    }

    // Sound, and a frame when the screen changed or must be shown anew: at
    // once, unless the last one was presented less than a frame ago (a still
    // screen is looked at every couple of milliseconds at most). True when
    // the screen was looked at.
    bool tend(uint64_t t) {
        if (pumping_) return false;
        pumping_ = true;
        feed_audio(t);
        bool looked = false;
        if (window_ && t >= next_look_ns_) {
            looked = true;
            const bool changed = video_changed() || screen_waits_;
            if (changed) last_change_ns_ = t;
            if (changed || force_frame_) present(true);
            next_look_ns_ = t + (changed || force_frame_ ? kFrameNs : kPumpNs);
            screen_waits_ = force_frame_ = false;
        }
        pumping_ = false;
        return looked;
    }

    // Handles `first` (if any) and every event waiting; true when the user
    // asked to close.
    bool take_events(const SDL_Event* first) {
        if (pumping_) return false;
        pumping_ = true;
        if (first) handle(*first);
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        keys_.end_of_events();
        flush_motion();
        pumping_ = false;
        const bool close = close_requested_;
        close_requested_ = false;
        return close;
    }

    // How long the idle wait may last. A frame's time at most, so that the
    // program's own timing stays within a frame; to the next frame when the
    // screen has changed; a couple of milliseconds while the screen moves,
    // so that its millisecond timing stays close. A timer interrupt ends the
    // wait when it falls due, but those due within a few milliseconds are
    // taken together when it ends (each still runs at its own moment of
    // machine time, so the sound it makes is the same): a fast timer does
    // not wake the host for each one. While sound plays the wait lasts as
    // long as the audio ring holds out, and every interrupt due meanwhile is
    // taken when it ends. A still screen at a prompt wakes only for timer
    // ticks, input and a frame's time.
    uint64_t wait_until(uint64_t t) const {
        uint64_t until = t + kFrameNs;
        if (window_ && (screen_waits_ || force_frame_)) until = std::min(until, next_look_ns_);
        if (audio_.is_open()) {
            until = std::min(until, t + audio_.may_wait_ns(t));
        } else {
            const uint64_t m = now(), irq = pit_next_irq(m);
            if (irq != PitCounter::kNever && irq - m < ns_to_clocks(until - std::min(until, t)))
                until = std::max(std::min(until, t + kBatchNs), t + (irq - m) * kNsPerSec / kPitHz);
        }
        if (t - last_change_ns_ < kMovingNs) until = std::min(until, t + uint64_t(kIdleWaitMs) * 1'000'000);
        return until;
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT:
            close_requested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (!window_ || e.window.windowID != SDL_GetWindowID(window_)) break;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: close_requested_ = true; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_EXPOSED: present(false); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: release_mouse(); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                keyboard_set_shift_state(HostKeyboard::shift_state(SDL_GetModState()));
                break;
            default: break;
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& k = e.key.keysym;
            keyboard_set_shift_state(HostKeyboard::shift_state(k.mod));
            if (k.scancode == SDL_SCANCODE_RETURN && (k.mod & KMOD_ALT)) {
                if (!e.key.repeat) toggle_fullscreen();
                keys_.key_down(SDL_SCANCODE_UNKNOWN, 0, 0);
                break;
            }
            if (k.scancode == SDL_SCANCODE_F10 && (k.mod & KMOD_CTRL)) {
                release_mouse();
                keys_.key_down(SDL_SCANCODE_UNKNOWN, 0, 0);
                break;
            }
            keys_.key_down(k.scancode, k.sym, k.mod);
            break;
        }
        case SDL_KEYUP:
            keyboard_set_shift_state(HostKeyboard::shift_state(e.key.keysym.mod));
            break;
        case SDL_TEXTINPUT:
            keys_.text(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (captured_) {
                // One mickey per game pixel: host motion over the size of a
                // game pixel in window coordinates.
                motion_x_ += e.motion.xrel / pixel_w_;
                motion_y_ += e.motion.yrel / pixel_h_;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (!captured_) {
                // The first click only captures the mouse.
                if (down && window_ && settings().mouse) capture_mouse();
                break;
            }
            const int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                               : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                     : -1;
            if (button < 0) break;
            flush_motion();
            mouse_set_button(button, down);
            buttons_[button] = down;
            break;
        }
        default:
            break;
        }
    }

    // ---- mouse ----------------------------------------------------------------

    void flush_motion() {
        const int dx = int(motion_x_), dy = int(motion_y_);  // whole mickeys; the rest waits
        if (!dx && !dy) return;
        motion_x_ -= dx;
        motion_y_ -= dy;
        mouse_move(dx, dy);
    }

    void capture_mouse() {
        if (SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return;
        captured_ = true;
        motion_x_ = motion_y_ = 0;
        update_title();
    }

    void release_mouse() {
        if (!captured_) return;
        SDL_SetRelativeMouseMode(SDL_FALSE);
        captured_ = false;
        motion_x_ = motion_y_ = 0;
        for (int b = 0; b < 2; ++b) {
            if (buttons_[b]) mouse_set_button(b, false);  // no button stays held
            buttons_[b] = false;
        }
        update_title();
    }

    // ---- the window -------------------------------------------------------------

    void open_window() {
        const Settings& s = settings();
        int scale = s.scale;
        if (scale == 0) {
            // Fitted: the largest whole scale that leaves room for the
            // window's frame on the usable part of the display.
            SDL_Rect r;
            scale = 1;
            if (SDL_GetDisplayUsableBounds(0, &r) == 0)
                scale = std::max(1, std::min((r.w - 32) / kShowW, (r.h - 80) / kShowH));
        }
        // Hidden until the renderer is made: making it may build the window
        // anew, which would flash.
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
        if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(name_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   kShowW * scale, kShowH * scale, flags);
        if (!window_) fail("cannot open a window");
        SDL_SetWindowMinimumSize(window_, kShowW, kShowH);
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) fail("cannot draw in the window");
        SDL_RendererInfo info;
        renderer_name_ = SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     kScreenW, kScreenH);
        if (!texture_) fail("cannot draw in the window");
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        SDL_ShowCursor(SDL_DISABLE);  // hidden over the window only
        update_title();
        SDL_ShowWindow(window_);
    }

    void close_window() {
        const bool pumping = pumping_;
        pumping_ = true;  // the button calls below poll; no events in between
        release_mouse();
        pumping_ = pumping;
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
    }

    [[noreturn]] void fail(const char* what) {
        machine_stop(2, std::string("pc: ") + what + " (" + SDL_GetError() + ")");
    }

    void update_title() {
        if (!window_) return;
        std::string title = name_;
        if (settings().mouse)
            title += captured_ ? " - Ctrl+F10 releases the mouse" : " - click to capture the mouse";
        SDL_SetWindowTitle(window_, title.c_str());
    }

    void toggle_fullscreen() {
        if (!window_) return;
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    // Where the screen goes in the window: the largest whole multiple of
    // 320 x 240 that fits, centred; a window smaller than that gets the
    // screen shrunk at 4:3.
    SDL_Rect layout() {
        int ow = kShowW, oh = kShowH;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        int w, h;
        const int k = std::min(ow / kShowW, oh / kShowH);
        if (k >= 1) {
            w = kShowW * k;
            h = kShowH * k;
        } else {
            w = std::min(ow, oh * 4 / 3);
            h = w * 3 / 4;
        }
        // Mouse motion comes in window coordinates, which differ from the
        // renderer's pixels on a high-density display.
        int ww = ow, wh = oh;
        SDL_GetWindowSize(window_, &ww, &wh);
        pixel_w_ = std::max(1e-3, double(w) / kScreenW * ww / ow);
        pixel_h_ = std::max(1e-3, double(h) / kScreenH * wh / oh);
        return SDL_Rect{(ow - w) / 2, (oh - h) / 2, w, h};
    }

    // The screen into the texture.
    void convert_screen() {
        rgb_.resize(size_t(kScreenW) * kScreenH * 3);
        video_render(rgb_.data());
        void* pixels;
        int pitch;
        if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
            convert(rgb_.data(), static_cast<uint8_t*>(pixels), pitch);
            SDL_UnlockTexture(texture_);
        }
    }

    void present(bool render) {
        if (!window_) return;
        if (render) convert_screen();
        const SDL_Rect dst = layout();
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
        SDL_RenderPresent(renderer_);
    }

    // R, G, B bytes to the texture's 32-bit pixels (ARGB in native order).
    static void convert(const uint8_t* rgb, uint8_t* out, int pitch) {
        for (int y = 0; y < kScreenH; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(out + size_t(y) * size_t(pitch));
            const uint8_t* src = rgb + size_t(y) * kScreenW * 3;
            for (int x = 0; x < kScreenW; ++x, src += 3)
                row[x] = 0xFF000000u | uint32_t(src[0]) << 16 | uint32_t(src[1]) << 8 | src[2];
        }
    }

    // ---- sound ------------------------------------------------------------------

    // Sound up to machine time by the host's clock at `t`.
    void feed_audio(uint64_t t) {
        if (!audio_.is_open()) {
            if (!audio_active()) {
                audio_skip_until(now());  // silence nobody needs to render
                return;
            }
            if (!audio_failed_) open_audio();
            if (!audio_.is_open()) {
                // No host output: what the devices make is dropped, so that
                // they need not keep it.
                drop_rendered();
                return;
            }
        }
        // Every timer interrupt due has stamped its port writes up to here.
        const uint64_t until = interrupts_settled();
        int16_t chunk[2048];
        for (bool first = true;; first = false) {
            const size_t n = audio_render_until(until, chunk, std::size(chunk));
            if (n)
                audio_.play(chunk, n, t);
            else if (first)
                audio_.keep_fed(t);  // nothing new: the ring is kept from running dry all the same
            if (n < std::size(chunk)) break;
        }
    }

    void open_audio() {
        std::string error;
        if (!audio_.open(error)) {
            audio_failed_ = true;
            std::fprintf(stderr, "pc: no sound output (%s); running silent\n", error.c_str());
            return;
        }
        drop_rendered();  // machine time before the device opened is not played
    }

    static void drop_rendered() {
        int16_t skip[2048];
        while (audio_render_until(interrupts_settled(), skip, std::size(skip)) == std::size(skip)) {
        }
    }

    bool sdl_up_ = false;
    std::string name_;
    uint64_t base_ns_ = 0, last_ns_ = 0, skipped_ns_ = 0;
    uint64_t origin_ = 0;       // machine time when the host's clock stood at base_ns_
    uint64_t host_clocks_ = 0;  // machine time by the host's clock at the last look
    uint64_t next_pump_ns_ = 0, next_look_ns_ = 0, last_change_ns_ = 0;
    bool pumping_ = false;
    bool idle_wait_ = true;
    bool close_requested_ = false;
    bool force_frame_ = false;
    bool screen_waits_ = false;  // the screen changed since the last frame

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::string renderer_name_;
    std::vector<uint8_t> rgb_;

    HostKeyboard keys_;
    bool captured_ = false;
    bool buttons_[2] = {false, false};
    double motion_x_ = 0, motion_y_ = 0;
    double pixel_w_ = 1, pixel_h_ = 1;

    HostAudio audio_;
    bool audio_failed_ = false;
};

}  // namespace

Backend* make_window_backend() { return new Window; }

void window_set_idle_wait(bool on) {
    if (g_window) g_window->set_idle_wait(on);
}

bool window_present_frame() { return g_window && g_window->present_now(); }

bool window_convert_frame() { return g_window && g_window->convert_now(); }

std::string window_renderer_name() { return g_window ? g_window->renderer_name() : std::string(); }

WindowAudioStats window_audio_stats() { return g_window ? g_window->audio_stats() : WindowAudioStats{}; }

}  // namespace pc
