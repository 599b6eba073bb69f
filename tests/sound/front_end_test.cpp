// The sound front end on the speaker, Tandy and Sound Source codes: start-up
// by device code, sound on and off, effects with their disk-error boxes and
// pool-full retries, songs and short songs, and the shut-down; the fight's
// effects among its messages.
#include <algorithm>
#include <regex>
#include <string>

#include "engine/machine_fixture.h"
#include "front_end_fixture.h"
#include "engine/combat.h"
#include "engine/combat_actions.h"
#include "engine/members.h"
#include "engine/songs.h"
#include "engine/sound.h"
#include "engine/specials.h"
#include "kit/sound_files.h"
#include "sound/driver.h"
#include "sound/front_end.h"
#include "sound/work.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct Write {
    uint16_t port;
    uint8_t value;
};
// Kept global because the watcher is a plain function pointer and cannot carry state. Tests clear
// it just before the stretch they measure, so that the writes of start-up do not mix in.
std::vector<Write> writes;
void record(uint16_t port, uint8_t value) { writes.push_back({port, value}); }

// A timer handler that does nothing but acknowledge the interrupt, so the one port it writes is
// 0x20. The shut-down test relies on that to tell the clock's writes from leftover sound.
void counting_handler(pc::REGS&) { pc::outp(0x20, 0x20); }

Bytes flat_sample(size_t length, uint8_t level) {
    kit::Sample s;
    s.samples.assign(length, level);
    return kit::encode_sample(s);
}

