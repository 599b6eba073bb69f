// Eastmere, the lakeside town where the adventure begins and ends: the
// guild, Halbo's shop, the review board and the notice board, the Reeve who
// sets the quest, a temple with a paid healer, the tavern, two stalls, the
// stairs down to the cistern, the west gate to the moor and the beacon on
// the shore where the quest is won.
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "kit/adventure_maps.h"
#include "kit/adventure_tables.h"

namespace kit {

namespace {

// Picture numbers of the still pictures.
constexpr int16_t kGatePicture = 38, kTemplePicture = 41, kTavernPicture = 42, kStairsPicture = 43,
                  kHallPicture = 45, kFountainPicture = 49, kWellPicture = 50, kTowerPicture = 55,
                  kArmouryPicture = 74, kFletcherPicture = 60,
                  kPotionsPicture = 67;
// Sound effect 9: a spell that works; the bell sounds with it.
constexpr int16_t kBellSound = 9;

Program guild_hall() {
    return Program("guild hall", "Exit to the guild: the square Build Game and Test Map look for.")
        .then(action(ACT_GUILD))
        .then(stop());
}

// The board is the square just south of the guild's door, so a party walking out steps on it
// first. say_when shows its text and lets the program run on; the stop under the same flag keeps
// the old proclamation from following the thanks. That flag is set by beacon.
Program notice_board() {
    return Program("notice board",
                   "The first text the party reads on leaving the guild sets the goal; a global flag "
                   "changes it once the quest is won.")
        .then(action(ACT_CAPTION, "Notice Board"))
        .say_when(global_set(flag::Victory), "Eastmere thanks its heroes: the lantern burns!")
        .when(global_set(flag::Victory), stop())
        .say("By order of the Reeve: the Mere-Lantern has gone dark. Brave souls, come to his hall, "
             "east along this street.");
}

// The small t is the square before the temple's door and the capital T, with the priestess, the
// one behind it. No flag guards the scene, so it shows again when the party steps back out.
Program temple_door() {
    return Program("temple door", "A picture and a caption set the scene before the priestess inside.")
        .then(action(ACT_PICTURE, kTemplePicture))
        .then(action(ACT_CAPTION, "Temple of Dawn"))
        .say("Candles burn before the altar. Sister Maren waits within.");
}

Program priestess() {
    // Each word that does not match adds one to the counter: when none
    // matched, she says so.
    const char* const words[] = {"heal", "cure", "mind", "raise", "restore", "lift"};
    // The counter reaches this number only when all six tests fail. For "cure" the first test adds
    // 1, the second casts instead and the other four add 1 each, which makes 5 and no refusal; an
    // unknown word makes 6. A word added to the list needs its own test below, or the count falls
    // short of the new size.
    const int16_t unmatched = int16_t(std::size(words));
    // The counter is set to 0 before the tests so that a value left in it cannot upset the
    // comparison at the end. No test stops the program: all six run whatever the answer, which is
    // what makes the count work.
    return Program("priestess",
                   "A paid healer: the typed answer picks a spell, cast on the member who pays. "
                   "\"lift\" clears the mirror's curse, a global flag. The counter counts the words that "
                   "did not match, so that any other answer is told so.")
        .then(action(ACT_CAPTION, "Sister Maren"))
        .say("'What do you seek? Say heal, cure, mind, raise, restore or lift.'")
        .then(action(ACT_GET_INPUT))
        .then(action(ACT_SET_COUNTER, 0))
        .when(input_is(words[0]), action(ACT_CAST_FOR_GOLD, kMendWounds, 10), action(ACT_ADD_COUNTER, 1))
        .when(input_is(words[1]), action(ACT_CAST_FOR_GOLD, kCureVenom, 25), action(ACT_ADD_COUNTER, 1))
        .when(input_is(words[2]), action(ACT_CAST_FOR_GOLD, kClearMind, 60), action(ACT_ADD_COUNTER, 1))
        .when(input_is(words[3]), action(ACT_CAST_FOR_GOLD, kRaiseDead, 300), action(ACT_ADD_COUNTER, 1))
        .when(input_is(words[4]), action(ACT_CAST_FOR_GOLD, kRestore, 150), action(ACT_ADD_COUNTER, 1))
        .when(input_is(words[5]), action(ACT_CLEAR_GLOBAL, flag::Cursed), action(ACT_ADD_COUNTER, 1))
        .say_when(input_is(words[5]), "'Be free of that mark.'")
        .say_when(counter_is(unmatched), "'I cannot help with that, child.'");
}

Program bell_tower() {
    // Each test pairs one line of the day text with one line of the night text, so the two texts
    // must be read down the columns: "The great bell / booms over the / lake." and "The tower is
    // shut / for the night." The last test has no second action because the night text is a line
    // shorter.
    return Program("bell tower", "Day and night: the bell rings by day (a sound effect), the tower is shut at night.")
        .when(daytime(), action(ACT_SOUND, kBellSound))
        .when(daytime(), print("The great bell"), print("The tower is shut"))
        .when(daytime(), print("booms over the"), print("for the night."))
        .when(daytime(), print("lake."));
}

Program reeves_hall() {
    // The picture and caption come before the test and show on every visit; the tale runs only
    // while its flag is clear, and the last step sets it. The desk on K can be entered only from
    // this square, H, so a party on foot has met the tale before the desk speaks.
    return Program("reeve's hall", "The tale that starts the quest, told once: a global flag remembers it.")
        .then(action(ACT_PICTURE, kHallPicture))
        .then(action(ACT_CAPTION, "Reeve's Hall"))
        .when(global_set(flag::QuestGiven), stop())
        .say("Reeve Aldwin rises: 'Magister Dusk has stolen the Emberheart, the flame of our "
             "Mere-Lantern. Without it the fen-wights creep to our walls.'")
        .then(action(ACT_PRESS_ANY_KEY))
        .then(action(ACT_SET_GLOBAL, flag::QuestGiven));
}

Program reeves_desk() {
    // The stages are tested from the last to the first, each closed by a stop. Flags of earlier
    // stages stay set, so testing DuskSlain before Victory would still send the winners to the
    // beacon. The purse is three steps under one flag, and the step that sets the flag must be the
    // last of them: set any earlier, it would switch off the gold or the experience after it. The
    // writ depends on what the party carries and not on that flag, so a party without it gets
    // another while Dusk lives.
    return Program("reeve's desk",
                   "One program for every stage of the quest, told apart by global flags; the reward "
                   "gives an item, gold and experience, and the writ is given again if lost.")
        .say_when(global_set(flag::Victory), "'Bless you all!'")
        .when(global_set(flag::Victory), stop())
        .say_when(global_set(flag::DuskSlain), "'To the beacon!'")
        .when(global_set(flag::DuskSlain), stop())
        .say_when(global_clear(flag::RatMotherSlain),
                  "'Slay the Rat Mother in the cistern, down in the south-east.'")
        .when(global_clear(flag::RatMotherSlain), stop())
        .say_when(global_clear(flag::WritGiven), "'The rats are gone! Take this purse.'")
        .when(global_clear(flag::WritGiven), action(ACT_GIVE_GOLD, 13200))
        .when(global_clear(flag::WritGiven), action(ACT_GIVE_EXPERIENCE, 24000))
        .when(global_clear(flag::WritGiven), action(ACT_SET_GLOBAL, flag::WritGiven))
        .when(carries(kReevesWrit), nothing(), action(ACT_GIVE_ITEM, kReevesWrit))
        .say("'Dusk hides in the Hollow Keep. Show my writ at the west gate.'");
}

Program shop_door() {
    return Program("shop", "Exit to the shop: Halbo sells the first nine items of the item table.")
        .then(action(ACT_SHOP))
        .then(stop());
}

Program board_door() {
    return Program("review board", "Exit to the review board: levels, spell levels and class changes.")
        .then(action(ACT_REVIEW_BOARD))
        .then(stop());
}

// A stall: each ware is named, then a member is picked to buy it at the
// stall's own price (Esc passes it by).
Program stall(const std::string& name, const std::string& note, int16_t picture, const std::string& caption,
              const std::string& greeting, std::initializer_list<std::pair<int16_t, int16_t>> wares) {
    // The item table is built on the first call and shared by the stalls. A ware's number is its
    // index in this table, so it must be one of the table's entries.
    static const std::vector<ITEM> items = adventure_items();
    Program p(name, note);
    p.then(action(ACT_PICTURE, picture)).then(action(ACT_CAPTION, caption)).say(greeting);
    // Each ware adds two steps, its name and then the sale, in the order of the list: {kArrows,
    // 10} prints the name of the arrows and offers them at 10. The steps are added to p itself, so
    // the results of the calls can be dropped.
    for (const auto& [item, price] : wares) p.then(print(items[size_t(item)].name)).then(action(ACT_SELL_ITEM, item, price));
    return p;
}

Program armourer() {
    return stall("armourer", "Sell item: a merchant for items beyond the shop's nine, each at its own price.",
                 kArmouryPicture, "Armourer", "Brenna shows her best work, piece by piece.",
                 {{kChainShirt, 120}, {kKiteShield, 70}, {kLongsword, 110}, {kLeatherGloves, 20}, {kKnightsHelm, 90},
                  {kTowerShield, 250}});
}

Program fletcher() {
    return stall("fletcher", "Sell item again: bows, arrows and weapons to throw.", kFletcherPicture, "Fletcher",
                 "Old Tam sells bows and things to throw.",
                 {{kHuntingBow, 40}, {kArrows, 10}, {kThrowingKnives, 15}, {kFireFlask, 30}, {kBarbedArrows, 40}});
}

Program curio_stall() {
    return stall("curio stall", "Sell item: small things that cast a spell when used.", kPotionsPicture, "Curio Stall",
                 "Widow Pell sells odd little wonders.",
                 {{kTruthglass, 180}, {kBellOfWarding, 80}, {kOilOfSight, 60}});
}

// No flag or chance limits the water: each visit heals again.
Program fountain() {
    return Program("fountain", "Heal: every member regains hit points.")
        .then(action(ACT_PICTURE, kFountainPicture))
        .then(action(ACT_CAPTION, "Fountain"))
        .say("You drink the cold, clear water and feel better.")
        .then(action(ACT_HEAL, 10));
}

Program west_gate() {
    // The landing square is looked up while the program is built, so moving the 1 on the moor's
    // map moves the arrival with it, and a moor without a 1 throws here instead of failing in
    // play.
    const Place moor = place_of(moor_rows(), '1', FACING_WEST);
    // The last two steps carry no test of their own: they serve the party that the teleport has
    // not taken away.
    return Program("west gate",
                   "A gate opened by an item: anyone carrying the writ is let through to the moor; "
                   "without it the party is moved back.")
        .then(action(ACT_PICTURE, kGatePicture))
        .then(action(ACT_CAPTION, "West Gate"))
        .say_when(carries(kReevesWrit), "The warden reads the writ and opens the gate.")
        .when(carries(kReevesWrit), teleport("moor", moor))
        .say("The warden bars the way: 'None pass without the Reeve's writ.'")
        .then(action(ACT_MOVE_BACK));
}

Program beacon() {
    // Two stops guard the ending: one for a party that has already won, one for a party that has
    // not yet slain Dusk. Setting Victory is what makes the rewards come once, since the next
    // visit ends at the first stop. The same flag changes what notice_board and reeves_desk say.
    return Program("beacon",
                   "The end: with the final fight won (a global flag) the party's quest item is taken, "
                   "the victory is told and rewarded, and a monster member takes its leave.")
        .then(action(ACT_PICTURE, kTowerPicture))
        .then(action(ACT_CAPTION, "The Beacon"))
        .say_when(global_set(flag::Victory), "It burns bright.")
        .when(global_set(flag::Victory), stop())
        .say_when(global_clear(flag::DuskSlain), "A cold lantern.")
        .when(global_clear(flag::DuskSlain), stop())
        .then(action(ACT_TAKE_ITEM, kEmberheart))
        .say("The Emberheart blazes in the lantern; the fen-wights flee!")
        .then(action(ACT_PRESS_ANY_KEY))
        .then(action(ACT_GIVE_GOLD, 6000))
        .then(action(ACT_GIVE_EXPERIENCE, 12000))
        .then(action(ACT_SET_GLOBAL, flag::Victory))
        .when(monster_in_party(kOrlaName), action(ACT_MONSTER_LEAVES, kOrlaName))
        .say("Eastmere is saved. The End.");
}

Program tavern_door() {
    // The chance is rolled once and its result kept in local flag 0, because the two rumours are
    // separate steps. A roll in each of them could tell both rumours or neither.
    return Program("tavern door", "A random chance picks one of two rumours, kept in a local flag for the lines after.")
        .then(action(ACT_PICTURE, kTavernPicture))
        .then(action(ACT_CAPTION, "Drowsy Heron"))
        .when(chance(50), action(ACT_SET_LOCAL, 0), action(ACT_CLEAR_LOCAL, 0))
        .say_when(local_set(0), "A fisher: 'The keep's door wants a key.'")
        .say_when(local_clear(0), "A drover: 'Dusk's drake is no beast.'");
}

Program innkeeper() {
    return Program("innkeeper", "Give torv songs and spell points: a night's rest for singers and casters.")
        .say("Hob pours spiced cider. Torvs find their voices; minds clear.")
        .then(action(ACT_GIVE_SONGS, 3))
        .then(action(ACT_GIVE_SPELL_POINTS, 10));
}

Program night_alley() {
    // The footsteps are told on every night visit, whether or not the roll brings an encounter.
    // The town has ten such squares, five in each of two alleys, and each rolls for itself:
    // walking one alley from end to end makes five rolls at 35 in 100, so about 88 walks in 100
    // meet something.
    return Program("night alley",
                   "A timed event on several squares: by day nothing; at night a chance of a random "
                   "encounter with the map's difficulty.")
        .when(daytime(), stop())
        .say("Footsteps follow you in the dark.")
        .when(chance(35), action(ACT_RANDOM_ENCOUNTER));
}

Program cistern_stairs() {
    // A "no" has no action of its own, so the party simply stays on the square. The arrival is the
    // U on the cistern's map, found when the program is built.
    return Program("cistern stairs", "Stairs: a yes-or-no question, then a teleport to another map.")
        .then(action(ACT_PICTURE, kStairsPicture))
        .then(action(ACT_CAPTION, "Cistern Stairs"))
        .when(says_yes("Go down the stairs?"), teleport("cistern", place_of(cistern_rows(), 'U', FACING_EAST)));
}

Program old_well() {
    // The test for "yes" does nothing and its other branch stops, so all that follows belongs to a
    // party that draws the bucket. The roll is kept in local flag 1, as the gold and both lines of
    // text must agree on it; tavern_door uses flag 0. Nothing remembers a draw, so each visit
    // rolls anew.
    return Program("old well", "Luck: a random chance gives gold to the party, shared among the members.")
        .then(action(ACT_PICTURE, kWellPicture))
        .then(action(ACT_CAPTION, "Old Well"))
        .when(says_yes("Draw the bucket up?"), nothing(), stop())
        .when(chance(15), action(ACT_SET_LOCAL, 1), action(ACT_CLEAR_LOCAL, 1))
        .when(local_set(1), action(ACT_GIVE_GOLD, 60))
        .when(local_set(1), print("Coins glint in"), print("Only cold water."))
        .when(local_set(1), print("the bucket!"));
}

}  // namespace

const MapRows& town_rows() {
    // Each row must be 22 characters wide or build_map throws. The border is solid on all four
    // sides, so the wrap at the map's edges opens no passage. The digits stand beside the cistern
    // stairs, the west gate and the beacon, and place_of turns them into places: the 2 in row 11
    // is x 2, y 21 - 11 = 10.
    static const MapRows rows = {
        "######################",  //  0
        "##T####B##G###K###O###",  //  1
        "##t####.##N###H###.###",  //  2
        "#....................#",  //  3
        "#.##S##.##.####R##.#.#",  //  4
        "#.#####.##.#######.#.#",  //  5
        "#.##A##.##.###F###.#.#",  //  6
        "#....................#",  //  7
        "#Y#####.##.#######.###",  //  8
        "#######.##.W######.###",  //  9
        "#######.##.#######.###",  // 10
        "#X2................3L#",  // 11
        "###v###.##.#######.###",  // 12
        "###V###n##.#######n###",  // 13
        "#######n##.#######n###",  // 14
        "#######n##.#######n###",  // 15
        "#######n##.#######n###",  // 16
        "#######n##.#######n###",  // 17
        "#######.##.#######.###",  // 18
        "#######...........1D##",  // 19
        "######################",  // 20
        "######################",  // 21
    };
    return rows;
}

MapPlan town_plan() {
    MapPlan p;
    p.file_name = "town";
    p.title = "Eastmere";
    p.map_type = MAP_CITY;
    p.level = 0;
    p.difficulty = 0;
    // With no chance set for the map as a whole, the encounters rolled by this town's programs are
    // those of night_alley.
    p.encounter_chance = 0;
    p.about = "The town where the quest is set and won. Safe by day; its alleys have wanderers at night.";
    p.rows = town_rows();
    // A door is given from one of its two squares, and either will do, because build_map sets both
    // faces. Both squares must be open: the curio stall's door is named from the street at row 7
    // and leads south to the Y in row 8.
    p.doors = {
        {10, 1, FACING_SOUTH, WALL_DOOR},  // the guild
        {2, 1, FACING_SOUTH, WALL_DOOR},   // the temple
        {7, 1, FACING_SOUTH, WALL_DOOR},   // the bell tower
        {14, 2, FACING_SOUTH, WALL_DOOR},  // the Reeve's hall
        {4, 4, FACING_NORTH, WALL_DOOR},   // the shop
        {15, 4, FACING_NORTH, WALL_DOOR},  // the review board
        {4, 6, FACING_SOUTH, WALL_DOOR},   // the armourer
        {14, 6, FACING_SOUTH, WALL_DOOR},  // the fletcher
        {1, 7, FACING_SOUTH, WALL_DOOR},   // the curio stall
        {3, 12, FACING_NORTH, WALL_DOOR},  // the tavern
        {1, 11, FACING_EAST, WALL_DOOR},   // the west gate
        {20, 11, FACING_WEST, WALL_DOOR},  // the beacon
        {19, 19, FACING_WEST, WALL_DOOR},  // the cistern stairs
    };
    // A square stores the position of its entry here: S is 7, and all ten n squares share 16.
    // Entries may be reordered without touching the rows, since build_map looks the letters up
    // again. Case matters, as t and T, v and V, n and N are different specials.
    p.specials = {
        {'G', guild_hall()},   {'N', notice_board()}, {'t', temple_door()},  {'T', priestess()},
        {'B', bell_tower()},   {'H', reeves_hall()},  {'K', reeves_desk()},  {'S', shop_door()},
        {'R', board_door()},   {'A', armourer()},     {'F', fletcher()},     {'W', fountain()},
        {'X', west_gate()},    {'L', beacon()},       {'v', tavern_door()},  {'V', innkeeper()},
        {'n', night_alley()},  {'D', cistern_stairs()}, {'O', old_well()},     {'Y', curio_stall()},
    };
    return p;
}

}  // namespace kit
