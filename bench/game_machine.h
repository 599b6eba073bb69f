// The machine for the game's benchmarks: the devices as at boot with a
// clock that moves a little at every poll, a folder holding the starter
// kit's play screen, and the game booted there on one adapter with the
// built-in tables, the play screen and the seven built-in characters.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/members.h"
#include "engine/tables.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "screen/pointer.h"
#include "screen/video.h"
#include "screen/view.h"

namespace game_machine {

class StepClock : public pc::Backend {
public:
    void boot() override {}
    void advance(pc::Poll) override { pc::set_now(pc::now() + 12); }
    void idle() override { pc::set_now(pc::now() + pc::kClocksPerMs); }
    void mode_set(uint8_t) override {}
    void shutdown(int) override {}
};
inline StepClock step_clock;

// A new folder with the play screen and its sheet from the starter kit.
inline std::filesystem::path play_screen_folder() {
    char name[] = "/tmp/torv-bench-XXXXXX";
    if (!::mkdtemp(name)) std::abort();
    const std::filesystem::path dir = name;
    const std::filesystem::path starter = std::filesystem::path(TORV_BUILD_DIR) / "starter";
    for (const char* f : {"kvscreen.pic", "kvscreen.pac", "extra.pic"})
        std::filesystem::copy_file(starter / f, dir / f);
    return dir;
}

inline void boot_game(const std::filesystem::path& dir, uint8_t video) {
    if (::chdir(dir.c_str()) != 0) std::abort();
    pc::power_on(false);
    pc::set_backend(&step_clock);
    static const uint8_t modes[5] = {0x04, 0x0D, 0x09, 0, 0x13};
    pc::REGS r{};
    r.x.ax = modes[video];
    pc::int86(0x10, r);
    video_type = video;
    if (video == VIDEO_CGA) build_cga_rows();
    if (video == VIDEO_TANDY) build_tandy_rows();
    pointer_show_count = 0;
    pointer_visible = 0;
    fill_builtin_tables();
    load_play_screen();
    for (int i = 0; i < MAX_PARTY; i++) party[i] = builtin_party[i];
    party_size = MAX_PARTY;
}

}  // namespace game_machine
