// The headless back end: no window and no sound device. Machine time moves
// only as the program polls and as the script waits, never with the host
// clock, so every run of the same script is the same run, and a minute of
// machine time passes in a fraction of a second.
#include "audio.h"
#include "keyboard.h"
#include "machine.h"
#include "mouse.h"
#include "png.h"
#include "script.h"
#include "video.h"
#include "wav.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace pc {

namespace {

// One poll point: 12 PIT clocks, about 10 microseconds, roughly what a
// port read or a BIOS call cost on the machines the programs were written
// for. A busy wait on the clock or the retrace bit thus takes as many polls
// as it would have taken loop turns there.
constexpr uint64_t kPollClocks = 12;
// The program found the keyboard empty: a millisecond passes.
constexpr uint64_t kIdleClocks = kClocksPerMs;
// How often the sound output is drained, in machine time.
constexpr uint64_t kAudioClocks = 10 * kClocksPerMs;

// The script acts on the machine's own devices.
class DeviceSink : public ScriptSink {
public:
    void key(KeyPair k) override { keyboard_push(k); }
    void mouse(int dx, int dy) override { mouse_move(dx, dy); }
    void button(int b, bool down) override { mouse_set_button(b, down); }
    void click(int b) override { mouse_click(b); }
    void shot(const std::string& name) override {
        std::vector<uint8_t> rgb(size_t(kScreenW) * kScreenH * 3);
        video_render(rgb.data());
        const std::string path = settings().shots + "/" + name;
        if (!png_write(path, kScreenW, kScreenH, rgb.data()))
            machine_stop(2, "pc: cannot write the screenshot '" + path + "'");
    }
};

bool is_folder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class Headless : public Backend {
public:
    void boot() override {
        const Settings& s = settings();
        limit_ = uint64_t(s.timeout) * kPitHz;
        if (!s.script.empty()) {
            std::vector<ScriptCommand> commands;
            std::string error;
            if (!load_script(s.script, commands, error)) machine_stop(2, "pc: " + error);
            player_.emplace(std::move(commands));
            // Screenshots go into a folder that must be there; say so now
            // rather than in the middle of the run.
            if (player_->has_shots() && !is_folder(s.shots))
                machine_stop(2, "pc: PC_SHOTS must name an existing folder, not '" + s.shots + "'");
        }
        if (!s.audio_out.empty()) {
            std::string error;
            if (!wav_.open(s.audio_out, error))
                machine_stop(2, "pc: cannot write PC_AUDIO_OUT '" + s.audio_out + "': " + error);
        }
    }

    void advance(Poll kind) override { step(kind == Poll::Bus ? kBusClocks : kPollClocks); }

    void pass(uint64_t clocks) override { step(clocks); }

    void idle() override {
        if (player_ && !player_->take(now(), sink_)) machine_stop(3, "pc: script ended");
        step(kIdleClocks);
    }

    void mode_set(uint8_t) override {}

    void shutdown(int) override {
        drain_audio();
        if (wav_.is_open() && !wav_.close())
            std::fprintf(stderr, "pc: could not write all of PC_AUDIO_OUT '%s'\n", settings().audio_out.c_str());
    }

private:
    void step(uint64_t clocks) {
        // Sound is rendered up to the time before this step: every interrupt
        // due by then has run and stamped its port writes.
        if (now() >= next_audio_) {
            drain_audio();
            next_audio_ = now() + kAudioClocks;
        }
        set_now(std::min(now() + clocks, limit_));
        if (now() >= limit_) machine_stop(4, "pc: timeout");
    }

    void drain_audio() {
        if (!wav_.is_open() && !audio_active()) {
            audio_skip_until(now());
            return;
        }
        int16_t buf[4096];
        size_t n;
        while ((n = audio_render_until(interrupts_settled(), buf, std::size(buf))) > 0) wav_.write(buf, n);
    }

    std::optional<ScriptPlayer> player_;
    DeviceSink sink_;
    uint64_t limit_ = 0;
    uint64_t next_audio_ = 0;
    WavWriter wav_;
};

}  // namespace

Backend* make_headless_backend() { return new Headless; }

}  // namespace pc
