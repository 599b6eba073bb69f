// The sound effects of a fight and where they fall among its messages. The
// sound folder holds no effect, so that every effect asks for its file in a
// disk-error box, which the transcript records in its place; each box is
// answered with "(ignore)".
#include <regex>
#include <string>

#include "engine/combat.h"
#include "engine/combat_actions.h"
#include "engine/songs.h"
#include "engine/specials.h"
#include "engine/machine_fixture.h"
#include "engine/members.h"
#include "engine/sound.h"
#include "sound/driver.h"
#include "sound/front_end.h"
#include "sound/work.h"

namespace {

// Builds a fight of one member against one orc, runs single combat actions on it and compares the
// transcript with the expected words and effect marks. SetUp puts the shared party, monster, group
// and sound state into a known condition, and each case then changes only what it needs before
// calling the combat code. The keys that answer the disk-error boxes are queued before the action,
// so a case has to state how many boxes it will open. The test calls TearDown and SetUp itself
// between cases, because all of them run inside one test body and would otherwise inherit each
// other's changes.
class FightEffects : public engine_test::Machine {
protected:
    void SetUp() override {
        Machine::SetUp();
        // The work record is cleared and the speed measurement filled in before init_sound, so
        // that the driver finds a result already there.
        std::memset(&sound_work, 0, sizeof sound_work);
        sound_work.measured = 1;
        sound_work.measured_device = OUTPUT_SPEAKER_HIFI;
        sound_work.measured_voices = 4;
        sound_on = 1;
        song_type = -1;
        music_device = 6;
        effect_device = 5;
        init_sound();
        spell_shield = 0;
        song_extra_attack = 0;
        party_size = 0;
        group_count = 0;
        party[0] = builtin_party[0];
        set_text_field(party[0].name, sizeof party[0].name, "Ada");
        // Far more than the orc's 1d2 damage can use up, so the member outlives any blow.
        party[0].hp = 30000;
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
        orc.ranged_range = 9;
        orc.ranged_dice = make_dice(1, 2);
        GROUP& g = groups[0];
        g = GROUP{};
        g.distance = 1;
        g.count = 1;
        g.monster = 0;
        // The damage cases depend on these 5 points: 1 leaves the orc hurt with 4, while 9 kills
        // it.
        g.hp[0] = 5;
        g.level[0] = 1;
        g.armor_class[0] = 10;
        group_count = 1;
        // The array belongs to the fixture object, which outlives the repeated SetUp calls, so old
        // choices must be wiped here.
        for (BATTLE_CHOICE& c : choices) c = BATTLE_CHOICE{};
    }
    void TearDown() override {
        sound_driver(SOUND_STOP);
        group_count = 0;
        party_size = 0;
        Machine::TearDown();
    }
    // The transcript with each effect's disk-error box as <file>.
    std::string shown() const {
        // The pattern takes the rest of the line and its newline too, so a box for miss.pcs
        // becomes <miss> directly against the text that follows.
        static const std::regex box("\\[disk\\] sound\\\\([a-z0-9]+)\\.pcs[^\n]*\n");
        return std::regex_replace(transcript(), box, "<$1>");
    }
    BATTLE_CHOICE choices[MAX_PARTY];
};

TEST_F(FightEffects, EachEffectInItsPlace) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing: they work on the globals and
        // get the fixture's choices as an argument.
        void (*act)(BATTLE_CHOICE*);
        // Equals the number of <...> marks in the expected text, since each box uses up one key.
        int boxes;
        const char* text;
    } cases[] = {
        {"a member's miss: the sound before the words",
         [](BATTLE_CHOICE*) {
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
             // This fixture's SetUp does not itself clear the zone, so the case puts it back.
             antimagic_zone = 0;
         },
         2, "Orc gestures\n<sucess1>Orc's spell fizzles out!\n<failure>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first pass undoes the SetUp that the framework has already run, and the last SetUp
        // is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        for (int i = 0; i < c.boxes; i++) press({"i"});
        c.act(choices);
        // A leftover key means that fewer boxes opened than the case states.
        EXPECT_FALSE(keys_left());
        EXPECT_EQ(shown(), c.text);
    }
}

}  // namespace
