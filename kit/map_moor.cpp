// Greywold Moor, the wilderness between Eastmere and the Hollow Keep: a
// hound that asks to join, a singing stone, a campfire with a night ambush,
// a howling stone, a hushed hollow, poachers, a rope bridge with its troll,
// a bog that slides, a weeping phantom at night, a griffin and the Marsh
// Drake's hoard behind a hidden path.
#include <stdexcept>
#include <string>

#include "kit/adventure_maps.h"
#include "kit/adventure_tables.h"

namespace kit {

namespace {

constexpr int16_t kGatePicture = 38, kBridgePicture = 51, kCastlePicture = 54, kArchPicture = 56,
                  kCampfirePicture = 58, kClearingPicture = 60, kSwampPicture = 61, kSkullsPicture = 71,
                  kRunestonePicture = 72, kTemplePicture = 41,
                  kCavePicture = 52;

// Local flags.
enum : int16_t { kLookingWest = 0, kStoneByDay = 3 };

// The question guards the whole departure: a no stops before any companion is lost. The line about
// Ash must come before ACT_MONSTERS_LEAVE, since it tests whether the hound is still in the party.
Program town_gate() {
    return Program("eastmere gate",
                   "Back to the town; the party's monster members stay outside (monsters leave).")
        .then(action(ACT_PICTURE, kGatePicture))
        .then(action(ACT_CAPTION, "Eastmere"))
        .when(says_yes("Go into Eastmere?"), nothing(), stop())
        .say_when(monster_in_party(kAshName), "Ash stays on the moor.")
        .then(action(ACT_MONSTERS_LEAVE))
        .then(teleport("town", place_of(town_rows(), '2', FACING_EAST)));
}

// Here only the named hound is sent away, unlike at the town gate, so another monster member may
// go in. His line again comes before he leaves. The party lands on the keep's '1', just inside the
// door and facing north, away from it.
Program keep_gate() {
    return Program("keep gate",
                   "Monster in party by name: the hound will not enter and leaves; then a teleport into "
                   "the keep.")
        .then(action(ACT_PICTURE, kCastlePicture))
        .then(action(ACT_CAPTION, "Hollow Keep"))
        .when(says_yes("Enter the keep?"), nothing(), stop())
        .say_when(monster_in_party(kAshName), "Ash growls at the gate and runs off.")
        .then(action(ACT_MONSTER_LEAVES, kAshName))
        .then(teleport("keep", place_of(keep_rows(), '1', FACING_NORTH)));
}

// The three steps about the wraps share one test, and giving them must come last: once they are
// carried the test turns, and the two lines of text would be skipped. They stand before the
// hound's flag is read, so a party that lost the wraps can fetch them again long after the hound
// has asked.
Program hermits_hut() {
    return Program("hermit's hut",
                   "A monster asks to join, once: a global flag remembers that it asked. The hermit's "
                   "wraps are given while nobody carries them.")
        .then(action(ACT_PICTURE, kClearingPicture))
        .then(action(ACT_CAPTION, "Hermit's Hut"))
        .when(carries(kMonksWraps), nothing(), print("His old wraps"))
        .when(carries(kMonksWraps), nothing(), print("hang by the door."))
        .when(carries(kMonksWraps), nothing(), action(ACT_GIVE_ITEM, kMonksWraps))
        .when(global_set(flag::AshAsked), print("The hut is empty."))
        .when(global_set(flag::AshAsked), stop())
        .say("The hermit is gone. His grey hound waits by the cold hearth.")
        .then(action(ACT_SET_GLOBAL, flag::AshAsked))
        .then(action(ACT_MONSTER_JOINS, kAsh));
}

Program singing_stone() {
    return Program("singing stone", "Give torv songs and spell points on the road to the keep.")
        .then(action(ACT_PICTURE, kRunestonePicture))
        .then(action(ACT_CAPTION, "Singing Stone"))
        .say("The stone hums a deep note. Voices and minds grow strong.")
        .then(action(ACT_GIVE_SONGS, 3))
        .then(action(ACT_GIVE_SPELL_POINTS, 5));
}

// The local flag is written on each visit, set or cleared, before either text reads it, so nothing
// is left over from an earlier look. Exactly one of the two texts is shown.
Program ruined_arch() {
    return Program("ruined arch", "Facing: the arch shows something only to a party facing west.")
        .then(action(ACT_PICTURE, kArchPicture))
        .when(facing(FACING_WEST), action(ACT_SET_LOCAL, kLookingWest), action(ACT_CLEAR_LOCAL, kLookingWest))
        .say_when(local_set(kLookingWest), "Through the arch the Hollow Keep looms in the west.")
        .say_when(local_clear(kLookingWest), "A ruined arch spans the track.");
}

// The healing comes before the tests, so it is given by day and by night, and a party that is
// ambushed fights already rested. By day the program stops there; at night chance(40) must also
// succeed for the wolves to come.
Program campfire() {
    return Program("campfire",
                   "Rest heals and gives spell points; at night a chance of an ambush of random size.")
        .then(action(ACT_PICTURE, kCampfirePicture))
        .then(action(ACT_CAPTION, "Campfire"))
        .say("You rest by the warm embers.")
        .then(action(ACT_HEAL, 15))
        .then(action(ACT_GIVE_SPELL_POINTS, 2))
        .when(daytime(), stop())
        .when(chance(40), nothing(), stop())
        .say("Eyes gleam in the dark: wolves!")
        .then(action(ACT_SET_ENCOUNTER, kMoorWolf))
        .then(action(ACT_BEGIN_COMBAT));
}

// The hour is read once into a local flag, which then decides both the daytime text and the stop,
// so the two cannot disagree. Each visit writes the flag afresh. Only the night path reaches the
// hound.
Program howling_stone() {
    return Program("howling stone", "At night the named monster member turns hostile: the fight starts at once.")
        .then(action(ACT_PICTURE, kSkullsPicture))
        .then(action(ACT_CAPTION, "Howling Stone"))
        .when(daytime(), action(ACT_SET_LOCAL, kStoneByDay), action(ACT_CLEAR_LOCAL, kStoneByDay))
        .say_when(local_set(kStoneByDay), "A grey stone. The wind moans in it.")
        .when(local_set(kStoneByDay), stop())
        .say("The stone howls at the moon!")
        .say_when(monster_in_party(kAshName), "Ash's eyes burn red!")
        .then(action(ACT_MONSTER_HOSTILE, kAshName));
}

// The special is removed only after a win, so a party that fled or lost meets the poachers here
// again.
Program poacher_camp() {
    return Program("poacher camp", "A random-sized group, then clear this special once they are beaten.")
        .then(action(ACT_PICTURE, kCampfirePicture))
        .then(action(ACT_CAPTION, "Poachers"))
        .say("Poachers leap up from their fire!")
        .then(action(ACT_SET_ENCOUNTER, kPoacher))
        .then(action(ACT_BEGIN_COMBAT))
        .when(won_last_fight(), action(ACT_CLEAR_THIS_SPECIAL));
}

// This square lies on the way to the mute shrine, a dead end to the south, so a walk there and
// back crosses it twice and takes a song each time.
Program hushed_hollow() {
    return Program("hushed hollow", "A silence zone: songs stop and cannot start; take torv songs too.")
        .then(action(ACT_PICTURE, kSwampPicture))
        .then(action(ACT_SILENCE_ZONE))
        .say("Mist swallows every sound. Your throats tighten.")
        .then(action(ACT_TAKE_SONGS, 1));
}

Program mute_shrine() {
    return Program("mute shrine", "Give item, while nobody carries it yet.")
        .then(action(ACT_PICTURE, kTemplePicture))
        .when(carries(kFeatherToken), print("A bare shrine."))
        .when(carries(kFeatherToken), stop())
        .say("On a mossy shrine lies a feather of bright silver.")
        .then(action(ACT_GIVE_ITEM, kFeatherToken));
}

// Whether the idol is carried is tested before the chest is opened, so taking it does not cut the
// party off from the spring in the same visit. On later visits with the idol in hand the program
// stops first, and the spring does not run.
Program cairn() {
    return Program("cairn", "A chest whose trap poisons, and a spring that casts a cure for nothing.")
        .when(carries(kMistIdol), print("Only stones."))
        .when(carries(kMistIdol), stop())
        .then(action(ACT_CHEST, "Grave dust chokes you!", kMistIdol, DAMAGE_POISON, 5))
        .say("A spring beside the cairn washes the dust away.")
        .then(action(ACT_CAST_FOR_GOLD, kCureVenom, 0));
}

// The win is tested twice because each branch holds one action: the first step sets the flag or
// moves the party back, the second gives the bow. The second test also keeps the bow from a party
// that lost.
Program griffin_nest() {
    return Program("griffin nest", "A guardian fought once: a global flag, then the reward.")
        .when(global_set(flag::GriffinSlain), print("An empty nest."))
        .when(global_set(flag::GriffinSlain), stop())
        .say("A griffin screams from its nest!")
        .then(action(ACT_SET_ENCOUNTER_SIZE, 1, kGriffin))
        .then(action(ACT_BEGIN_COMBAT))
        .when(won_last_fight(), action(ACT_SET_GLOBAL, flag::GriffinSlain), action(ACT_MOVE_BACK))
        .when(won_last_fight(), action(ACT_GIVE_ITEM, kYewLongbow));
}

// No flag records this fight and no step tests its result, so the figures are met again each time
// the party comes here at night. By day the program stops before it shows any text.
Program weeping_maid() {
    return Program("weeping maid", "At night: illusions that a Dispel Illusion spell would show for what they are.")
        .when(daytime(), stop())
        .say("A girl weeps in the mist... her face is wrong!")
        .then(action(ACT_SET_ENCOUNTER_SIZE, 1, kWeepingMaid))
        .then(action(ACT_SET_ENCOUNTER_SIZE, 2, kMistKnight))
        .then(action(ACT_SET_ENCOUNTER_SIZE, 1, kPhantomSage))
        .then(action(ACT_BEGIN_COMBAT));
}

// The slide follows the way the party faces. Two bog squares lie side by side, in columns 9 and 10
// of row 18: a party that steps on 9 going east is carried to 10, then to 11, which is plain
// ground. Going west it slides from 10 through 9 to 8.
Program bog() {
    return Program("bog", "Move forward: wet stones slide the party on, square after square.")
        .say("You slip on wet stones!")
        .then(action(ACT_MOVE_FORWARD));
}

// Forward and back are taken from the way the party faces, so one program serves both ends of the
// bridge without a facing test.
Program rope_bridge() {
    return Program("rope bridge", "A question chooses between moving forward and moving back.")
        .then(action(ACT_PICTURE, kBridgePicture))
        .then(action(ACT_CAPTION, "Rope Bridge"))
        .when(says_yes("Cross the bridge?"), action(ACT_MOVE_FORWARD), action(ACT_MOVE_BACK));
}

Program troll_den() {
    return Program("troll den", "A guardian fought once, with an item for the winners.")
        .when(global_set(flag::TrollSlain), print("The troll's den."))
        .when(global_set(flag::TrollSlain), stop())
        .say("A bog troll heaves out of the water!")
        .then(action(ACT_SET_ENCOUNTER_SIZE, 1, kBogTroll))
        .then(action(ACT_BEGIN_COMBAT))
        .when(won_last_fight(), action(ACT_SET_GLOBAL, flag::TrollSlain), action(ACT_MOVE_BACK))
        .when(won_last_fight(), action(ACT_GIVE_ITEM, kWardensMaul));
}

// There is no reward here because the hoard lies two squares further north, with no other way in.
// Moving a beaten party back is what keeps it from the chest; after a win the global flag leaves
// the way open.
Program drake_lair() {
    return Program("drake lair", "The moor's hardest fight; losing or fleeing moves the party back.")
        .when(global_set(flag::DrakeSlain), print("An empty lair."))
        .when(global_set(flag::DrakeSlain), stop())
        .say("The Marsh Drake uncoils from the reeds!")
        .then(action(ACT_SET_ENCOUNTER_SIZE, 1, kMarshDrake))
        .then(action(ACT_BEGIN_COMBAT))
        .when(won_last_fight(), action(ACT_SET_GLOBAL, flag::DrakeSlain), action(ACT_MOVE_BACK));
}

// The refusal has no stop after it, and the lines that wake the giant have no test, so they rely
// on ACT_MOVE_BACK ending the program. The flag is read first, so an empty cave asks no question.
Program giants_cave() {
    return Program("giant's cave",
                   "A guardian that throws rocks from afar, fought once (a global flag); a question lets "
                   "the party leave it asleep.")
        .then(action(ACT_PICTURE, kCavePicture))
        .then(action(ACT_CAPTION, "Giant's Cave"))
        .when(global_set(flag::GiantSlain), print("An empty cave."))
        .when(global_set(flag::GiantSlain), stop())
        .say("Bones crunch underfoot. Something huge snores.")
        .when(says_yes("Wake it?"), nothing(), action(ACT_MOVE_BACK))
        .say("A hill giant rears up!")
        .then(action(ACT_SET_ENCOUNTER_SIZE, 1, kHillGiant))
        .then(action(ACT_BEGIN_COMBAT))
        .when(won_last_fight(), action(ACT_SET_GLOBAL, flag::GiantSlain), action(ACT_MOVE_BACK))
        .when(won_last_fight(), action(ACT_GIVE_ITEM, kGauntletsOfMight));
}

// No flag marks the chest as opened. The blade in the party's hands is the test, so a party that
// no longer carries it finds the chest full again.
Program drake_hoard() {
    return Program("drake hoard", "An untrapped chest, full while nobody carries its item.")
        .when(carries(kDrakefang), print("Bones and mud."))
        .when(carries(kDrakefang), stop())
        .then(action(ACT_CHEST, "", kDrakefang, DAMAGE_NOTHING, 0));
}

}  // namespace

// Other maps find their landing squares here by mark: the keep's door and this map's gate to the
// keep both depend on '2' staying next to 'K'. The digits have no entry in the specials, so
// nothing happens to a party set down on them. The rows are built on the first call and then
// shared by reference.
const MapRows& moor_rows() {
    static const MapRows rows = {
        "######################",  //  0
        "##k########p##########",  //  1
        "##.########.##########",  //  2
        "##.....c...w.......###",  //  3
        "####.#############.###",  //  4
        "####.#########f....###",  //  5
        "####....z#########.###",  //  6
        "####.###.#########.###",  //  7
        "####.###y#########.###",  //  8
        "####.###########h#.###",  //  9
        "####.###########.#.###",  // 10
        "#K2......s...a.....1E#",  // 11
        "######.#########G#####",  // 12
        "###D##.##########..t##",  // 13
        "###.##.##########.####",  // 14
        "###d##g##########.####",  // 15
        "###.##.##########.####",  // 16
        "###....##########.####",  // 17
        "######...mm...r...####",  // 18
        "######################",  // 19
        "######################",  // 20
        "######################",  // 21
    };
    return rows;
}

MapPlan moor_plan() {
    MapPlan p;
    p.file_name = "moor";
    p.title = "Greywold Moor";
    p.map_type = MAP_WILDERNESS;
    p.level = 2;
    p.difficulty = 2;
    p.encounter_chance = 5;
    p.about = "The wilderness west of the town: outdoors, so daylight lights it. The track runs from "
              "Eastmere's gate to the Hollow Keep.";
    p.rows = moor_rows();
    // The secret door is in the west side of column 6, row 17, below the weeping maid's square;
    // beyond it the path turns north to the drake and its hoard. The bridge square needs a door on
    // both sides, as it is crossed in both directions.
    p.doors = {
        {6, 17, FACING_WEST, WALL_SECRET_DOOR},  // the hidden path to the drake's lair
        {14, 18, FACING_WEST, WALL_DOOR},        // the rope bridge's ends, shown as ruins
        {14, 18, FACING_EAST, WALL_DOOR},
    };
    // No program of this map names a special by its number, so unlike in the keep the order of
    // these entries is free. What must match is the mark: each letter here has to appear in the
    // rows.
    p.specials = {
        {'E', town_gate()},    {'K', keep_gate()},     {'h', hermits_hut()},  {'s', singing_stone()},
        {'a', ruined_arch()},  {'c', campfire()},      {'w', howling_stone()}, {'p', poacher_camp()},
        {'z', hushed_hollow()}, {'y', mute_shrine()},  {'k', cairn()},        {'f', griffin_nest()},
        {'g', weeping_maid()}, {'m', bog()},           {'r', rope_bridge()},  {'t', troll_den()},
        {'d', drake_lair()},   {'D', drake_hoard()},    {'G', giants_cave()},
    };
    return p;
}

}  // namespace kit
