// The window back end's sound: once a device is attached, what the machine
// renders reaches the host's audio output whole and in order. The host
// output here is the audio library's file writer, which plays in real time.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pc/audio.h"
#include "pc/machine.h"
#include "run_headless.h"
#include "window_x11.h"

namespace {

namespace fs = std::filesystem;

// Counts its samples: 1, 2, 3, ... (never 0, which is the back end's
// silence), whatever machine time they fall on.
class Counter : public pc::AudioDevice {
public:
    void render(int32_t* out, size_t frames, uint64_t) override {
        for (size_t i = 0; i < frames; ++i) out[i] += int32_t(next_++ % 30000 + 1);
    }

private:
    uint32_t next_ = 0;
};

// Runs the back end in a child process (the machine's clock and devices are
// the process's own) for `seconds` of host time with the counter attached.
int play_in_child(const std::string& display, const std::string& file, double seconds) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        alarm(60);
        pc::Backend* b = pc::make_window_backend();
        b->boot();
        Counter counter;
        pc::audio_attach(&counter);
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            b->advance(pc::Poll::Time);
            b->idle();
        }
        b->shutdown(0);
        _exit(0);
    }
    int ws = 0;
    if (pid < 0 || waitpid(pid, &ws, 0) != pid) return -1;
    return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
}

TEST(WindowAudio, PlaysWhatTheMachineRendersWholeAndInOrder) {
    std::string error;
    xtest::Server server(640, 480, error);
    if (!error.empty()) GTEST_SKIP() << "no X server: " << error;
    const fs::path dir = make_run_folder();
    ASSERT_FALSE(dir.empty());
    const std::string file = (dir / "played.raw").string();
    ASSERT_EQ(play_in_child(server.display(), file, 0.8), 0);

    std::vector<int16_t> played;
    {
        std::ifstream in(file, std::ios::binary);
        int16_t s;
        while (in.read(reinterpret_cast<char*>(&s), sizeof s)) played.push_back(s);
    }
    fs::remove_all(dir);

    // Silence where the output ran ahead of the machine, and the counter
    // everywhere else: no sample lost, doubled or out of order.
    std::vector<int16_t> sound;
    for (int16_t s : played)
        if (s != 0) sound.push_back(s);
    ASSERT_GT(sound.size(), size_t(pc::kAudioRate / 4)) << "of " << played.size() << " samples played";
    size_t breaks = 0;
    for (size_t i = 1; i < sound.size(); ++i)
        if (sound[i] != sound[i - 1] % 30000 + 1) ++breaks;
    EXPECT_EQ(breaks, 0u);
}

}  // namespace
