// What starting the game costs: torvgame run headless from its start to the
// first title picture on the screen (the run ends at the first poll of the
// keyboard, which is the logo's wait, so the title's own waits are not
// counted), against reading the same files from disk in the same run.
#include "kit/encode.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

const char* const kTorvgame = TORV_BUILD_DIR "/engine/torvgame";
// What the program reads before the logo is on the screen.
const char* const kFiles[] = {"setup.zvd", "lilecut.pic", "logo.pac", "logo.pic", "titlescr.pac", "titlescr.pic"};

void write(const fs::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// A full-screen picture with shading, bands and some noise, as a title
// would have.
Bytes full_picture(uint32_t seed) {
    Bytes p(778 + 320 * 200, 0);
    auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16; };
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            uint8_t v = uint8_t(16 + y / 4 + ((x / 8 + y / 8) & 1) * 40);
            if ((x - 160) * (x - 160) + (y - 90) * (y - 90) < 3600) v = uint8_t(100 + (x + y) / 16);
            if (next() % 37 == 0) v = uint8_t(next());
            p[778 + size_t(y) * 320 + size_t(x)] = v;
        }
    return p;
}

Bytes palette(uint32_t seed) {
    Bytes p(1298);
    for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t((seed = seed * 1103515245 + 12345) >> 26);
    return p;
}

// A game folder with the title files and a script that ends the run at the
// first keyboard poll.
fs::path make_folder() {
    char tmpl[] = "/tmp/torv-bench-XXXXXX";
    const fs::path dir = ::mkdtemp(tmpl);
    write(dir / "setup.zvd", {4, 0, 6, 0, 5, 0});
    write(dir / "lilecut.pic", kit::lzss_encode(Bytes(124 * 160, 7)));
    write(dir / "logo.pac", kit::lzss_encode(palette(1)));
    write(dir / "logo.pic", kit::lzss_encode(full_picture(2)));
    write(dir / "titlescr.pac", kit::lzss_encode(palette(3)));
    write(dir / "titlescr.pic", kit::lzss_encode(full_picture(4)));
    write(dir / "edit.pac", kit::lzss_encode(palette(5)));
    std::ofstream(dir / "script.txt") << "end\n";
    return dir;
}

// One headless run from start to the first keyboard poll.
void run_game(const fs::path& dir) {
    std::vector<std::string> env = {"PC_BACKEND=headless", "PC_SCRIPT=" + (dir / "script.txt").string()};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("PC_", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    char* argv[] = {const_cast<char*>(kTorvgame), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, kTorvgame, &actions, nullptr, argv, envp.data()) != 0) std::abort();
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    // The script ends the run at the logo's wait.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 3) std::abort();
}

// Seconds to read the program's files from disk once: the best of many.
double read_floor(const fs::path& dir) {
    double best = 1e9;
    for (int run = 0; run < 50; ++run) {
        const auto t0 = Clock::now();
        size_t total = 0;
        for (const char* name : kFiles) {
            std::ifstream in(dir / name, std::ios::binary);
            const Bytes b((std::istreambuf_iterator<char>(in)), {});
            total += b.size();
        }
        benchmark::DoNotOptimize(total);
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

void BM_StartToFirstTitlePicture(benchmark::State& state) {
    const fs::path dir = make_folder();
    const double floor = read_floor(dir);
    Clock::duration spent{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        run_game(dir);
        spent += Clock::now() - t0;
    }
    const double per = std::chrono::duration<double>(spent).count() / double(state.iterations());
    state.counters["ms"] = per * 1e3;
    state.counters["x_file_reads"] = per / floor;
    fs::remove_all(dir);
}
BENCHMARK(BM_StartToFirstTitlePicture)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
