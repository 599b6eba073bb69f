// The sound benchmarks run in a folder of their own holding the kit's sound
// folder (with the cards' drivers, bank and songs), as a game directory does; remove() takes it away again (the
// machine ends the program without running destructors).
#pragma once

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/sound.h"
#include "kit/music_cards.h"
#include "kit/sounds.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace bench_sound {

class SoundFolder {
public:
    SoundFolder() {
        dir_ = std::filesystem::temp_directory_path() / ("torv-bench-sound-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "sound");
        for (const auto* files : {&kit::sound_files(), &kit::music_card_files()})
            for (const kit::SoundFile& f : *files)
                std::ofstream(dir_ / f.name, std::ios::binary)
                    .write(reinterpret_cast<const char*>(f.bytes.data()), std::streamsize(f.bytes.size()));
        ok_ = ::chdir(dir_.c_str()) == 0;
    }
    void remove() const {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    bool ok_ = false;
};

// Machine seconds a real second while the program polls an empty keyboard
// (headless, where machine time moves with the program's work).
inline double machine_speed(double wall_seconds) {
    using Clock = std::chrono::steady_clock;
    const uint64_t machine0 = pc::now();
    const auto real0 = Clock::now();
    double real = 0;
    while ((real = std::chrono::duration<double>(Clock::now() - real0).count()) < wall_seconds) {
        for (int i = 0; i < 100; ++i) {
            pc::REGS r{};
            r.h.ah = 1;
            pc::int86(0x16, r);
        }
    }
    return double(pc::now() - machine0) / double(pc::kPitHz) / real;
}

// The end of a sound benchmark's main: the benchmarks run, then the folder
// goes and the machine ends.
[[noreturn]] inline void run_benchmarks(int argc, char** argv, const SoundFolder& folder) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    folder.remove();
    pc::exit(0);
}

// The main of a headless sound benchmark: the machine boots headless,
// writing its sound to a file, in a folder with the kit's sound folder, with
// music and effects on the setup codes given; then the benchmarks run.
inline int run_headless(int argc, char** argv, int16_t music, int16_t effects) {
    const SoundFolder folder;
    if (!folder.ok()) return 2;
    for (const char* name : {"PC_SCRIPT", "PC_TRANSCRIPT", "PC_START"}) ::unsetenv(name);
    ::setenv("PC_BACKEND", "headless", 1);
    ::setenv("PC_TIMEOUT", "100000000", 1);
    ::setenv("PC_AUDIO_OUT", (folder.dir() / "out.wav").c_str(), 1);
    pc::machine_boot();
    music_device = music;
    effect_device = effects;
    init_sound();
    run_benchmarks(argc, argv, folder);
}

}  // namespace bench_sound
