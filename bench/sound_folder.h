// The sound benchmarks run in a folder of their own holding the kit's sound
// folder (with the cards' drivers, bank and songs), as a game directory does; remove() takes it away again (the
// machine ends the program without running destructors).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/music_cards.h"
#include "kit/sounds.h"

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

}  // namespace bench_sound
