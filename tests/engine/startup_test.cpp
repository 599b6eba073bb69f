// The start-up pieces in the machine: the video mode each setting names,
// and the settings that end the program before any mode is set.
#include "engine/startup.h"

#include "engine/sound.h"
#include "machine_fixture.h"
#include "screen/animation.h"
#include "screen/devices.h"
#include "screen/shutdown.h"
#include "screen/video.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using engine_test::Machine;

uint8_t current_mode() {
    pc::REGS r{};
    r.h.ah = 0x0F;  // INT 10h 0Fh: the current mode in AL
    pc::int86(0x10, r);
    return r.h.al;
}

class StartupPieces : public Machine {};

// Records every BIOS mode set into a file before passing the call on.
std::string g_mode_log;
pc::Handler g_bios_video = nullptr;
void record_mode_sets(const std::string& log) {
    g_mode_log = log;
    g_bios_video = pc::getvect(0x10);
    pc::setvect(0x10, [](pc::REGS& r) {
        if (r.h.ah == 0x00) std::ofstream(g_mode_log, std::ios::app) << int(r.h.al) << "\n";
        g_bios_video(r);
    });
}

TEST_F(StartupPieces, VideoModeOfEachType) {
    struct Case {
        uint8_t type, mode;
        uint16_t row_5;  // the row table's entry for row 5, 0 where there is none
    };
    const Case cases[] = {
        {VIDEO_CGA, 0x04, 160},          // rows 4 and 5, each in its bank
        {VIDEO_EGA, 0x0D, 0},
        {VIDEO_TANDY, 0x09, 8192 + 160},  // four banks by row modulo 4
        {VIDEO_VGA, 0x13, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        std::fill(std::begin(row_table), std::end(row_table), uint16_t(0));
        video_type = c.type;
        set_video_mode();
        EXPECT_EQ(current_mode(), c.mode);
        EXPECT_EQ(row_table[5], c.row_5);
    }
}

TEST_F(StartupPieces, SettingsFileFillsTheDevices) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint8_t video;
        int16_t music, effects;
    };
    const Case cases[] = {
        {{0x02, 0x7F, 0x03, 0x00, 0x0B, 0x00, 0x99}, VIDEO_TANDY, 3, 11},
        {{0x04, 0x00, 0xFF, 0xFF, 0x00, 0x80}, VIDEO_VGA, -1, -32768},  // signed words
        {{0x00, 0x00, 0x06, 0x01, 0x05, 0x00}, VIDEO_CGA, 0x0106, 5},  // both bytes of a word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.video));
        put("setup.zvd", c.bytes);
        video_type = 0xEE;
        music_device = effect_device = 77;
        read_setup_file();
        EXPECT_EQ(video_type, c.video);
        EXPECT_EQ(music_device, c.music);
        EXPECT_EQ(effect_device, c.effects);
    }
}

// A type the program does not know ends it before any mode is set: the
// screen stays in the text mode it had.
TEST_F(StartupPieces, UnknownVideoTypeSetsNoMode) {
    const std::string log = (dir() / "int10.log").string();
    EXPECT_EXIT(
        {
            record_mode_sets(log);
            video_type = 3;
            set_video_mode();
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_FALSE(engine_test::fs::exists(log));
    // The same record does show a mode set when there is one.
    record_mode_sets(log);
    video_type = VIDEO_EGA;
    set_video_mode();
    pc::setvect(0x10, g_bios_video);
    std::ifstream in(log);
    int mode = 0;
    in >> mode;
    EXPECT_EQ(mode, 0x0D);
}

// The shut-down in its order: the animation stopped and the critical-error
// vector given back before the text mode is set, and status 1 at the end.
pc::Handler g_vector_before = nullptr;
TEST_F(StartupPieces, ShutDownEndsInTextModeWithStatusOne) {
    const std::string log = (dir() / "shutdown.log").string();
    EXPECT_EXIT(
        {
            g_vector_before = pc::getvect(0x24);
            install_interrupt_handlers();
            if (pc::getvect(0x24) == g_vector_before) std::exit(5);  // nothing was hooked
            channel_count = 2;
            g_mode_log = log;
            g_bios_video = pc::getvect(0x10);
            pc::setvect(0x10, [](pc::REGS& r) {
                if (r.h.ah == 0x00)
                    std::ofstream(g_mode_log, std::ios::app)
                        << int(r.h.al) << " " << channel_count << " "
                        << (pc::getvect(0x24) == g_vector_before ? "restored" : "hooked") << "\n";
                g_bios_video(r);
            });
            shutdown_and_exit();
        },
        ::testing::ExitedWithCode(1), "");
    std::ifstream in(log);
    const std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, "2 0 restored\n");
}

}  // namespace
