// The sound front end with a music card: the kit's Sound Blaster driver,
// bank and songs in the MIDI side of the pool, which no load leaves; sound
// on while a song runs whose music was never installed; the songs' space
// given back.
#include <algorithm>

#include "engine/machine_fixture.h"
#include "front_end_fixture.h"
#include "engine/songs.h"
#include "engine/sound.h"
#include "kit/midi_songs.h"
#include "kit/music_cards.h"
#include "sound/driver.h"
#include "sound/front_end.h"
#include "sound/midi.h"
#include "sound/work.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The chip's key-on bits, as the driver last wrote them.
uint16_t fm_address = 0;
uint8_t fm_b0[9];
void watch(uint16_t port, uint8_t v) {
    if (port == 0x228) fm_address = v;
    if (port == 0x229 && fm_address >= 0xB0 && fm_address <= 0xB8) fm_b0[fm_address - 0xB0] = v;
}
bool any_key_on() {
    return std::any_of(std::begin(fm_b0), std::end(fm_b0), [](uint8_t b) { return b & 0x20; });
}

class CardFrontEnd : public engine_test::Machine {
protected:
    void SetUp() override {
        Machine::SetUp();
        sound_test::front_end_at_start();
        for (const kit::SoundFile& f : kit::music_card_files()) put(f.name, f.bytes);
        std::fill(std::begin(fm_b0), std::end(fm_b0), 0);
        pc::watch_port_writes(watch);
        music_device = 0;  // Sound Blaster
        effect_device = 9;  // effects on the XT beep
        init_sound();
        driver_bytes_ = uint32_t(kit::driver_image(drivers::kCards[0]).size());
    }
    void TearDown() override {
        shutdown_sound();
        pc::watch_port_writes(nullptr);
        Machine::TearDown();
    }
    // The start again with another card, or without the bank.
    void start_anew(int16_t music, bool bank) {
        shutdown_sound();
        sound_pool_fill = last_sound_file_size = 0;
        if (!bank) std::filesystem::remove(dir() / "sound/torvbank.adb");
        music_device = music;
        effect_device = 9;
    }
    static void run_seconds(double s) {
        const uint64_t until = pc::now() + uint64_t(s * pc::kPitHz);
        while (pc::now() < until) pc::peekw(0x40, 0x6C);
    }
    uint32_t driver_bytes_ = 0;
};

TEST_F(CardFrontEnd, TheDriverSitsAtTheStartAndTheBanksSpaceIsGivenBack) {
    EXPECT_EQ(sound_pool_fill, driver_bytes_);
    EXPECT_EQ(last_sound_file_size, 0u);
    EXPECT_EQ(sound_work.total_paragraphs, 1407) << "the digitized driver from byte 43,000";
    EXPECT_EQ(transcript(), "");
}

TEST_F(CardFrontEnd, ASongThatDoesNotFitInTheMidiSideIsNotLoadedAtAll) {
    const uint32_t room = SOUND_POOL_SPLIT - sound_pool_fill;
    // The digitized driver's part and the room before it, as they were.
    std::fill(sound_pool + sound_pool_fill, sound_pool + SOUND_POOL_SIZE, uint8_t(0x5A));
    put("sound/sb_torv1.mid", Bytes(room + 1, 0x11));
    press({"Enter"});
    song_type = 0;
    start_song_music(0);
    EXPECT_EQ(transcript(), "[message] Sound buffer overflow\n") << "and no other box";
    EXPECT_EQ(sound_pool_fill, driver_bytes_);
    EXPECT_TRUE(std::all_of(sound_pool + driver_bytes_, sound_pool + SOUND_POOL_SIZE, [](uint8_t b) { return b == 0x5A; }));
    stop_song_music();
    EXPECT_EQ(sound_pool_fill, driver_bytes_) << "nothing to give back";
    // The largest song that fits is loaded (and refused by the driver, being
    // no MIDI file).
    put("sound/sb_torv1.mid", Bytes(room, 0x11));
    press({"Enter"});
    start_song_music(0);
    EXPECT_EQ(transcript(), "[message] Sound buffer overflow\n[message] Couldn't install MIDI data\n");
    EXPECT_EQ(sound_pool[SOUND_POOL_SPLIT - 1], 0x11) << "up to the digitized driver's part";
    EXPECT_EQ(sound_pool[SOUND_POOL_SPLIT], 0x5A);
    EXPECT_EQ(sound_pool_fill, driver_bytes_) << "refused data gives its space back at once";
    stop_song_music();
    EXPECT_EQ(sound_pool_fill, driver_bytes_);
}

