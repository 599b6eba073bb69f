// The Old Cistern under Eastmere, the party's first dungeon: a riddle that
// lifts iron bars, a pit, a trapped chest, the Rat Mother's nest, a crypt
// behind a secret door, three valves that drain a sluice, a current that
// carries the party along and a grate that opens from one side only.
#include <stdexcept>
#include <string>

#include "engine/members.h"
#include "kit/adventure_maps.h"
#include "kit/adventure_tables.h"

namespace kit {

namespace {

constexpr int16_t kStairsPicture = 43, kCryptPicture = 48;

// Specials that other specials name.
constexpr int16_t kEmptyNestSpecial = 8;

// Local flags.
enum : int16_t { kRiddleSolved = 0, kCryptFought = 2, kDwarfReads = 3, kDenEmptied = 8, kPitKnown = 9 };
// The valves each keep a flag of their own.
constexpr int16_t kValveFlags[3] = {4, 5, 6};

// The landing square is looked up in the town's rows, so it follows the digit 1 if the town is
// redrawn. Any answer but yes leaves the party where it stands.
Program stairs_up() {
    return Program("stairs up", "Stairs back to the town: a question, then a teleport.")
        .then(action(ACT_PICTURE, kStairsPicture))
        .then(action(ACT_CAPTION, "Stairs Up"))
        .when(says_yes("Climb up to the town?"), teleport("town", place_of(town_rows(), '1', FACING_NORTH)));
}

Program inscription() {
    return Program("inscription", "Print: a hint for the riddle ahead.")
        .say("Cut in the stone: 'The Stonehand clan made this cistern. Ask the bronze face the way.'");
}

// The flag carries the answer from one line to the next: "water" sets it, anything else prints the
// sigh. The line after tests the flag again, so a wrong answer stops there and a right one goes on
// to clear the bars. On later steps in the same visit the first two lines end the program.
Program bronze_face() {
    // Found by letter in the same rows that the plan uses, so the face and the bars cannot drift
    // apart when the map is redrawn.
    const Place bars = place_of(cistern_rows(), 'b');
    return Program("bronze face",
                   "A riddle: get input, compare the answer, and on the right one set a local flag and "
                   "clear the special of the bars beside it.")
        .say_when(local_set(kRiddleSolved), "The bronze face sleeps.")
        .when(local_set(kRiddleSolved), stop())
        .say("A bronze face speaks: 'I sleep beneath your streets and run in every cup. Name me!'")
        .then(action(ACT_GET_INPUT))
        .when(input_is("water"), action(ACT_SET_LOCAL, kRiddleSolved), print("'No,' it sighs."))
        .when(local_set(kRiddleSolved), print("The bars rise!"), stop())
        .then(action(ACT_CLEAR_SPECIAL_AT, bars.x, bars.y));
}

// Needs no flag of its own: once the face has cleared this square's special, the program no longer
// runs.
Program bars() {
    return Program("iron bars", "A locked way: move back, until the riddle's answer clears this special.")
        .say("Rusted iron bars block the way.")
        .then(action(ACT_MOVE_BACK));
}

// The flag is set before the trap line because a disarmed trap skips what follows it; set later,
// it would be missed by a party that found the pit in time. The 3 points of damage come last,
// after the fall is told.
Program pit() {
    return Program("pit",
                   "A trap: a member may find and disarm it by his trap skill; else the lines after it run. "
                   "Once fallen into, the party knows to step round it (a local flag).")
        .when(local_set(kPitKnown), print("You skirt a pit."))
        .when(local_set(kPitKnown), stop())
        .then(action(ACT_SET_LOCAL, kPitKnown))
        .then(action(ACT_TRAP))
        .say("The floor gives way! You tumble into a pit.")
        .then(action(ACT_DAMAGE, 3, DAMAGE_NOTHING));
}

// What the party carries decides, not a flag: a party that no longer has the item finds the chest
// filled again.
Program blade_chest() {
    return Program("blade chest",
                   "A chest with a trap that does plain damage; it stays empty while anyone carries its item.")
        .when(carries(kJadeHound), print("An empty chest."))
        .when(carries(kJadeHound), stop())
        .then(action(ACT_CHEST, "A blade springs out!", kJadeHound, DAMAGE_NOTHING, 4));
}

// Stands one square west of the nest and reads the global flag that the nest sets, so the warning
// fits later visits too.
Program rat_stench() {
    return Program("rat stench", "Print: a warning before the fight, and another text once it is won.")
        .when(global_set(flag::RatMotherSlain), print("The stench fades."))
        .when(global_set(flag::RatMotherSlain), stop())
        .say("A stench of rats. Something big squeals ahead.");
}

// The outcome is tested twice because a line holds one action for each result. The first test sets
// the flag or prints the flight, the second stops a party that did not win, so the last two lines
// run after a victory alone. The global flag is still needed beside the changed special: when the
// map is loaded again this program is back, and the flag keeps the Rat Mother dead.
Program rat_nest() {
    return Program("rat nest",
                   "A set fight: groups of an exact size, begin combat, then 'won last combat' sets a "
                   "global flag and the special changes to an empty nest.")
        .say_when(global_set(flag::RatMotherSlain), "Bones and rags.")
        .when(global_set(flag::RatMotherSlain), stop())
        .say("The Rat Mother rises from her rags, a giant rat at her side!")
        .then(action(ACT_SET_ENCOUNTER_SIZE, 1, kRatMother))
        .then(action(ACT_SET_ENCOUNTER_SIZE, 1, kGiantRat))
        .then(action(ACT_BEGIN_COMBAT))
        .when(won_last_fight(), action(ACT_SET_GLOBAL, flag::RatMotherSlain), print("You flee!"))
        .when(won_last_fight(), nothing(), stop())
        .say("The Rat Mother is dead. The Reeve will want to know.")
        .then(action(ACT_CHANGE_THIS_SPECIAL, kEmptyNestSpecial));
}

// Stands on no square of its own; the nest switches to it by its number, 8.
Program empty_nest() {
    return Program("empty nest", "What the nest becomes after the fight, until the map is loaded again.")
        .say("Only bones and rags remain.");
}

// The flag is set on a win only, so a party that flees meets the bones again. Being local, it
// lasts for one visit.
Program crypt_bones() {
    return Program("crypt bones", "A fight of random size, once per visit to the map (a local flag).")
        .when(local_set(kCryptFought), stop())
        .say("Bones stir in the niches and rise!")
        .then(action(ACT_SET_ENCOUNTER, kSkeleton))
        .then(action(ACT_BEGIN_COMBAT))
        .when(won_last_fight(), action(ACT_SET_LOCAL, kCryptFought));
}

// Like the blade chest, it counts as empty while someone carries the wand; the difference is the
// poison damage.
Program crypt_coffer() {
    return Program("crypt coffer", "A chest with a poison trap behind the secret door.")
        .when(carries(kWandOfSparks), print("An empty coffer."))
        .when(carries(kWandOfSparks), stop())
        .then(action(ACT_CHEST, "Poison needles!", kWandOfSparks, DAMAGE_POISON, 4));
}

// There is no condition or flag, so the cure and the 5 points of healing come each time the square
// is entered.
Program clean_spring() {
    return Program("clean spring",
                   "Cast for no gold: the spell goes off at once, here a cure of poison for the whole party.")
        .say("Clean water drips from the rock. You drink.")
        .then(action(ACT_CAST_FOR_GOLD, kCureVenom, 0))
        .then(action(ACT_HEAL, 5));
}

// kDwarfReads is worked out afresh on each visit to the square, set or cleared, so it cannot stay
// set after the dwarf has left. The texts come before the stop and can be read again; the 600
// experience comes after it and is given once, guarded by the global flag.
Program dwarf_tomb() {
    return Program("dwarf tomb",
                   "Race in party: only a dwarf reads the runes, and the party learns from them once (a "
                   "global flag).")
        .then(action(ACT_PICTURE, kCryptPicture))
        .then(action(ACT_CAPTION, "Stonehand Tomb"))
        .when(race_in_party(RACE_DWARF), action(ACT_SET_LOCAL, kDwarfReads), action(ACT_CLEAR_LOCAL, kDwarfReads))
        .say_when(local_set(kDwarfReads), "Your dwarf reads: 'Turn the three wheels and the flood will drain.'")
        .say_when(local_clear(kDwarfReads), "Dwarf runes you cannot read.")
        .when(global_set(flag::RunesRead), stop())
        .when(local_set(kDwarfReads), action(ACT_GIVE_EXPERIENCE, 600))
        .when(local_set(kDwarfReads), action(ACT_SET_GLOBAL, flag::RunesRead));
}

// The letter stands on four squares, and each rolls its own 30 in 100 chance; otherwise the rats
// are only heard.
Program warren() {
    return Program("rat warren", "Random chance of a random encounter, on several squares.")
        .when(chance(30), action(ACT_RANDOM_ENCOUNTER), print("Rats scurry off."));
}

// Two guards with different reach: the local flag gives the 240 gold once a visit, while the wand
// depends on whether anyone carries it. The flag is set before the wand is tested, because that
// test can stop the program and the gold would then be given again.
Program mage_den() {
    return Program("mage's den",
                   "Give gold once per visit: the party shares it; and a wand, while nobody carries it.")
        .when(local_set(kDenEmptied), print("An empty den."))
        .when(local_set(kDenEmptied), stop())
        .say("A hedge mage's den. A purse lies under the straw.")
        .then(action(ACT_GIVE_GOLD, 240))
        .say("You share out 240 gold.")
        .then(action(ACT_SET_LOCAL, kDenEmptied))
        .when(carries(kWandOfSlumber), stop())
        .say("A wand lies on his cot.")
        .then(action(ACT_GIVE_ITEM, kWandOfSlumber));
}

Program drowned_pack() {
    return Program("drowned pack", "A chest at a dead end, its trap a poisoned blade; it holds a poisoned blade too.")
        .when(carries(kVenomDagger), print("A rotten pack."))
        .when(carries(kVenomDagger), stop())
        .then(action(ACT_CHEST, "A venomed edge cuts!", kVenomDagger, DAMAGE_POISON, 3));
}

// n runs from 0 to 2 and picks the valve's flag, while the name counts from 1. The counter goes up
// in the line that finds the flag clear, and the flag is set last; setting it earlier would stop
// the program before its text and sound.
Program valve(int n) {
    const int16_t f = kValveFlags[n];
    return Program("valve " + std::to_string(n + 1),
                   "A counter puzzle: each valve adds 1 to the map's counter once (a local flag each).")
        .when(local_set(f), print("Already turned."), action(ACT_ADD_COUNTER, 1))
        .when(local_set(f), stop())
        .say("You heave the rusted wheel round. Water gurgles away.")
        .then(action(ACT_SOUND, 9))
        .then(action(ACT_SET_LOCAL, f));
}

// Above 2 means 3 or more, so two valves are not enough. Each valve counts once, so all three must
// be turned; until then the party is moved back.
Program sluice() {
    return Program("sluice", "Counter above a value: the way opens once all three valves are turned.")
        .when(counter_above(2), print("The way is dry."), print("Water roars here."))
        .when(counter_above(2), stop())
        .say("Turn the valves to drain it.")
        .then(action(ACT_MOVE_BACK));
}

// Facing comes first because the move follows it: even a party walking north is turned round. The
// letter stands on two squares in a column below the sluice, which lead down to the hoard, so the
// way out is by the grate.
Program current() {
    return Program("current", "Face and move forward: the current turns the party south and carries it on.")
        .say("The current drags you on!")
        .then(action(ACT_FACE, FACING_SOUTH))
        .then(action(ACT_MOVE_FORWARD));
}

// From the corridor the party comes facing south and is moved back; from the channel below it
// faces north and passes. One line prints and the next acts, both on the same test.
Program grate() {
    return Program("grate", "Facing: the grate lets the party through only going north.")
        .when(facing(FACING_NORTH), print("You lift a grate."), print("A grate bars you."))
        .when(facing(FACING_NORTH), stop(), action(ACT_MOVE_BACK));
}

// Lies where the current ends. The 0 stands where the trapped chests give their damage.
Program sluice_hoard() {
    return Program("sluice hoard", "An untrapped chest at the end of the drained channel.")
        .when(carries(kRingOfWarding), print("Only mud remains."))
        .when(carries(kRingOfWarding), stop())
        .then(action(ACT_CHEST, "", kRingOfWarding, DAMAGE_NOTHING, 0));
}

}  // namespace

// Row 0 is the northern edge. Letters are told apart by case (P is the pit, p the crypt coffer),
// and each one needs an entry in cistern_plan. The rows are static, so the reference stays valid
// and place_of can search them while the programs are being built.
const MapRows& cistern_rows() {
    static const MapRows rows = {
        "######################",  //  0
        "######################",  //  1
        "######################",  //  2
        "########m.....hj######",  //  3
        "###########.##########",  //  4
        "###########h##########",  //  5
        "###########.##########",  //  6
        "####pq..g##.##########",  //  7
        "######.####h##########",  //  8
        "######k####h##########",  //  9
        "######.####.##########",  // 10
        "#UI.Qb..PC...rE#######",  // 11
        "##########.###########",  // 12
        "##########.###########",  // 13
        "#####............#####",  // 14
        "#####v####w#o#y#S#####",  // 15
        "############.###c#####",  // 16
        "############.###c#####",  // 17
        "############....T#####",  // 18
        "######################",  // 19
        "######################",  // 20
        "######################",  // 21
    };
    return rows;
}

MapPlan cistern_plan() {
    MapPlan p;
    p.file_name = "cistern";
    p.title = "Old Cistern";
    p.map_type = MAP_DUNGEON_1;
    p.level = 1;
    p.difficulty = 1;
    // Percent for each step, as the guide prints it.
    p.encounter_chance = 4;
    p.about = "The first dungeon, under the town: dark, so the party needs light. The Rat Mother's nest "
              "ends the first task.";
    p.rows = cistern_rows();
    // The second number counts rows from the top, unlike the guide's squares: 16, 14 facing south
    // is the wall between the corridor in row 14 and the sluice in row 15.
    p.doors = {
        {6, 11, FACING_NORTH, WALL_SECRET_DOOR},  // the crypt
        {16, 14, FACING_SOUTH, WALL_DOOR},        // the sluice
        {12, 14, FACING_SOUTH, WALL_DOOR},        // the grate
    };
    // An entry's place is its special number, so the order matters. The empty nest must stay
    // ninth, number 8, with the letter 0 because no square holds it.
    p.specials = {
        {'U', stairs_up()},     {'I', inscription()}, {'Q', bronze_face()},  {'b', bars()},
        {'P', pit()},           {'C', blade_chest()}, {'r', rat_stench()},   {'E', rat_nest()},
        {0, empty_nest()},      {'k', crypt_bones()}, {'p', crypt_coffer()}, {'q', clean_spring()}, {'g', dwarf_tomb()},
        {'h', warren()},        {'m', mage_den()},    {'v', valve(0)},       {'w', valve(1)},
        {'y', valve(2)},        {'S', sluice()},      {'c', current()},      {'o', grate()},
        {'T', sluice_hoard()},  {'j', drowned_pack()},
    };
    // Catches an entry added or removed before the empty nest, which would make the rat nest
    // change into the wrong special. It compares the name, so renaming that program means changing
    // it here too.
    if (p.specials[kEmptyNestSpecial].program.name() != "empty nest") throw std::logic_error("cistern: specials moved");
    return p;
}

}  // namespace kit
