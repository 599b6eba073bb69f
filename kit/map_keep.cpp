// The Hollow Keep, Magister Dusk's lair on the moor: a hall of darkness,
// a corridor of dart traps, a captive who asks to join, three levers to be
// pulled in order, a vault where magic fails, a door for the iron key, a
// font, and the hall of the final fight with the portal home. Off the way:
// a spinning floor, a silent chapel, a door only a torv opens, a hall of
// whispers, a cursed mirror, a draining sigil and the keep's guardians.
#include <stdexcept>
#include <string>

#include "engine/records.h"
#include "kit/adventure_maps.h"
#include "kit/adventure_tables.h"

namespace kit {

namespace {

// The moor's map holds its own kCastlePicture and kTemplePicture with the same numbers. Both sets
// sit in unnamed namespaces, so they never clash, but a change to one does not reach the other.
constexpr int16_t kCastlePicture = 54, kPrisonPicture = 47, kFountainPicture = 49, 
                  kPortalPicture = 64, kTemplePicture = 41, kStatuePicture = 74;

// The portal that the final fight opens; no square carries it before.
constexpr int16_t kPortalSpecial = 15;

// Local flags.
enum : int16_t { kCofferBeaten = 7, kBruteBeaten = 8, kVampireBeaten = 9, kBladesBeaten = 10, kDrakeBeaten = 11 };

// A yes lands the party on the moor's '2', one square east of the moor's gate 'K' and facing away
// from it, so the party does not arrive on the gate's own question. The square is found by its
// mark, not by fixed numbers.
Program keep_door() {
    return Program("keep door", "Leave the keep for the moor: a question and a teleport.")
        .then(action(ACT_PICTURE, kCastlePicture))
        .then(action(ACT_CAPTION, "Keep Door"))
        .when(says_yes("Leave the keep?"), teleport("moor", place_of(moor_rows(), '2', FACING_EAST)));
}

Program entry_hall() {
    return Program("entry hall", "Print: the first words inside.")
        .say("Cold halls. Black banners of Dusk hang here.");
}

Program lightless_hall() {
    return Program("lightless hall",
                   "A darkness zone on three squares: every light goes out and the view is black.")
        .then(action(ACT_DARKNESS_ZONE))
        .say("All light dies!");
}

// The two 't' squares lie side by side in row 14, so a party walking east runs this twice.
// ACT_TRAP stands first because the message and the damage carry no test of their own.
Program dart_trap() {
    return Program("dart trap",
                   "A trap on two squares: a trap-destruction spell cast before disables both.")
        .then(action(ACT_TRAP))
        .say("Darts hiss from the walls!")
        .then(action(ACT_DAMAGE, 4, DAMAGE_NOTHING));
}

// The flag is set before the mage asks to join, so the offer is made once whatever the answer. The
// print and the stop are two steps with the same test, since a branch here holds one action.
Program prison_cell() {
    return Program("prison cell", "A second monster that asks to join, remembered by a global flag.")
        .then(action(ACT_PICTURE, kPrisonPicture))
        .then(action(ACT_CAPTION, "Cell"))
        .when(global_set(flag::OrlaAsked), print("An empty cell."))
        .when(global_set(flag::OrlaAsked), stop())
        .say("A mage in chains: 'Free me and I will fight beside you!'")
        .then(action(ACT_SET_GLOBAL, flag::OrlaAsked))
        .then(action(ACT_MONSTER_JOINS, kMageOrla));
}

Program lever_plaque() {
    return Program("lever plaque", "Print: the clue to the levers.")
        .say("A plaque: 'The moon wakes the stars; the stars wake the sun.'");
}

// This lever sets the count instead of adding to it, so it restarts the sequence from any state,
// even after a finished count of 3, which shuts the sealed door again.
Program moon_lever() {
    return Program("moon lever", "Set counter: the first lever of the three starts the count at 1.")
        .when(says_yes("Pull the moon lever?"), nothing(), stop())
        .then(action(ACT_SET_COUNTER, 1))
        .say("Clunk!");
}

// The value in before is the count that must stand when this lever is pulled: 1 for the star, 2
// for the sun. Moon, star, sun gives 1, 2, 3; moon, then sun finds 1 instead of 2 and drops to 0,
// and the star then finds 0 and leaves it there until the moon is pulled again. A no stops before
// the count is touched. That matters because the squares run moon, sun, star from east to west, so
// the party must walk past the sun lever to reach the star, then come back.
Program lever(const char* name, const char* question, int16_t before) {
    return Program(name, "Counter equals: this lever adds 1 only in its turn; out of turn it resets the count.")
        .when(says_yes(question), nothing(), stop())
        .when(counter_is(before), action(ACT_ADD_COUNTER, 1), action(ACT_SET_COUNTER, 0))
        .say("Clunk!");
}

// The party comes from the levers facing west, so facing east means it is leaving the vault side,
// and that test must come first or a reset count would shut it in. The count is read but not
// changed, so the door stays open until a lever alters it.
Program sealed_door() {
    return Program("sealed door", "Counter equals 3: the levers' door opens; otherwise move back. Going back east is free.")
        .when(facing(FACING_EAST), stop())
        .when(counter_is(3), print("The door opens."), print("The door is shut."))
        .when(counter_is(3), stop(), action(ACT_MOVE_BACK));
}

Program dead_vault() {
    return Program("dead vault", "An anti-magic zone: running spells end and no spell can be cast.")
        .then(action(ACT_ANTIMAGIC_ZONE))
        .say("Your magic gutters out.");
}

// The chest has its own square south of the vault, so it must start the zone itself. Whether it is
// empty is judged by the key in the party's hands, not by a flag: a party that has lost the key
// finds it here again and cannot be locked out for good.
Program key_chest() {
    return Program("key chest",
                   "A chest in the anti-magic zone: no spell disarms its trap, a rogue's skill must.")
        .then(action(ACT_ANTIMAGIC_ZONE))
        .when(carries(kIronKey), print("An empty chest."))
        .when(carries(kIronKey), stop())
        .then(action(ACT_CHEST, "A needle pricks you!", kIronKey, DAMAGE_NOTHING, 5));
}

// The key is tested but not taken, so it opens the door again on later trips. As at the sealed
// door, the facing test comes first to let a party without the key walk out.
Program sanctum_door() {
    return Program("sanctum door", "A door opened by an item: whoever carries the iron key. Going back east is free.")
        .when(facing(FACING_EAST), stop())
        .when(carries(kIronKey), print("The key turns."), print("It is locked."))
        .when(carries(kIronKey), stop(), action(ACT_MOVE_BACK));
}

// The curse is tested before any good is done, so a cursed party gets neither healing nor spell
// points. No flag marks the font as used, so it works again on each visit.
Program font() {
    return Program("font",
                   "Heal and give spell points before the last fight, unless the mirror's curse (a "
                   "global flag) fouls the water.")
        .then(action(ACT_PICTURE, kFountainPicture))
        .then(action(ACT_CAPTION, "Font"))
        .when(global_set(flag::Cursed), print("Foul black water."))
        .when(global_set(flag::Cursed), stop())
        .say("You drink and feel whole again.")
        .then(action(ACT_HEAL, 200))
        .then(action(ACT_GIVE_SPELL_POINTS, 20));
}

// The portal goes on the square marked '2', just west of this one. Once Dusk is slain a later
// visit puts the portal back and stops before the fight. Otherwise the encounter is built group by
// group, one Dusk, one drake and two sentries, and must be complete before ACT_BEGIN_COMBAT. The
// steps after the fight that give the Emberheart and open the portal have no test of their own, so
// they rely on ACT_MOVE_BACK ending the program for a beaten party.
Program final_hall() {
    const Place portal = place_of(keep_rows(), '2');
    return Program("dusk's hall",
                   "The final fight: four groups of set sizes, one an illusion. Winning sets the global "
                   "flag that ends the quest, gives its item and makes the portal special appear.")
        .when(global_set(flag::DuskSlain), action(ACT_MAKE_SPECIAL_AT, kPortalSpecial, portal.x, portal.y))
        .say_when(global_set(flag::DuskSlain), "A portal glows.")
        .when(global_set(flag::DuskSlain), stop())
        .say("Dusk turns: 'The lantern stays dark!'")
        .then(action(ACT_SET_ENCOUNTER_SIZE, 1, kMagisterDusk))
        .then(action(ACT_SET_ENCOUNTER_SIZE, 1, kDreadDrake))
        .then(action(ACT_SET_ENCOUNTER_SIZE, 2, kDusksSentry))
        .then(action(ACT_BEGIN_COMBAT))
        .when(won_last_fight(), action(ACT_SET_GLOBAL, flag::DuskSlain), print("You fall back!"))
        .when(won_last_fight(), nothing(), action(ACT_MOVE_BACK))
        .say("Dusk is ash! You take the Emberheart.")
        .then(action(ACT_GIVE_ITEM, kEmberheart))
        .then(action(ACT_MAKE_SPECIAL_AT, kPortalSpecial, portal.x, portal.y))
        .say("A portal opens.");
}

Program portal_home() {
    return Program("portal", "Made by the final fight: a teleport home, in front of the beacon.")
        .then(action(ACT_PICTURE, kPortalPicture))
        .then(action(ACT_CAPTION, "Portal"))
        .when(says_yes("Step through?"), teleport("town", place_of(town_rows(), '3', FACING_EAST)));
}

Program spinner() {
    return Program("spinning floor", "Spin: the party faces a random way.")
        .then(action(ACT_SPIN))
        .say("The floor turns under you!");
}

Program hushed_chapel() {
    return Program("hushed chapel", "A silence zone before the singing door.")
        .then(action(ACT_PICTURE, kTemplePicture))
        .then(action(ACT_SILENCE_ZONE))
        .say("A chapel of hush. No sound lives here.");
}

// The sentence is split over two steps with the same test: with a torv it reads "Your torv sings"
// and "the door open.", without one "Silent pipes bar" and "the way." Change both halves together.
Program singing_door() {
    return Program("singing door", "Class in party: only a company with a torv gets through.")
        .when(class_in_party(CLASS_TORV), print("Your torv sings"), print("Silent pipes bar"))
        .when(class_in_party(CLASS_TORV), print("the door open."), print("the way."))
        .when(class_in_party(CLASS_TORV), stop(), action(ACT_MOVE_BACK));
}

Program flute_shelf() {
    return Program("flute shelf", "The singing door's reward, an instrument that casts a spell.")
        .when(carries(kSilverFlute), print("Empty shelves."))
        .when(carries(kSilverFlute), stop())
        .then(action(ACT_CHEST, "", kSilverFlute, DAMAGE_NOTHING, 0));
}

Program whispering_hall() {
    return Program("whispering hall",
                   "Everyone carries: only when each member has a lantern do the whispers do no harm.")
        .say_when(everyone_carries(kLantern), "Your lanterns keep the whispers off.")
        .when(everyone_carries(kLantern), stop())
        .say("Whispers fill your heads!")
        .then(action(ACT_DAMAGE, 4, DAMAGE_INSANITY));
}

// The curse is set before the allies turn, so it holds however that step ends. It is the same flag
// that the font reads.
Program mirror() {
    return Program("cursed mirror",
                   "Monsters turn hostile: the party's allies turn on it; a global flag marks the curse "
                   "that the temple lifts.")
        .then(action(ACT_PICTURE, kStatuePicture))
        .then(action(ACT_CAPTION, "Mirror"))
        .say("Your reflection sneers. A cold mark burns your brow!")
        .then(action(ACT_SET_GLOBAL, flag::Cursed))
        .then(action(ACT_MONSTERS_HOSTILE));
}

Program draining_sigil() {
    return Program("draining sigil", "Take spell points from every caster.")
        .say("A sigil flares and drinks your magic!")
        .then(action(ACT_TAKE_SPELL_POINTS, 5));
}

// A guardian of the keep: a warning and a question first, so that a party
// may turn back; fought once a visit, with an item for the winners.
Program guardian(const char* name, const char* note, const char* warning, const char* question, const char* shout,
                 int16_t monster, int16_t count, int16_t done, int16_t reward) {
    // The parameters give the monster before the count, but ACT_SET_ENCOUNTER_SIZE takes the count
    // first. All of them are int16_t, so a swap would compile without complaint.
    Program p(name, note);
    // A beaten guardian stops the program before any text. After a no, the shout and the fight
    // have no test, so they rely on ACT_MOVE_BACK ending the program. A lost fight leaves the flag
    // clear, so the guardian waits again; the reward tests the win once more because the step
    // before it also runs for losers. Each guardian needs a flag of its own, or beating one would
    // silence another.
    p.when(local_set(done), stop())
        .say(warning)
        .when(says_yes(question), nothing(), action(ACT_MOVE_BACK))
        .say(shout)
        .then(action(ACT_SET_ENCOUNTER_SIZE, count, monster))
        .then(action(ACT_BEGIN_COMBAT))
        .when(won_last_fight(), action(ACT_SET_LOCAL, done), action(ACT_MOVE_BACK))
        .when(won_last_fight(), action(ACT_GIVE_ITEM, reward));
    return p;
}

// Clearing the special takes the place of a "beaten" flag. A party that does not win keeps the
// special in place and is not moved back.
Program guardroom() {
    return Program("guardroom", "Two groups of random size, then clear this special once beaten and give the spoils.")
        .say("Ogres and a gaoler leap up from their dice!")
        .then(action(ACT_SET_ENCOUNTER, kOgre))
        .then(action(ACT_SET_ENCOUNTER, kGaoler))
        .then(action(ACT_BEGIN_COMBAT))
        .when(won_last_fight(), action(ACT_CLEAR_THIS_SPECIAL))
        .when(won_last_fight(), action(ACT_GIVE_ITEM, kWandOfEmbers));
}

}  // namespace

// The rows are kept apart from the plan because the maps look up each other's squares: this map's
// plan reads the moor's rows and the moor's plan reads these. If each needed the other's whole
// plan, the two would call each other without end. The digits '1' and '2' are landing marks with
// no entry in the specials; '1' is where the moor's gate puts the party.
const MapRows& keep_rows() {
    static const MapRows rows = {
        "######################",  //  0
        "##V########R##########",  //  1
        "##.########.##########",  //  2
        "##.#####...........n##",  //  3
        "##.#####.######.###.##",  //  4
        "##.......######.###.##",  //  5
        "########.######.###.##",  //  6
        "########o######d###.##",  //  7
        "###############.###b##",  //  8
        "####...########.######",  //  9
        "####2Z.fDvvQTSM.######",  // 10
        "####...##k#####l######",  // 11
        "##...w#########.c#####",  // 12
        "##.############.######",  // 13
        "##..N..s....tt..######",  // 14
        "##.#######x###########",  // 15
        "##...hq###x###########",  // 16
        "##.###.###x###########",  // 17
        "##m###F###e###########",  // 18
        "##########1###########",  // 19
        "##########E###########",  // 20
        "######################",  // 21
    };
    return rows;
}

MapPlan keep_plan() {
    MapPlan p;
    p.file_name = "keep";
    p.title = "Hollow Keep";
    p.map_type = MAP_DUNGEON_2;
    p.level = 3;
    p.difficulty = 3;
    p.encounter_chance = 5;
    p.about = "The last dungeon, dark like the cistern. The way runs north through the lightless hall, "
              "east past the traps and the cell, west by the levers, the vault and the locked door to "
              "Dusk's hall.";
    p.rows = keep_rows();
    // Each entry gives column, row, side of the square and kind of wall, so {11, 10, FACING_EAST}
    // is the east side of 'Q'. The locks are not in the walls: they are the programs on the
    // squares behind the doors, which send the party back.
    p.doors = {
        {10, 20, FACING_NORTH, WALL_DOOR},         // the keep's door
        {16, 12, FACING_WEST, WALL_DOOR},          // the cell
        {11, 10, FACING_EAST, WALL_DOOR},          // the sealed door
        {8, 10, FACING_EAST, WALL_DOOR},           // the sanctum door
        {6, 16, FACING_WEST, WALL_DOOR},           // the singing door
        {11, 3, FACING_NORTH, WALL_SECRET_DOOR},   // the drake's vault
    };
    // Position matters here as well as the mark. Counting from 0, the portal is entry 15 and must
    // stay there, as dusk's hall names it by that number; its mark is 0 because no square carries
    // it. New specials belong after it.
    p.specials = {
        {'E', keep_door()},
        {'e', entry_hall()},
        {'x', lightless_hall()},
        {'t', dart_trap()},
        {'c', prison_cell()},
        {'l', lever_plaque()},
        {'M', moon_lever()},
        {'T', lever("star lever", "Pull the star lever?", 1)},
        {'S', lever("sun lever", "Pull the sun lever?", 2)},
        {'Q', sealed_door()},
        {'v', dead_vault()},
        {'k', key_chest()},
        {'D', sanctum_door()},
        {'f', font()},
        {'Z', final_hall()},
        {0, portal_home()},
        {'s', spinner()},
        {'h', hushed_chapel()},
        {'q', singing_door()},
        {'F', flute_shelf()},
        {'w', whispering_hall()},
        {'m', mirror()},
        {'d', draining_sigil()},
        {'o', guardroom()},
        {'n', guardian("biting chest", "A monster that looks like a chest, with a reward for the winners.",
                       "A chest stands alone in the hall.", "Open it?", "The chest has teeth!", kBitingChest, 1,
                       kCofferBeaten, kFireFlask)},
        {'b', guardian("horned brute", "A guardian with armour for the winners.", "Hoofbeats pace behind a door.",
                       "Go in?", "A horned brute bellows!", kHornedBrute, 1, kBruteBeaten, kPlateHarness)},
        {'V', guardian("vampire crypt", "A guardian whose bite drains levels.", "A coffin of black wood.",
                       "Lift the lid?", "A pale lord rises!", kVampire, 1, kVampireBeaten, kRingOfMending)},
        {'N', guardian("night blade", "A killer whose blows may slay at once: the question lets a party turn back.",
                       "Something shifts in the rafters.", "Walk on?", "A blade drops on you!", kNightBlade, 1,
                       kBladesBeaten, kShadowCloak)},
        {'R', guardian("drake vault", "Behind a secret door: the keep's strongest foe.", "Heat pours from the dark.",
                       "Go on?", "An ember drake wakes!", kEmberDrake, 1, kDrakeBeaten, kMagesMantle)},
    };
    // An entry added or removed ahead of the portal would make the final fight open some other
    // special. This stops the map from being built instead.
    if (p.specials[kPortalSpecial].program.name() != "portal") throw std::logic_error("keep: specials moved");
    return p;
}

}  // namespace kit