// Fixture with an emulated machine, a sound folder of generated files and a recorder of port
// writes. SetUp does not start the front end: each test calls start() with its device codes, after
// changing files or work fields if it needs to.
class FrontEnd : public engine_test::Machine {
protected:
    // The machine comes first, since the files are put in its folder and the port watcher hangs on
    // it. The recorded writes outlive a test, so they are emptied here.
    void SetUp() override {
        Machine::SetUp();
        sound_test::front_end_at_start();
        writes.clear();
        pc::watch_port_writes(record);
        // The sound folder: every effect a flat level of its own, every
        // song and short song a score of one long note on its instrument.
        for (int n = 0; n < EFFECTS; ++n) put(host(effect_files[n]), flat_sample(400, uint8_t(n + 1)));
        put("sound/inst.pcs", flat_sample(2000, 50));
        for (int n = 0; n < SONGS; ++n) {
            put(host(score_files[n]), song(uint8_t(40 + n)));
            put(host(short_score_files[n]), song(uint8_t(60 + n)));
        }
    }
    // The driver is stopped while the machine still exists, and the watcher is removed before the
    // base class takes the machine down.
    void TearDown() override {
        sound_driver(SOUND_STOP);
        pc::watch_port_writes(nullptr);
        Machine::TearDown();
    }
    // Turns a DOS path from the game's tables into one the host's file system takes:
    // "sound\\hurt.pcs" becomes "sound/hurt.pcs".
    static std::string host(const char* dos) {
        std::string s = dos;
        std::replace(s.begin(), s.end(), '\\', '/');
        return s;
    }
    // A score of two voices with a single note on the first, from time 0 to 2000, and the end mark
    // at 2001. Callers give each score its own note number: songs count from 40, short songs from
    // 60.
    static Bytes song(uint8_t note) {
        kit::Score s;
        s.voices = 2;
        s.instruments = {"sound\\inst.pcs"};
        s.events = {kit::note_on(0, 0, 0, note), kit::note_off(2000, 0), kit::score_end(2001)};
        return kit::encode_score(s);
    }
    // The codes must be in place before init_sound, which turns them into output devices and may
    // rewrite them, as StartUpByDeviceCode checks.
    void start(int16_t music, int16_t effects) {
        music_device = music;
        effect_device = effects;
        init_sound();
    }
    static bool playing() { return sound_driver(SOUND_DRIVER_STATE) == 1; }
    // find_named_block gives the block's index, or a negative number when no block has that name
    // and kind.
    static bool loaded(const char* name, int16_t kind) { return find_named_block(name, kind) >= 0; }
    // Lets emulated time pass. The loop ends because the memory reads themselves move pc::now()
    // forward; an empty loop body would hang.
    static void run_for(uint64_t clocks) {
        const uint64_t until = pc::now() + clocks;
        while (pc::now() < until) pc::peekw(0x40, 0x6C);
    }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(FrontEnd, StartUpByDeviceCode) {
    struct Case {
        int16_t music, effects;
        int16_t music_output, effect_output, music_after, effects_after;
    };
    // The measured output is 0 with four voices; codes 7 to 11 force one.
    const Case cases[] = {
        {6, 5, 0, 0, 6, 5},  {5, 5, 0, 0, 5, 5},   {7, 9, 0, 2, 6, 6},  {8, 10, 1, 3, 6, 6},
        {9, 11, 2, 4, 6, 6}, {10, 5, 3, 0, 6, 5}, {11, 11, 4, 4, 6, 6},
    };
    // Codes 7 to 11 give output code minus 7 and are then replaced by 6: music 7 with effects 9
    // gives outputs 0 and 2, and both codes read back as 6. Codes 5 and 6 stay as they are and
    // take the measured output 0.
    for (const Case& c : cases) {
        // This also wipes the measured speed that SetUp filled in, so no case inherits a result
        // from the one before.
        std::memset(&sound_work, 0, sizeof sound_work);
        start(c.music, c.effects);
        // No card: the digitized driver owns the whole pool.
        EXPECT_EQ(sound_work.base, sound_pool);
        // 4095 paragraphs of 16 bytes are 65520 bytes, the figure that the pool-full tests below
        // size their samples against.
        EXPECT_EQ(sound_work.total_paragraphs, 4095);
        EXPECT_EQ(music_output_device, c.music_output) << c.music << " " << c.effects;
        EXPECT_EQ(effect_output_device, c.effect_output) << c.music << " " << c.effects;
        EXPECT_EQ(music_voices, 4);
        EXPECT_EQ(music_device, c.music_after);
        EXPECT_EQ(effect_device, c.effects_after);
        EXPECT_FALSE(playing());
    }
}

TEST_F(FrontEnd, TandyMusicIsTheSpeakersBestMode) {
    // The port writes of the same song under code 5 and under code 6, to be compared one by one.
    std::vector<Write> by_code[2];
    for (int i = 0; i < 2; ++i) {
        std::memset(&sound_work, 0, sizeof sound_work);
        sound_work.measured = 1;
        sound_work.measured_voices = 4;
        start(int16_t(5 + i), 5);
        // Start-up writes are dropped, so that only the song and its stop are compared.
        writes.clear();
        start_song_music(2);
        EXPECT_TRUE(playing());
        run_for(20000);
        sound_driver(SOUND_STOP);
        by_code[i] = writes;
    }
    // An assertion rather than an expectation: with unequal lengths the loop below would index
    // past the end of the shorter list.
    ASSERT_EQ(by_code[0].size(), by_code[1].size());
    for (size_t i = 0; i < by_code[0].size(); ++i) {
        EXPECT_EQ(by_code[0][i].port, by_code[1][i].port);
        EXPECT_EQ(by_code[0][i].value, by_code[1][i].value);
    }
}

TEST_F(FrontEnd, SoundOffStopsTheSongAndSoundOnStartsItAgain) {
    start(10, 10);
    // Sound on restarts the song that song_type names, so the test sets it alongside starting the
    // song. Further down, -1 stands for no song.
    song_type = 3;
    start_song_music(3);
    ASSERT_TRUE(playing());
    toggle_sound();
    EXPECT_EQ(sound_on, 0);
    EXPECT_FALSE(playing());
    // Nothing starts while sound is off.
    start_song_music(4);
    play_effect(0);
    play_short_song(1);
    EXPECT_FALSE(playing());
    // The refusal comes before any file is read: neither the score of song 4 nor the file of
    // effect 0 has reached the pool.
    EXPECT_FALSE(loaded("sound\\torv5.zzz", KIND_SCORE));
    EXPECT_FALSE(loaded("sound\\hurt.pcs", KIND_EFFECT));
    toggle_sound();
    EXPECT_TRUE(playing());
    EXPECT_EQ(sound_work.current_device, OUTPUT_TANDY);
    // File names count from 1 and songs from 0, so torv4 is song 3. The driver must be playing
    // that very block, not merely some score.
    EXPECT_EQ(sound_work.score_block, sound_work.blocks[find_named_block("sound\\torv4.zzz", KIND_SCORE)].start);
    // With no song, sound on plays nothing.
    song_type = -1;
    toggle_sound();
    toggle_sound();
    EXPECT_FALSE(playing());
    EXPECT_EQ(transcript(), "Sound off.\nSound on.\nSound off.\nSound on.\n");
}

// In a fight the running song is suspended: sound on does not bring its
// score back; it plays again when the song resumes.
TEST_F(FrontEnd, SoundOnWhileTheSongIsSuspendedPlaysNothing) {
    start(10, 10);
    song_type = 3;
    start_song_music(3);
    // The state a fight leaves: music stopped and the flag set, while song_type still names song
    // 3. Without the flag, the second toggle would start the song again.
    stop_song_music();
    song_suspended = 1;
    toggle_sound();
    toggle_sound();
    EXPECT_FALSE(playing());
    song_suspended = 0;
    start_song_music(3);
    EXPECT_TRUE(playing());
}

TEST_F(FrontEnd, ASongReplacesTheScoresBeforeIt) {
    start(6, 5);
    start_song_music(0);
    EXPECT_TRUE(loaded("sound\\torv1.zzz", KIND_SCORE));
    start_song_music(6);
    EXPECT_FALSE(loaded("sound\\torv1.zzz", KIND_SCORE));
    EXPECT_TRUE(loaded("sound\\torv7.zzz", KIND_SCORE));
    EXPECT_TRUE(playing());
    stop_song_music();
    EXPECT_FALSE(playing());
    // Numbers outside the songs and effects play nothing.
    start_song_music(7);
    // 7 is one past the last song and 12 one past the last effect. The empty transcript shows that
    // such numbers are dropped without a disk-error box.
    start_song_music(-1);
    play_effect(12);
    play_effect(-3);
    EXPECT_FALSE(playing());
    EXPECT_EQ(transcript(), "");
}

TEST_F(FrontEnd, TheShortSongPlaysForItsSecondsAndStops) {
    start(6, 5);
    for (int16_t n : {0, 5}) {
        const int32_t before = pc::time_seconds();
        play_short_song(n);
        const int32_t waited = pc::time_seconds() - before;
        EXPECT_GE(waited, short_song_seconds[n]);
        // The clock is read in whole seconds, so a wait that begins partway through one can show
        // up as one second more.
        EXPECT_LE(waited, short_song_seconds[n] + 1);
        EXPECT_FALSE(playing());
        // Stopping does not free the score; it stays in the pool until something needs the room.
        EXPECT_TRUE(loaded(short_score_files[n], KIND_SCORE));
    }
    EXPECT_EQ(short_song_seconds[5], 11);
}

TEST_F(FrontEnd, AMissingEffectOpensTheDiskErrorBox) {
    start(6, 5);
    fs::remove(dir() / host(effect_files[3]));
    // One key for each box: the load fails, "r" tries again, the second failure opens a second box
    // and "i" gives up. Hence two identical lines in the transcript.
    press({"r", "i"});
    play_effect(3);
    EXPECT_FALSE(keys_left());
    EXPECT_EQ(count(transcript(), "[disk] sound\\mhurt.pcs,1 r\n"), 2);
    EXPECT_FALSE(playing());
    // Effects 1 and 2 are one file.
    play_effect(1);
    play_effect(2);
    // The failed effect took no slot, and the second of the pair found the shared file already
    // loaded.
    EXPECT_EQ(count_block_slots(KIND_EFFECT), 1);
}

TEST_F(FrontEnd, APoolFullOfEffectsIsFreedSilentlyTheFirstTime) {
    start(6, 5);
    // Big effects that leave no room for the next one.
    for (int n : {0, 3, 6})
        put(host(effect_files[n]), flat_sample(20000, 1));
    // Three samples of 20000 take about 60000 of the pool's 65520 bytes, so a fourth of that size
    // cannot fit until they are freed.
    play_effect(0);
    play_effect(3);
    play_effect(6);
    EXPECT_EQ(count_block_slots(KIND_EFFECT), 3);
    sound_driver(SOUND_STOP);
    play_effect(0);  // loaded: no file read, no room needed
    EXPECT_EQ(count_block_slots(KIND_EFFECT), 3);
    put(host(effect_files[9]), flat_sample(20000, 2));
    play_effect(9);
    // The others were freed to make room, without a word.
    EXPECT_EQ(count_block_slots(KIND_EFFECT), 1);
    EXPECT_TRUE(loaded("sound\\sucess1.pcs", KIND_EFFECT));
    EXPECT_TRUE(playing());
    EXPECT_EQ(transcript(), "");
}

TEST_F(FrontEnd, AnEffectTooBigForTheEmptyPoolIsReportedTheSecondTime) {
    start(6, 5);
    // Puts a small effect in the pool, so that the check for zero slots below proves that it was
    // freed.
    play_effect(7);
    put(host(effect_files[10]), flat_sample(65500, 2));  // fits no free pool
    press({"i"});
    // The first failure frees the effects and tries again without a word; the second opens the
    // box, which "i" closes. That makes one box.
    play_effect(10);
    EXPECT_FALSE(keys_left());
    EXPECT_EQ(count(transcript(), "[disk] sound\\failure.pcs,4 r\n"), 1);
    EXPECT_EQ(count_block_slots(KIND_EFFECT), 0);  // all freed all the same
    // "(retry)" frees and tries again, until "(ignore)".
    press({"r", "r", "i"});
    play_effect(10);
    EXPECT_FALSE(keys_left());
    // The transcript keeps growing: one box from the first call, then three from this one,
    // answered "r", "r" and "i".
    EXPECT_EQ(count(transcript(), "[disk] sound\\failure.pcs,4 r\n"), 4);
}

TEST_F(FrontEnd, ASongThatFindsThePoolFullFreesScoresAndEffects) {
    start(6, 5);
    for (int n : {0, 3})
        put(host(effect_files[n]), flat_sample(32000, 1));
    // Two samples of 32000 leave about 1500 bytes, less than the song's instrument alone, which
    // has 2000 samples.
    play_effect(0);
    play_effect(3);
    EXPECT_EQ(count_block_slots(KIND_EFFECT), 2);
    start_song_music(1);
    EXPECT_TRUE(loaded("sound\\torv2.zzz", KIND_SCORE));
    EXPECT_EQ(count_block_slots(KIND_EFFECT), 0);
    EXPECT_EQ(transcript(), "");
}

TEST_F(FrontEnd, AnEffectDuringASpeakerSongJoinsIt) {
    start(6, 5);
    start_song_music(0);
    run_for(100000);
    play_effect(4);
    run_for(200);
    EXPECT_EQ(sound_work.voices[0].held, -1);
    // The song's score is still in the pool and the driver still runs, so the effect has not taken
    // the song down.
    EXPECT_TRUE(loaded("sound\\torv1.zzz", KIND_SCORE));
    EXPECT_TRUE(playing());
}

TEST_F(FrontEnd, AnEffectOnTheToneOutputsPlaysBeforePlayEffectReturns) {
    for (int16_t code : {9, 10}) {
        std::memset(&sound_work, 0, sizeof sound_work);
        sound_work.measured = 1;
        start(6, code);
        writes.clear();
        play_effect(0);
        // No time is run here between the call and this check: the effect has to be over by the
        // time play_effect returns.
        EXPECT_FALSE(playing());
        size_t pulses = 0;
        // Each match adds 1. Effect 0 is a flat sample of 400 at level 1, and 400 writes of the
        // value 1 to the timer port 0x42 are expected, one for each sample.
        for (const Write& w : writes) pulses += w.port == 0x42 && w.value == 1;
        EXPECT_EQ(pulses, 400u);
    }
}

TEST_F(FrontEnd, AnUnknownMusicCodeIsAnUndefinedCard) {
    start(12, 5);
    // One Enter for each of the two calls, since both the song and the short song put up the
    // message and wait.
    press({"Enter", "Enter"});
    start_song_music(0);
    play_short_song(0);
    EXPECT_FALSE(keys_left());
    EXPECT_EQ(count(transcript(), "[message] Undefined sound card\n"), 2);
    EXPECT_FALSE(playing());
}

// Every output is silenced at the shut-down, whoever holds the timer then.
TEST_F(FrontEnd, TheShutDownLeavesNothingSounding) {
    for (int16_t code = 7; code <= 11; ++code) {
        // In the second round the old handler is put back while the song plays, so the timer no
        // longer reaches the driver and silence must come from shutdown_sound itself.
        for (bool vector_taken : {false, true}) {
            std::memset(&sound_work, 0, sizeof sound_work);
            sound_work.measured = 1;
            // Installed before the start, so that it is the vector the driver finds and has to put
            // back.
            pc::setvect(0x08, counting_handler);
            start(code, 5);
            start_song_music(2);
            run_for(100000);
            ASSERT_TRUE(playing());
            // As a timer multiplexer that puts back the vector it found would.
            if (vector_taken) pc::setvect(0x08, counting_handler);
            // From here on only the shut-down's own writes count as proof of silence.
            writes.clear();
            shutdown_sound();
            EXPECT_FALSE(playing());
            EXPECT_EQ(pc::getvect(0x08), counting_handler);
            // Bits 0 and 1 of port 0x61 are the speaker's timer gate and data line; both must be
            // off.
            EXPECT_EQ(pc::inp(0x61) & 3, 0) << code;
            std::vector<uint8_t> chip;
            for (const Write& w : writes)
                if (w.port == 0xC0) chip.push_back(w.value);
            // Full attenuation for the Tandy chip's three tone channels and its noise channel. In
            // 0x9F the low four bits, 15, mean silent and the upper bits pick the first tone's
            // volume. These are demanded for every code, not just for the Tandy output.
            for (uint8_t silence : {0x9F, 0xBF, 0xDF, 0xFF})
                EXPECT_NE(std::find(chip.begin(), chip.end(), silence), chip.end()) << code;
            for (const VOICE& v : sound_work.voices) EXPECT_EQ(v.position, SILENT);
            // Only the BIOS clock's end of interrupt goes on.
            writes.clear();
            run_for(100000);
            for (const Write& w : writes) EXPECT_EQ(w.port, 0x20) << code;
        }
    }
}

// The sound effects of a fight and where they fall among its messages. The
// sound folder holds no effect, so that every effect asks for its file in a
// disk-error box, which the transcript records in its place; each box is
// answered with "(ignore)".
class FightEffects : public FrontEnd {
protected:
    // Builds one member facing one orc with fixed figures, so that each case need change just the
    // value it is about. The combat globals outlive a test and are therefore set again here.
    void SetUp() override {
        FrontEnd::SetUp();
        // Two effects share a file, so one removal finds nothing; fs::remove then returns false
        // and does not throw.
        for (int n = 0; n < EFFECTS; ++n) fs::remove(dir() / host(effect_files[n]));
        start(6, 5);
        spell_shield = 0;
        song_extra_attack = 0;
        party_size = 0;
        group_count = 0;
        party[0] = builtin_party[0];
        set_text_field(party[0].name, sizeof party[0].name, "Ada");
        // More hit points than any blow here can take, so the member outlives every case.
        party[0].hp = 30000;
        // Criticals are off unless a case raises the skill, which keeps the other messages
        // predictable.
        party[0].critical_skill = 0;
        party[0].attributes[ATTR_ST] = 10;
        party_size = 1;
        MONSTER& orc = monster_table[0];
        orc = MONSTER{};
        set_text_field(orc.name, sizeof orc.name, "Orc");
        set_text_field(orc.attack_message, sizeof orc.attack_message, "swings at");
        set_text_field(orc.ranged_message, sizeof orc.ranged_message, "gestures");
        orc.attack_rate = 1;
        orc.hp_dice = make_dice(1, 8);
        orc.damage_dice = make_dice(1, 2);
        orc.ranged_kind = RANGED_SPELL + 1;
        // The group stands at distance 1, well within this range; the out-of-range case lowers it
        // to 0.
        orc.ranged_range = 9;
        orc.ranged_dice = make_dice(1, 2);
        GROUP& g = groups[0];
        g = GROUP{};
        g.distance = 1;
        g.count = 1;
        g.monster = 0;
        // With 5 hit points, the damage of 1 hurts the orc and the damage of 9 kills it.
        g.hp[0] = 5;
        g.level[0] = 1;
        g.armor_class[0] = 10;
        group_count = 1;
        for (BATTLE_CHOICE& c : choices) c = BATTLE_CHOICE{};
    }
    // Empties the party and the groups, so that later tests in the same program do not find this
    // fight.
    void TearDown() override {
        group_count = 0;
        party_size = 0;
        FrontEnd::TearDown();
    }
    // The transcript with each effect's disk-error box as <file>.
    std::string shown() const {
        // The match takes in the rest of the line and its line break, so the tag sits right before
        // the words that follow: the box for sound\\miss.pcs and then "Ada misses!" become
        // "<miss>Ada misses!".
        static const std::regex box("\\[disk\\] sound\\\\([a-z0-9]+)\\.pcs[^\n]*\n");
        return std::regex_replace(transcript(), box, "<$1>");
    }
    BATTLE_CHOICE choices[MAX_PARTY];
};

// Runs each action against a fresh fight and compares the whole transcript, so both the order of
// sounds and words and the absence of further sounds are checked.
TEST_F(FightEffects, EachEffectInItsPlace) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture; the fixture's choices are
        // handed in as the argument.
        void (*act)(BATTLE_CHOICE*);
        int boxes;
        const char* text;
    } cases[] = {
        {"a member's miss: the sound before the words",
         [](BATTLE_CHOICE*) {
             // A bonus of -100 forces the miss and one of 100 the hit, whatever the dice give.
             party[0].hit_bonus = -100;
             member_hits_monster(0, 0, 0, -1);
         },
         1, "Ada punches at Orc\n<miss>Ada misses!\n"},
        {"a slaying critical",
         [](BATTLE_CHOICE*) {
             party[0].hit_bonus = 100;
             party[0].critical_skill = 100;
             member_hits_monster(0, 0, 0, -1);
         },
         1, "Ada punches at Orc\n<mdead>Ada critically hits and slays Orc\n"},
        {"a monster hurt", [](BATTLE_CHOICE*) { damage_monster(0, 0, 1, DAMAGE_NOTHING); }, 1, "<mhurt>"},
        {"a monster hurt by nothing", [](BATTLE_CHOICE*) { damage_monster(0, 0, 0, DAMAGE_NOTHING); }, 1, "<mhurt>"},
        {"a monster killed", [](BATTLE_CHOICE*) { damage_monster(0, 0, 9, DAMAGE_NOTHING); }, 1, "Orc dies!\n<mdead>"},
        {"a monster healed", [](BATTLE_CHOICE*) { heal_monster(0, 0, 1); }, 1, "<heal>"},
        {"an illusion dispelled makes no sound",
         [](BATTLE_CHOICE*) {
             monster_table[0].illusion = 1;
             dispel_illusion(0, 0);
         },
         0, "An illusionary Orc disappears!\n"},
        {"a monster's miss",
         [](BATTLE_CHOICE* c) {
             groups[0].hit_modifier[0] = -100;
             monster_hits_member(0, 0, c);
         },
         1, "Orc swings at Ada\n<miss>Orc misses!\n"},
        {"a monster's spell shattered",
         [](BATTLE_CHOICE*) {
             // The spell sounds twice: sucess1 after the casting message and failure after the
             // words that tell how it came to nothing. The next two cases follow the same pattern.
             spell_shield = 1;
             monster_ranged_attack(0);
         },
         2, "Orc gestures\n<sucess1>Orc's spell shatters against Mirl's Carrack!\n<failure>"},
        {"a monster's spell out of range",
         [](BATTLE_CHOICE*) {
             monster_table[0].ranged_range = 0;
             monster_ranged_attack(0);
         },
         2, "Orc gestures\n<sucess1>Orc's spell reaches its range and dissipates!\n<failure>"},
        {"a monster's spell in an anti-magic zone",
         [](BATTLE_CHOICE*) {
             antimagic_zone = 1;
             monster_ranged_attack(0);
             // SetUp does not reset this flag, so the case clears it itself; left set, it would
             // reach into whatever runs next.
             antimagic_zone = 0;
         },
         2, "Orc gestures\n<sucess1>Orc's spell fizzles out!\n<failure>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework calls SetUp once for the whole test, so the loop rebuilds the fixture by
        // hand, giving each case an empty transcript and a whole orc. The framework's own TearDown
        // matches the last SetUp.
        TearDown();
        SetUp();
        for (int i = 0; i < c.boxes; i++) press({"i"});
        c.act(choices);
        // Exactly as many keys as expected boxes were queued, so a key left over means that a
        // sound was missing.
        EXPECT_FALSE(keys_left());
        EXPECT_EQ(shown(), c.text);
    }
}

}  // namespace
