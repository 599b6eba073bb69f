// End to end: a fight in the real torvgame, through its keys, on every
// speaker, Tandy and Sound Source code, and what it played read from the WAV
// file of PC_AUDIO_OUT. A torv's song plays until the fight begins; in the
// fight an ogre is hurt and one slain, a blow misses, a spell works and one
// fails, the torv plays his short song, a member is hurt and dies, and the
// party runs; the song plays again and goes on while the dead member is
// raised and healed. Each moment sounds its effects, at their pitch, with
// silence between them; the short song's notes play at their pitch.
#include <cmath>

#include "engine/combat.h"
#include "engine/picture_files.h"
#include "engine/special_lines.h"
#include "engine/world_machine.h"
#include "kit/sound_files.h"
#include "kit/songs.h"
#include "kit/sounds.h"
#include "sound/driver.h"
#include "sound/front_end.h"
#include "sound_game.h"

namespace {

using namespace game_test;
using namespace sound_game;
using namespace special_test;
using wav_analysis::describe;
using wav_analysis::kRate;
using wav_analysis::Segment;

// How long an effect file plays: the mixing outputs take its pitch note 72
// as two samples an interrupt of output 0, and the direct path plays at the
// same rate.
double effect_seconds(const std::string& name) {
    return double(kit::effect_sample(name).samples.size()) / kit::kDirectRate;
}

// One moment of the game: what it shows (texts one after another, the
// points rolled between them) and the effects (by file) that it plays then,
// one after another; or a torv's short song.
struct Moment {
    std::vector<std::string> shown;
    std::vector<std::string> effects;
    bool short_song = false;
};

constexpr int16_t kSong = 0;  // the Safety Song, before, in and after the fight

// The song before the fight, which the fight ends.
const Moment kBefore = {{"Tor begins to play Safety Song.\n", "Tor finishes playing Safety Song.\nYou are facing"}, {}};
// The fight, a moment a round, each after a pause of the script.
const std::vector<Moment> kFight = {
    {{"Vex punches at Ogre\n and strikes for ", " points\nYou are facing"}, {"mhurt"}},
    {{"Tor punches at Ogre\nTor misses!\n"}, {"miss"}},
    {{"Mira casts Glow\nA glow surrounds you.\n"}, {"sucess1"}},
    {{"Mira casts Fizz\nThe spell reaches its range and dissipates!\n"}, {"sucess1", "failure"}},
    {{"Tor begins to play Safety Song.\n"}, {}, true},
    {{"Hild punches at Vex\n and strikes for ", " points\nDo you wish"}, {"hurt"}},
    {{"Hild punches at Vex\n and strikes for ", " points\nVex dies!\n"}, {"dead"}},
    {{"Hild punches at Ogre\n and strikes for ", " points\nOgre dies!\n"}, {"mdead"}},
};
// Two seconds after it the party runs, the song plays again, and under it,
// each two seconds after the one before, a raising and a healing.
const std::vector<Moment> kAfter = {
    {{"You are attempting to run away.\nYou manage to get away!\nCombat ended.\n"}, {}},
    {{"Mira casts Rise\nLife returns to Vex.\nVex rises from the dead!\n"}, {"sucess1", "raised"}},
    {{"Mira casts Cure\nWhite light envelops Vex.\n"}, {"sucess1", "heal"}},
};

// Effects on the XT beep and the Tandy chip play through the direct path,
// the game waiting.
bool plays_direct(int16_t output) { return output == OUTPUT_XT_BEEP || output == OUTPUT_TANDY; }

// How long effects started one after another sound. The direct path plays
// each in full. On the mixing outputs the first plays as the one-note score,
// each later one takes its voice at once, and the end of that score ends
// them (output 0 clicks as its timer starts and stops: a few hundredths
// more).
double moment_seconds(const std::vector<std::string>& effects, int16_t output) {
    if (effects.empty()) return 0;
    if (!plays_direct(output)) return effect_seconds(effects[0]);
    double s = 0;
    for (const std::string& e : effects) s += effect_seconds(e);
    return s;
}
// How long they hold the game.
double held_seconds(const std::vector<std::string>& effects, int16_t output) {
    return plays_direct(output) ? moment_seconds(effects, output) : 0;
}
// When the last of them starts, after the first.
double last_starts(const std::vector<std::string>& effects, int16_t output) {
    return held_seconds(std::vector<std::string>(effects.begin(), effects.end() - 1), output);
}

// What an effect is known by: notes that it holds from `from` to `to`
// seconds after its start, steady at the pitch it was recorded at or
// gliding through them, found within `band` of them.
struct Mark {
    std::string effect;
    double from, to;
    std::vector<double> notes;
    bool steady;
    double band;
};
const std::vector<Mark> kMarks = {
    {"hurt", 0.08, 0.16, {165}, false, 0.1},    // its grunt, falling from 210 to 140 Hz
    {"dead", 0.05, 0.15, {315}, false, 0.12},   // its moan, sinking from 392 to 131 Hz
    {"mhurt", 0.03, 0.12, {880}, true, 0.02},   // its clang
    {"mdead", 0.05, 0.15, {108}, false, 0.12},  // its growl, sinking from 130 to 55 Hz
    {"miss", 0.1, 0.16, {3200}, false, 0.1},    // its swish at its highest
    {"heal", 0.11, 0.31, {659.26}, true, 0.02},  // its second bell
    {"sucess1", 0.22, 0.45, {1046.5, 1318.5, 1568.0}, true, 0.02},  // its chord after the rush
    {"failure", 0.02, 0.18, {381}, false, 0.05},                     // its first buzz, sagging from 392 to 370 Hz
    {"raised", 0.3, 0.55, {493.88, 587.33, 783.99}, true, 0.02},     // its chord once built
};
const Mark& mark_of(const std::string& effect) {
    for (const Mark& m : kMarks)
        if (m.effect == effect) return m;
    throw std::invalid_argument("no mark for " + effect);
}

// The part of x in which an effect that starts at `start` holds its mark.
std::vector<double> marked_part(const std::vector<double>& x, double start, const Mark& m) {
    return spectrum::slice(x, kRate, start + m.from, start + m.to);
}
// Where near a note the part is strongest.
double heard_near(const std::vector<double>& part, const Mark& m, double note) {
    return spectrum::peak_frequency(part, kRate, note * (1 - m.band), note * (1 + m.band));
}
// How much of the sound from `start` on is the effect's: the least share
// of the power that one of its notes holds.
double mark_share(const std::vector<double>& x, double start, const Mark& m) {
    const auto part = marked_part(x, start, m);
    double least = 1;
    for (double note : m.notes) least = std::min(least, spectrum::share(part, kRate, heard_near(part, m, note)));
    return least;
}
// Its steady notes at the pitch they were recorded at. The Sound Source's
// fixed 7,000 bytes a second, fed 6,991, shift a short stretch by a few
// cents more.
void expect_recorded_pitch(const std::vector<double>& x, double start, const Mark& m, int16_t output,
                           const std::string& where) {
    if (!m.steady) return;
    const double cents = output == OUTPUT_SOUND_SOURCE ? 5 : 3;
    const auto part = marked_part(x, start, m);
    for (double note : m.notes)
        EXPECT_NEAR(spectrum::cents(heard_near(part, m, note), note), 0, cents)
            << m.effect << " " << note << " Hz" << where;
}
// Of all the effects, the sound from `start` on is `effect`.
void expect_effect(const std::vector<double>& x, double start, const std::string& effect, int16_t output,
                   const std::string& where) {
    std::string best;
    double most = 0;
    for (const Mark& m : kMarks) {
        const double share = mark_share(x, start, m);
        if (share > most) most = share, best = m.effect;
    }
    EXPECT_EQ(best, effect) << where;
    EXPECT_GT(most, 0.03) << effect << where;
    expect_recorded_pitch(x, start, mark_of(effect), output, where);
}

MEMBER member(int builtin, const char* name) {
    MEMBER m = builtin_party[builtin];
    set_text_field(m.name, sizeof m.name, name);
    m.critical_skill = 0;
    return m;
}

// A Conjurer's spell of level 1 and range 0 that is never registered.
SPELL spell(const char* name, const char* code, int16_t effect, int16_t target, const char* message) {
    SPELL s{};
    set_text_field(s.name, sizeof s.name, name);
    set_text_field(s.code, sizeof s.code, code);
    set_text_field(s.message, sizeof s.message, message);
    s.school = SCHOOL_CONJURER;
    s.level = 1;
    s.cost = 1;
    s.range_kind = RANGE_NORMAL;
    s.effect = effect;
    s.target = target;
    s.dice = make_dice(1, 8);
    s.duration = DURATION_PERMANENT;
    return s;
}

// The pitch note n plays at: that of its divisor of the speaker's timer
// (1,193,180 Hz) or the sound chip (3,579,545 Hz / 32), the divisor being
// the clock over 440 x 2^((n - 57) / 12) rounded down.
double table_pitch(int note, int16_t output) {
    const double f = 440 * std::pow(2.0, (note - 57) / 12.0);
    const double clock = output == OUTPUT_XT_BEEP ? 1193180.0 : 3579545.0 / 32;
    return clock / std::floor(clock / f);
}

// Where the melody of a short song holds a note (from its start, in
// seconds) for at least `least` seconds before `before`.
struct HeldNote {
    int note;
    double from, to;
};
std::vector<HeldNote> held_melody_notes(int song, double least, double before) {
    const kit::SongMusic m = kit::song_music(song, true);
    const double tick = 1 / 72.8;
    std::vector<HeldNote> out;
    int at = 0;
    for (const kit::SongNote& n : m.voices[0].notes) {
        const double from = at * m.ticks_per_sixteenth * tick, to = (at + n.length) * m.ticks_per_sixteenth * tick;
        if (n.note != kit::kRest && to - from >= least && to <= before) out.push_back({n.note, from, to});
        at += n.length;
    }
    return out;
}

// The party in the order of the roster: Hild strikes hard and sure and
// gets away from any foe, Vex strikes weakly and sure, Tor the torv never;
// Mira casts.
class FightSound : public SoundGame {
protected:
    // A fight shows pictures, whose fades on VGA would take the keys.
    FightSound() : SoundGame(VIDEO_EGA) {}
    void SetUp() override {
        SoundGame::SetUp();
        MEMBER hild = member(0, "Hild"), vex = member(0, "Vex"), tor = member(3, "Tor"), mira = member(1, "Mira");
        hild.hit_bonus = vex.hit_bonus = 100;
        tor.hit_bonus = -100;
        hild.attributes[ATTR_ST] = 100;  // 1d2 + 86: 87 or 88 points
        hild.attributes[ATTR_DX] = hild.attributes[ATTR_LK] = 200;
        vex.attributes[ATTR_ST] = 10;  // 1d2
        vex.hp = vex.max_hp = 100;     // two of Hild's blows
        tor.inventory[0] = SLOT_EQUIPPED | 4;  // the mandolin
        game_.characters({hild, vex, tor, mira});
        // Glow works; Fizz reaches no farther than the caster.
        const SPELL spells[] = {
            spell("Glow", "GLOW", EFFECT_LIGHT, TARGET_NONE, "A glow surrounds you."),
            spell("Fizz", "FIZZ", EFFECT_DAMAGE, TARGET_SINGLE, "Sparks fly at"),
            spell("Rise", "RISE", EFFECT_RESURRECT, TARGET_SINGLE, "Life returns to"),
            spell("Cure", "CURE", EFFECT_HEAL, TARGET_SINGLE, "White light envelops"),
        };
        Bytes file(std::size(spells) * SPELL_SIZE);
        for (size_t i = 0; i < std::size(spells); i++) encode_spell(&spells[i], file.data() + i * SPELL_SIZE);
        game_.put("default.spl", file);
        // Ogres of 3 to 6 hit points at 10 feet that do nothing.
        MONSTER ogre{};
        set_text_field(ogre.name, sizeof ogre.name, "Ogre");
        ogre.start_distance = 0x10;
        ogre.moves = 1;
        ogre.picture = 30;  // a picture the game folder has
        ogre.armor_class = 10;
        ogre.max_appearing = 1;
        ogre.hp_dice = make_dice(3, 2);
        for (int16_t& option : ogre.combat_options) option = COMBAT_NOTHING;
        Bytes monsters(MONSTER_SIZE);
        encode_monster(&ogre, monsters.data());
        game_.put("default.mon", monsters);
        for (const view_pictures::PackedFile& f : picture_files::animated_picture("treas")) game_.put(f.name, f.bytes);
        // Two wait on the square ahead of the guild's door.
        world_test::MapFixture m("wilds", MAP_CITY);
        m.program(5, 6, program({do_line(ACT_SET_ENCOUNTER_SIZE, "", 2, 0), do_line(ACT_BEGIN_COMBAT)}));
        game_.put("wilds.map", m.bytes());
        game_.start_outside("wilds", 5, 5, FACING_NORTH);
    }
};

// The keys of a round: Melee, then each member's option.
std::string melee(const std::vector<std::string>& options) {
    std::string keys = "wait 2s\nkey m\n";
    for (const std::string& o : options) keys += o;
    return keys;
}
const std::string kDefend = "key d\n", kAttack = "key a\n", kHildOnVex = "key p\nkey 2\n";
const std::string kNoMore = "key n\n";  // the question of the party's fight among themselves

std::string fight_script() {
    const std::string d = kDefend;
    return "wait 8s\n" + take_characters(4) +
           // Tor's song, for two seconds, up to the fight.
           "wait 2s\nkey t\nkey 3\nkey 1\nwait 2s\nkey Up\n" +
           melee({d, kAttack, d, d}) + melee({d, d, kAttack, d}) +
           melee({d, d, d, "key c\ntype glow\nkey Enter\n"}) +
           melee({d, d, d, "key c\ntype fizz\nkey Enter\nkey 1\n"}) +
           // The short song begins halfway into a second of the clock; keys
           // while it plays go unheard.
           "wait 500ms\n" + melee({d, d, "key t\nkey 1\n", d}) + "wait 6s\n" +
           melee({kHildOnVex, d, d, d}) + kNoMore + melee({kHildOnVex, d, d, d}) +
           // Vex is dead and chooses nothing.
           kNoMore + melee({kAttack, d, d}) + "wait 2s\n" + kNoMore + "key r\n" +
           // Mira and Vex are members 3 and 4 now.
           "wait 2s\nkey c\nkey 3\ntype rise\nkey Enter\nkey 4\n" +
           "wait 2s\nkey c\nkey 3\ntype cure\nkey Enter\nkey 4\nwait 2s\nend\n";
}

// The texts, each after the one before.
void expect_in_order(const std::string& shown, const std::vector<std::string>& texts) {
    size_t at = 0;
    for (const std::string& t : texts) {
        const size_t found = shown.find(t, at);
        ASSERT_NE(found, std::string::npos) << "no \"" << t << "\" after " << at << " in\n" << shown;
        at = found + t.size();
    }
}

// The short song's melody on the tone outputs: its notes at the pitch of
// the note tables. The XT beep sounds one voice at a time, the voices taking
// turns, so there a note is heard in short bursts.
void expect_melody(const std::vector<double>& x, double start, int16_t output) {
    const auto notes = held_melody_notes(kSong, 0.6, short_song_seconds[kSong] - 1);
    ASSERT_GE(notes.size(), 2u);
    for (const HeldNote& n : notes) {
        const double want = table_pitch(n.note, output);
        const auto part = spectrum::slice(x, kRate, start + n.from + 0.15, start + n.to - 0.1);
        const double heard = output == OUTPUT_TANDY ? spectrum::peak_frequency(part, kRate, want * 0.98, want * 1.02)
                                                    : spectrum::burst_frequency(part, kRate, want * 0.9, want * 1.1);
        EXPECT_NEAR(spectrum::cents(heard, want), 0, 3) << "note " << n.note << " on output " << output;
    }
}

TEST_P(FightSound, EveryMomentSoundsInTurnAndTheSongGoesOn) {
    const int16_t output = output_of(GetParam());
    const std::string on = " on output " + std::to_string(output);
    const HeadlessRun run = run_game(fight_script());
    ASSERT_EQ(run.status, 3) << run.err;
    const std::string shown = without_guild(run.transcript);
    EXPECT_EQ(count(shown, "[disk]"), 0) << shown;
    std::vector<std::string> texts = kBefore.shown;
    for (const auto* moments : {&kFight, &kAfter})
        for (const Moment& m : *moments) texts.insert(texts.end(), m.shown.begin(), m.shown.end());
    expect_in_order(shown, texts);
    // Nothing else sounds: no other blow, no other spell, no other song.
    EXPECT_EQ(count(shown, " punches at "), 5) << shown;
    EXPECT_EQ(count(shown, " casts "), 4) << shown;
    EXPECT_EQ(count(shown, " begins to play "), 2) << shown;

    const auto x = played();
    // Down to the soft ends of the effects on the Sound Source, the softest
    // output; the silences are silent.
    const auto g = wav_analysis::sounding(x, 15);
    // The song up to the fight, a sound for each moment of the fight, the
    // song after it; nothing during the title and in the guild.
    ASSERT_EQ(g.size(), 1 + kFight.size() + 1) << describe(g);
    EXPECT_NEAR(g[0].length(), 2, 0.1) << describe(g);
    for (size_t i = 0; i < kFight.size(); i++) {
        const Moment& m = kFight[i];
        const Segment& heard = g[1 + i];
        // Silence before each: the script's pauses.
        EXPECT_GT(heard.from - g[i].to, 1.0) << m.shown[0] << describe(g);
        if (m.short_song) {
            // wait_seconds counts whole seconds of the clock, which are
            // whole seconds of the run (it starts at 9:00:00): the song
            // stops at the n-th whole second after it began.
            const double n = short_song_seconds[kSong];
            EXPECT_NEAR(heard.length(), n - (heard.from - std::floor(heard.from)), 0.1) << describe(g);
            if (plays_direct(output)) expect_melody(x, heard.from, output);
            continue;
        }
        EXPECT_NEAR(heard.length(), moment_seconds(m.effects, output), 0.1) << m.shown[0] << on << describe(g);
        // The last of its effects is heard (on the mixing outputs it has
        // taken over from the first).
        expect_effect(x, heard.from + last_starts(m.effects, output), m.effects.back(), output,
                      " at " + m.shown[0] + on);
    }

    // The party runs two seconds after the last blow, and the song plays
    // again at once, to the end: it goes on under the raising and the
    // healing.
    const Segment& last = g[kFight.size()];
    double at = last.from + held_seconds(kFight.back().effects, output) + 2;
    const Segment& song = g.back();
    EXPECT_NEAR(song.from, at, 0.1) << describe(g);
    EXPECT_NEAR(double(x.size()) / kRate, song.to, 0.1) << describe(g);
    // Each moment's last effect sounds over the song (the Tandy chip's
    // notes hold on, loud, under the direct path), its notes louder than the
    // song alone makes them just before.
    for (size_t i = 1; i < kAfter.size(); i++) {
        const Moment& m = kAfter[i];
        at += 2;
        const double start = at + last_starts(m.effects, output);
        const Mark& mark = mark_of(m.effects.back());
        const std::string where = " at " + m.shown[0] + on;
        EXPECT_GT(mark_share(x, start, mark), 0.01) << where;
        expect_recorded_pitch(x, start, mark, output, where);
        const auto part = marked_part(x, start, mark);
        const auto before = spectrum::slice(x, kRate, at - 0.05 - (mark.to - mark.from), at - 0.05);
        for (double f : mark.notes)
            EXPECT_GT(spectrum::amplitude(part, kRate, f), 4 * spectrum::amplitude(before, kRate, f)) << f << where;
        at += held_seconds(m.effects, output);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCode, FightSound, ::testing::Range(kFirstCode, int16_t(kLastCode + 1)));

// The same fight with music on a card (effects on the speaker's timed
// output): the song stops when the fight suspends it, the torv's short
// song plays on the card at its pitch for its seconds and leaves nothing
// sounding, and the song plays again once the party has run. Sound off and
// on in the fight does not wake the suspended song.
class CardFight : public FightSound {
protected:
    void SetUp() override {
        FightSound::SetUp();
        game_.settings(game_test::Bytes{video_, 0, uint8_t(GetParam()), 0, 7, 0});
    }
};

TEST_P(CardFight, TheShortSongPlaysOnTheCardBetweenTheSongsHalves) {
    const int16_t code = GetParam();
    const HeadlessRun run = run_game("wait 8s\n" + take_characters(4) + "wait 2s\nkey t\nkey 3\nkey 1\nwait 2s\nkey Up\n" +
                                     "wait 1s\nkey v\nkey v\nwait 500ms\n" + melee({kDefend, kDefend, "key t\nkey 1\n", kDefend}) +
                                     "wait 8s\nkey r\nwait 4s\nend\n");
    ASSERT_EQ(run.status, 3) << run.err;
    const std::string shown = without_guild(run.transcript);
    EXPECT_EQ(count(shown, "[disk]"), 0) << shown;
    EXPECT_EQ(count(shown, "[message]"), 0) << shown;
    expect_in_order(shown, {"Tor begins to play Safety Song.\n", "Tor finishes playing Safety Song.\nYou are facing",
                            "Sound off.\n", "Sound on.\n", "Tor begins to play Safety Song.\n", "You manage to get away!\nCombat ended.\n"});
    const auto x = played();
    const auto g = wav_analysis::sounding(x);
    // The song, the short song, the song again to the end of the run; a
    // stop lets the notes die away as the instruments do, within a second.
    ASSERT_EQ(g.size(), 3u) << describe(g);
    const auto expect_length = [&](const Segment& s, double played) {
        EXPECT_GT(s.length(), played - 0.1) << describe(g);
        EXPECT_LT(s.length(), played + 1.0) << describe(g);
    };
    expect_length(g[0], 2);
    const double n = short_song_seconds[kSong];
    expect_length(g[1], n - (g[1].from - std::floor(g[1].from)));
    EXPECT_GT(g[2].from - g[1].to, 1.0) << "nothing hangs after the short song " << describe(g);
    EXPECT_NEAR(double(x.size()) / kRate, g[2].to, 0.1) << describe(g);
    const auto notes = held_melody_notes(kSong, 0.6, n - 1);
    ASSERT_GE(notes.size(), 2u);
    for (const HeldNote& h : notes) {
        const double want = 440 * std::pow(2.0, (h.note - 57) / 12.0);
        const auto part = spectrum::slice(x, kRate, g[1].from + h.from + 0.15, g[1].from + h.to - 0.1);
        const double heard = spectrum::peak_frequency(part, kRate, want * 0.96, want * 1.04);
        EXPECT_NEAR(spectrum::cents(heard, want), 0, code == 3 ? 15 : 5) << "note " << h.note;
        EXPECT_GT(spectrum::amplitude(part, kRate, heard), 150) << "note " << h.note;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCard, CardFight, ::testing::Range(int16_t(0), int16_t(5)));

// The beeper's voices in turns of one tick each, a voice taking up again
// in a phase of its own: over the whole stretch the strongest frequency
// misses the note, in its bursts it is the note.
TEST(BurstFrequency, FindsATurnTakingToneWhereItSoundsAlone) {
    const double tick = 16384 / 1193182.0, a = 440.13, c = 523.25;
    std::vector<double> x;
    double phase = 0;
    bool was_a = false;
    for (int t = 0; t < 60; t++) {
        // Voice 0 on ticks 0 and 3 of every four, voice 1 on the others.
        const bool is_a = t % 4 == 0 || t % 4 == 3;
        if (is_a != was_a) phase += 1.7;
        was_a = is_a;
        for (int i = 0; i < int(tick * kRate); i++) {
            phase += 2 * M_PI * (is_a ? a : c) / kRate;
            x.push_back(8000 * (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5));
        }
    }
    EXPECT_GT(std::fabs(spectrum::cents(spectrum::peak_frequency(x, kRate, a * 0.98, a * 1.02), a)), 5);
    EXPECT_NEAR(spectrum::cents(spectrum::burst_frequency(x, kRate, a * 0.9, a * 1.1), a), 0, 1);
}

}  // namespace
