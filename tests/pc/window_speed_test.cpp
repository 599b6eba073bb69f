// The processor's speed model in a window: a busy loop timed by the BIOS
// clock counts the same as headless, however fast the host runs it, and
// takes the host as long as it took the machine.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include "pc/machine.h"
#include "pc/pc.h"
#include "run_headless.h"
#include "timed_loop.h"
#include "window_x11.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(WindowSpeed, ATimedBusyLoopCountsAsHeadlessAndTakesItsTime) {
    std::string error;
    xtest::Server server(640, 480, error);
    if (!error.empty()) GTEST_SKIP() << "no X server: " << error;
    const auto dir = make_run_folder();
    const std::string file = (dir / "rounds.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", server.display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        alarm(60);
        pc::Backend* b = pc::make_window_backend();
        pc::set_backend(b);
        b->boot();
        pc::power_on(false);
        std::ofstream out(file);
        for (int i = 0; i < 2; ++i) {
            const auto t0 = Clock::now();
            const uint32_t rounds = timed_rounds();
            out << rounds << ' ' << std::chrono::duration<double>(Clock::now() - t0).count() << '\n';
        }
        out.close();
        b->shutdown(0);
        _exit(0);
    }
    int ws = 0;
    ASSERT_EQ(waitpid(pid, &ws, 0), pid);
    ASSERT_TRUE(WIFEXITED(ws) && WEXITSTATUS(ws) == 0);
    std::ifstream in(file);
    for (int i = 0; i < 2; ++i) {
        uint32_t rounds = 0;
        double seconds = 0;
        in >> rounds >> seconds;
        EXPECT_EQ(rounds, 1619u) << i;
        // A fresh tick and then 16 more: 0.88 s to 0.94 s of machine time,
        // which the host waits out.
        EXPECT_GT(seconds, 0.85) << i;
        EXPECT_LT(seconds, 1.5) << i;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
