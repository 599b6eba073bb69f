// The window benchmarks need a display: the user's own, or else a private
// Xvfb that ends with the benchmark. Then the machine boots with the window
// back end. And what more than one of them measures with.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "pc/machine.h"
#include "pc/pc.h"

namespace bench_window {

// False when there is no display and Xvfb cannot be started.
inline bool ensure_display(int width, int height) {
    if (std::getenv("DISPLAY")) return true;
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // ends with the benchmark
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    pollfd p{fds[0], POLLIN, 0};
    while (pid > 0 && poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return false;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

// Boots the machine in a window as a program would find it.
inline void boot_window_machine() {
    if (!ensure_display(1920, 1080)) {
        std::fprintf(stderr, "no display, and Xvfb would not start\n");
        std::exit(2);
    }
    setenv("PC_BACKEND", "window", 1);
    for (const char* name : {"PC_SCRIPT", "PC_TRANSCRIPT", "PC_FULLSCREEN", "PC_MOUSE"})
        unsetenv(name);
    pc::machine_boot();
}

// Processor time this process has used, every thread, user and system.
inline double cpu_seconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// How often this process's threads went to sleep or were put off the
// processor, ever: each costs a wake-up.
inline double context_switches() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_nvcsw + u.ru_nivcsw);
}

// One pass of a prompt's poll loop: mouse motion, a key waiting, the ticks.
// True when a key waits.
inline bool poll_prompt_once() {
    pc::REGS r{};
    r.x.ax = 0x0B;
    pc::int86(0x33, r);
    r = pc::REGS{};
    r.h.ah = 1;
    pc::int86(0x16, r);
    const bool key = !(r.x.flags & 0x40);  // ZF clear: a key waits
    r = pc::REGS{};
    pc::int86(0x1A, r);
    return key;
}

// What a prompt's poll loop costs over `wall` seconds of host time: the
// share of one core (every thread, user and system), the wake-ups a second
// and the loop's passes a second.
struct PromptCost {
    double cpu = 0, wakes = 0, polls = 0;
};
inline PromptCost prompt_cost(double wall) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    const double c0 = cpu_seconds(), s0 = context_switches();
    double passes = 0, passed = 0;
    while ((passed = std::chrono::duration<double>(Clock::now() - t0).count()) < wall) {
        benchmark::DoNotOptimize(poll_prompt_once());
        ++passes;
    }
    return {(cpu_seconds() - c0) / passed, (context_switches() - s0) / passed, passes / passed};
}

// main for a window benchmark: the machine in a window, then the runs.
inline int run_window_benchmarks(int argc, char** argv) {
    boot_window_machine();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pc::exit(0);
}

}  // namespace bench_window