TEST_F(CardFrontEnd, SoundOnWhileASongRunsWhoseMusicWasNeverInstalledStartsThatSong) {
    toggle_sound();  // off
    song_type = 3;
    start_song_music(3);
    EXPECT_EQ(sound_pool_fill, driver_bytes_) << "nothing loads while the sound is off";
    run_seconds(0.5);
    EXPECT_FALSE(any_key_on());
    toggle_sound();  // on
    const uint32_t song = uint32_t(kit::song_midi(3, false, false).size());
    EXPECT_EQ(sound_pool_fill, driver_bytes_ + song) << "the running song's music";
    run_seconds(0.5);
    EXPECT_TRUE(any_key_on());
    // Off and on again: the installed music starts again, nothing loads.
    toggle_sound();
    run_seconds(0.1);
    EXPECT_FALSE(any_key_on());
    toggle_sound();
    EXPECT_EQ(sound_pool_fill, driver_bytes_ + song);
    run_seconds(0.5);
    EXPECT_TRUE(any_key_on());
    stop_song_music();
    EXPECT_EQ(sound_pool_fill, driver_bytes_);
    run_seconds(0.1);
    EXPECT_FALSE(any_key_on());
}

// A fight suspends the running song: its music stops and its space is
// given back, while the song stays the running one. Sound off and on in the
// fight brings neither its music back nor a second copy of it into the pool.
TEST_F(CardFrontEnd, SoundOnWhileTheSongIsSuspendedLoadsAndPlaysNothing) {
    song_type = 2;
    start_song_music(2);
    run_seconds(0.5);
    ASSERT_TRUE(any_key_on());
    stop_song_music();
    song_suspended = 1;
    toggle_sound();  // off
    toggle_sound();  // on
    EXPECT_EQ(sound_pool_fill, driver_bytes_);
    run_seconds(0.5);
    EXPECT_FALSE(any_key_on());
    // The fight over, the song resumes once, and its end gives all back.
    song_suspended = 0;
    start_song_music(2);
    EXPECT_EQ(sound_pool_fill, driver_bytes_ + kit::song_midi(2, false, false).size());
    stop_song_music();
    EXPECT_EQ(sound_pool_fill, driver_bytes_);
}

// Song data the driver refuses holds no space: sound on, off and on again
// while that song runs loads it each time and keeps none of it.
TEST_F(CardFrontEnd, RefusedSongDataTakesNoSpaceHoweverOftenTheSoundComesOn) {
    put("sound/sb_torv3.mid", Bytes(300, 0x22));
    toggle_sound();  // off
    song_type = 2;
    start_song_music(2);
    press({"Enter", "Enter"});
    toggle_sound();
    toggle_sound();
    toggle_sound();
    EXPECT_EQ(transcript(), "Sound off.\nSound on.\n[message] Couldn't install MIDI data\nSound off.\nSound on.\n"
                            "[message] Couldn't install MIDI data\n");
    EXPECT_EQ(sound_pool_fill, driver_bytes_);
    stop_song_music();
    EXPECT_EQ(sound_pool_fill, driver_bytes_);
}

TEST_F(CardFrontEnd, ASongBegunWithTheSoundOffGivesBackNothingAtItsEnd) {
    toggle_sound();
    song_type = 1;
    start_song_music(1);
    song_type = -1;
    stop_song_music();
    EXPECT_EQ(sound_pool_fill, driver_bytes_) << "the bank's size is not taken twice";
}

// Without the bank (the player ignores the missing file) the start says so
// once and goes on: the effects get their output, and the songs play on
// the driver's plain tone.
TEST_F(CardFrontEnd, AMissingBankIsReportedOnceAndTheStartGoesOn) {
    start_anew(0, false);
    effect_output_device = -1;
    press({"i", "Enter"});
    init_sound();
    EXPECT_EQ(transcript(), "[disk] sound\\torvbank.adb rb\n[message] Can't load instrument file\n");
    EXPECT_EQ(sound_pool_fill, driver_bytes_);
    EXPECT_EQ(effect_output_device, OUTPUT_XT_BEEP);
    EXPECT_EQ(effect_device, 6);
    song_type = 0;
    start_song_music(0);
    run_seconds(0.5);
    EXPECT_TRUE(any_key_on());
    stop_song_music();
    EXPECT_EQ(sound_pool_fill, driver_bytes_);
}

TEST_F(CardFrontEnd, TheRolandTakesNoBankAndPlaysTheGeneralMidiSongs) {
    start_anew(3, false);
    init_sound();
    EXPECT_EQ(transcript(), "") << "no bank asked for";
    const uint32_t driver = uint32_t(kit::driver_image(drivers::kCards[3]).size());
    EXPECT_EQ(sound_pool_fill, driver);
    start_song_music(0);
    EXPECT_EQ(sound_pool_fill, driver + kit::song_midi(0, false, true).size()) << "torv1.mid";
    stop_song_music();
    play_short_song(2);
    EXPECT_EQ(sound_pool_fill, driver);
    EXPECT_EQ(transcript(), "");
}

}  // namespace
