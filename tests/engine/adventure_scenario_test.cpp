// The sample adventure in the real game, from the game directory the build
// lays out: its files load on every adapter without a box, and one script
// takes a party made in the guild through the whole quest to the victory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/members.h"
#include "game_fixture.h"
#include "kit/adventure_maps.h"

namespace {

using namespace game_test;

const fs::path kBuiltGame = TORV_BUILD_DIR "/game";

// A copy of the built game directory with the adapter chosen and, when
// asked, another start location and the built-in characters in the roster.
class AdventureGame {
public:
    explicit AdventureGame(uint8_t video) {
        dir_ = make_run_folder();
        fs::copy(kBuiltGame, dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        write(dir_ / "setup.zvd", Bytes{video, 0, 6, 0, 5, 0});
    }
    ~AdventureGame() {
        std::error_code ec;
        if (!std::getenv("TORV_KEEP_RUNS")) fs::remove_all(dir_, ec);
    }
    AdventureGame(const AdventureGame&) = delete;
    AdventureGame& operator=(const AdventureGame&) = delete;

    void start(const char* map, int16_t x, int16_t y, int16_t facing, uint16_t flags = 0) const {
        write(dir_ / "start.zvd", start_file(map, x, y, facing, flags));
    }
    // Starts so that the party, once out of the guild, has just stepped
    // onto the square of a mark of the map's plan, going `facing`.
    void start_on(const char* map, const kit::MapRows& rows, char mark, int16_t facing, uint16_t flags = 0) const {
        const kit::Place p = kit::place_of(rows, mark);
        const LOCATION at = guild_behind(p.x, p.y, facing);
        start(map, at.x, at.y, at.facing, flags);
    }
    void builtin_roster() const {
        write(dir_ / "roster.chr", roster_of(std::vector<MEMBER>(builtin_party, builtin_party + MAX_PARTY)));
    }
    HeadlessRun run(const std::string& script) const {
        HeadlessOptions opt;
        opt.cwd = dir_;
        // One start time, so one seed: the same rolls every run.
        opt.env = {{"PC_START", "1991-06-01T09:00:00"}};
        return run_headless((dir_ / "torvgame").string(), script, opt);
    }

private:
    fs::path dir_;
};

// ---- the script's words ---------------------------------------------------------------------

std::string keys(std::initializer_list<const char*> ks) {
    std::string s;
    for (const char* k : ks) s += std::string("key ") + k + "\n";
    return s;
}
std::string up(int n = 1) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "key Up\n";
    return s;
}
const std::string kLeft = "key Left\n", kRight = "key Right\n", kAbout = "key Down\n";
std::string answer(const std::string& text) { return "type " + text + "\nkey Enter\n"; }
std::string cast(const char* member, const char* code) { return keys({"c", member}) + answer(code); }
// The torv (the fourth member) plays the first song, the Safety Song: no
// wandering monsters while it plays, 50 to 100 steps.
const std::string kSafetySong = keys({"t", "4", "1"});

// One round of a fight: melee; the four in front attack, the two casters
// behind defend. The set fights' foes start at blows' reach, and a party
// member who dies goes to the back, so the keys stay in step.
const std::string kRound = keys({"m", "a", "a", "a", "a", "d", "d"});
// Rounds enough for a fight that ends well before; the keys left over fall
// into the treasure's wait, and the wait that follows outlasts it.
std::string fight(const std::string& first_round, int rounds = 20) {
    std::string s = first_round;
    for (int i = 1; i < rounds; ++i) s += kRound;
    return s + "wait 15s\n";
}

// ---- the route --------------------------------------------------------------------------------

// Six Humans made and taken into the party: a Warrior, a Paladin, a Rogue, a
// Torv, a Conjurer and a Magician; then out of the guild.
std::string make_party() {
    const struct {
        const char* name;
        const char* class_key;
    } members[] = {{"Bram", "1"}, {"Nessa", "2"}, {"Tobin", "3"}, {"Lark", "4"}, {"Wynn", "7"}, {"Ivo", "8"}};
    std::string s = "wait 8s\n";
    for (const auto& m : members) s += keys({"c", "1", "m", m.class_key}) + answer(m.name);
    for (const char* n : {"1", "2", "3", "4", "5", "6"}) s += keys({"a", n});
    return s + keys({"e"});
}

// West along the street to Halbo's: each member buys what a new member can
// pay for, then puts it all on.
std::string shopping() {
    const std::vector<std::vector<const char*>> buys = {{"1", "4", "3", "6"}, {"1", "4", "3", "6"}, {"1", "4", "6"},
                                                        {"8", "1", "4"},      {"2", "5", "7"},      {"2", "5", "9"}};
    std::string s = up() + kRight + up(6) + kLeft + up();
    for (size_t m = 0; m < buys.size(); ++m) {
        s += keys({std::to_string(m + 1).c_str()});
        for (const char* item : buys[m]) s += keys({"b", item, "y"});
        s += keys({"d"});
    }
    s += keys({"Esc"});
    for (size_t m = 0; m < buys.size(); ++m) {
        s += keys({std::to_string(m + 1).c_str(), "m", "m"});
        for (size_t i = 1; i <= buys[m].size(); ++i) s += keys({"e", std::to_string(i).c_str()});
        s += keys({"Esc"});
    }
    return s;
}

// East to the Reeve, who tells the tale and sets the first task; then to the
// cistern stairs in the south-east, the Safety Song played on the way down.
std::string to_the_cistern() {
    return kRight + up(10) + kLeft + up() + keys({"Space"}) + up() + kAbout + up(2) + kLeft + up(4) + kRight + up(16) +
           kSafetySong + kLeft + up() + answer("y");
}

// Light; the riddle; the secret door sought; the pit; the chest; the Rat
// Mother's nest, the Conjurer's dart and the Magician's Keen Eye in the
// first round; and back up the stairs.
std::string the_cistern() {
    return cast("5", "GLIM") + up(3) + answer("water") + up(2) + cast("6", "SEEK") + up(3) + keys({"f", "o"}) +
           up(5) + fight(keys({"m", "a", "a", "a", "a", "c"}) + answer("FLDA") + keys({"1", "c"}) + answer("KEEN") +
                         keys({"p"})) +
           kAbout + up(13) + answer("y");
}

// The Reeve's reward; the review board (two levels each, and the casters'
// second spell level); the priestess heals the Rogue for gold; the armourer
// sells the Torv a chain shirt, which he puts on, and the rest of her wares
// are passed by; the tavern gives the
// songs back; the Safety Song again, and out of the west gate.
std::string back_in_town() {
    std::string s = up(16) + kLeft + up(4) + kRight + up(2) + kAbout + up(2) + kLeft + up() + kRight + up();
    for (const char* m : {"1", "2", "3", "4"}) s += keys({m, "a", "a", "d"});
    for (const char* m : {"5", "6"}) s += keys({m, "a", "a", "s", "y", "d"});
    s += keys({"Esc"});
    s += kLeft + up(13) + kRight + up(2) + answer("heal") + keys({"3", "y"}) + kAbout + up(2);
    s += kRight + up() + kLeft + up(4) + kLeft + up(3) + kLeft + up() + keys({"4", "y", "Esc", "Esc", "Esc", "Esc", "Esc"});
    s += keys({"4", "m", "m", "e", "3", "e", "4", "Esc"});
    s += kAbout + up() + kLeft + up(3) + kRight + up(4) + kRight + up(4) + kLeft + up(2) + kAbout + up(2);
    return s + kSafetySong + kLeft + up(2);
}

// The hermit's wraps are taken and his hound joins; the arch; the singing
// stone; at the keep's gate the hound runs off.
std::string across_the_moor() {
    return up(3) + kRight + up(2) + keys({"y"}) + kAbout + up(2) + kRight + up(15) + answer("y");
}

// A new song and light; the lightless hall, light again; Unspring before
// the dart traps; the captive mage joins; the levers pulled moon, star,
// sun; a new song; the vault where magic fails and the key's chest; the
// locked door; the font; and Dusk's hall, where the Conjurer showers the
// sentries with cinders and the Magician unveils the drake; then the portal
// home and the beacon.
std::string the_keep() {
    std::string s = kSafetySong + cast("5", "GLIM") + up(4) + up() + cast("5", "GLIM");
    s += kRight + cast("6", "UNSP") + up(5) + kLeft + up(2) + kRight + up() + keys({"y"}) + kAbout + up() + kRight +
         up(2) + kLeft;
    s += up() + answer("y") + up() + answer("n") + up() + answer("y") + kAbout + up() + answer("y") + kAbout + up() +
         answer("n") + up();
    s += kSafetySong + up(2) + kLeft + up() + keys({"f", "o"}) + kAbout + up() + kLeft + up(4);
    s += fight(keys({"m", "a", "a", "a", "a", "c"}) + answer("CISP") + keys({"3", "c"}) + answer("UNVE") + keys({"2"}),
               25);
    return s + up() + answer("y") + up() + keys({"Space"});
}

// The texts the route must show, in order.
const std::vector<std::string> kMilestones = {
    "By order of the\nReeve: the\nMere-Lantern has\ngone dark.",
    "Lute is now equipped.",
    "Reeve Aldwin\nrises:",
    "Lark begins to play Safety Song.",
    "A soft glow rises.",
    "water\nThe bars rise!",
    "There is only 1 secret door within 30 feet.",
    "You see a chest!",
    "Bram gets Jade Hound.",
    "   1 Rat Mother(s) at 10 feet\n",
    "A dart of fire hits Rat Mother.",
    "You have won!",
    "The Rat Mother is\ndead.",
    // On the way back the warning has gone.
    "The stench fades.",
    "Bram gets Reeve's Writ.",
    "The Spell Sages have taught you the lore.",
    "Warm light mends Tobin.",
    "Lark gets Chain Shirt.",
    "Chain Shirt is now equipped.",
    "Hob pours spiced\ncider.",
    "The warden reads\nthe writ and\nopens the gate.",
    "Bram gets Monk's Wraps.",
    "Ash asks to join the party!",
    "Through the arch\nthe Hollow Keep\nlooms in the\nwest.",
    "The stone hums a\ndeep note.",
    "Ash leaves your party.",
    "All light dies!",
    "Ivo casts Unspring",
    "A trap is magically disabled!\nA trap is magically disabled!",
    "Mage Orla asks to join the party!",
    "The door opens.",
    "Your magic\ngutters out.",
    "Bram gets Iron Key.",
    "The key turns.",
    "You drink and\nfeel whole again.",
    "   1 Magister Dusk(s) at 10 feet\n",
    "An illusionary Dread Drake disappears!",
    "Magister Dusk dies!",
    "You have won!",
    // Bram's pack is full by now.
    "Bram has no room for Emberheart!\nNessa gets Emberheart.",
    "A portal opens.",
    "The Emberheart\nblazes in the\nlantern; the\nfen-wights flee!",
    "Mage Orla leaves your party.",
    "Eastmere is\nsaved. The End.",
};

TEST(Adventure, PlayedThroughToTheVictory) {
    AdventureGame game(VIDEO_EGA);
    const HeadlessRun run = game.run(make_party() + shopping() + to_the_cistern() + the_cistern() + back_in_town() +
                                     across_the_moor() + the_keep() + "end\n");
    ASSERT_EQ(run.status, 3) << run.err;
    const std::string shown = without_guild(run.transcript);
    size_t at = 0;
    for (const std::string& m : kMilestones) {
        const size_t found = shown.find(m, at);
        ASSERT_NE(found, std::string::npos) << "not shown after the milestone before: " << m << "\n" << shown.substr(at);
        at = found + m.size();
    }
    // Two fights, the ones the route sets: no wanderer came while the song
    // played, and nobody of the party fell.
    EXPECT_EQ(count(shown, "You have won!"), 2);
    EXPECT_EQ(count(shown, "Combat ended."), 2);
    for (const char* name : {"Bram", "Nessa", "Tobin", "Lark", "Wynn", "Ivo"})
        EXPECT_EQ(count(shown, std::string(name) + " dies!"), 0) << name;
    EXPECT_EQ(count(run.transcript, "[message]"), 0);
    EXPECT_EQ(count(run.transcript, "[disk]"), 0);
}

// Every map of the adventure loads and shows on every adapter, with the
// tables, the walls of its type and the pictures of its first squares,
// without a single box: the party of the built-in characters steps out
// onto a square of each map where a way in lands.
TEST(Adventure, EveryMapLoadsOnEveryAdapter) {
    struct Entry {
        const char* map;
        int16_t x, y, facing;  // the guild square: the party steps out the other way
    };
    const Entry entries[] = {
        {"town.map", 10, 20, FACING_NORTH},
        {"cistern.map", 1, 10, FACING_WEST},
        {"moor.map", 19, 10, FACING_EAST},
        {"keep.map", 10, 2, FACING_SOUTH},
    };
    for (uint8_t video : {VIDEO_CGA, VIDEO_EGA, VIDEO_TANDY, VIDEO_VGA})
        for (const Entry& e : entries) {
            SCOPED_TRACE(std::to_string(video) + " " + e.map);
            AdventureGame game(video);
            game.builtin_roster();
            game.start(e.map, e.x, e.y, e.facing);
            // On VGA a key that comes while a picture fades ends the fade:
            // each key waits for the pictures to show.
            const HeadlessRun run =
                game.run("wait 8s\nkey a\nwait 2s\nkey 1\nwait 2s\nkey e\nwait 2s\nkey ?\nwait 2s\nkey Space\nend\n");
            EXPECT_EQ(run.status, 3) << run.err;
            EXPECT_NE(run.transcript.find("Exit the guild.\n"), std::string::npos) << run.transcript;
            EXPECT_NE(run.transcript.find("The time is"), std::string::npos) << run.transcript;
            EXPECT_EQ(count(run.transcript, "[message]"), 0) << run.transcript;
            EXPECT_EQ(count(run.transcript, "[disk]"), 0) << run.transcript;
        }
}

// Squares off the route, visited as a new player would: the party of the
// first built-in character steps onto each from the guild and does what
// the script says; what the square must show comes in order, and what it
// must not show does not come at all.
TEST(Adventure, SquaresOffTheRouteAnswerThePlayer) {
    struct Visit {
        const char* what;
        const char* map;
        const kit::MapRows& rows;
        char mark;
        int16_t facing;
        std::string script;
        std::vector<std::string> shown;
        const char* not_shown;
        uint16_t flags = 0;  // the global flags the party brings
    };
    constexpr uint16_t kDuskSlain = 1 << kit::flag::DuskSlain, kVictory = 1 << kit::flag::Victory;
    const Visit visits[] = {
        {"a word the priestess does not know", "town.map", kit::town_rows(), 'T', FACING_NORTH, answer("gold"),
         {"lift.'\ngold\n'I cannot help\nwith that,\nchild.'\n"}, nullptr},
        {"a word she knows", "town.map", kit::town_rows(), 'T', FACING_NORTH, answer("HEAL") + keys({"Esc"}),
         {"HEAL\nWho desires Mend Wounds?\n"}, "I cannot help"},
        {"the armourer's wares, each named", "town.map", kit::town_rows(), 'A', FACING_NORTH,
         keys({"Esc", "Esc", "Esc", "Esc", "Esc"}) + keys({"1", "n"}),
         {"Chain Shirt\n\nPick a party member: \nKite Shield\n", "Leather Gloves\n\nPick",
          "Tower Shield\n\nPick a party member: Brannoc\nTower Shield costs 250 gold coins."},
         nullptr},
        {"the curio stall", "town.map", kit::town_rows(), 'Y', FACING_SOUTH, keys({"1", "n", "Esc", "Esc"}),
         {"Truthglass\n\nPick a party member: Brannoc\nTruthglass costs 180 gold coins.", "Warding Bell\n",
          "Oil of Sight\n"},
         nullptr},
        {"the hedge mage's den", "cistern.map", kit::cistern_rows(), 'm', FACING_WEST, "",
         {"You share out 240\ngold.\n", "Brannoc gets Slumber Wand."}, nullptr},
        {"the drowned pack", "cistern.map", kit::cistern_rows(), 'j', FACING_EAST, keys({"o"}),
         {"You see a chest!", "Brannoc gets Venom Dagger."}, nullptr},
        {"the giant's cave, left asleep", "moor.map", kit::moor_rows(), 'G', FACING_SOUTH, answer("n"),
         {"Something huge\nsnores.\nWake it?\nn\n"}, "Hill Giant"},
        {"the giant's cave", "moor.map", kit::moor_rows(), 'G', FACING_SOUTH, answer("y"),
         {"A hill giant\nrears up!\n", "   1 Hill Giant(s) at "}, nullptr},
        {"the drake's lair, the drake dead", "moor.map", kit::moor_rows(), 'd', FACING_NORTH, "", {"An empty lair.\n"},
         "Marsh Drake", 1 << kit::flag::DrakeSlain},
        {"the Reeve, Dusk beaten", "town.map", kit::town_rows(), 'K', FACING_NORTH, "", {"'To the beacon!'\n"},
         "Bless you", kDuskSlain},
        {"the Reeve, the lantern lit", "town.map", kit::town_rows(), 'K', FACING_NORTH, "", {"'Bless you all!'\n"},
         "beacon", kDuskSlain | kVictory},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.what);
        AdventureGame game(VIDEO_EGA);
        game.builtin_roster();
        game.start_on(v.map, v.rows, v.mark, v.facing, v.flags);
        const HeadlessRun run = game.run("wait 8s\n" + keys({"a", "1", "e"}) + v.script + "end\n");
        EXPECT_EQ(run.status, 3) << run.err;
        const std::string shown = without_guild(run.transcript);
        size_t at = 0;
        for (const std::string& s : v.shown) {
            const size_t found = shown.find(s, at);
            ASSERT_NE(found, std::string::npos) << "not shown: " << s << "\n" << shown.substr(at);
            at = found + s.size();
        }
        if (v.not_shown) {
            EXPECT_EQ(shown.find(v.not_shown), std::string::npos) << shown;
        }
        EXPECT_EQ(count(run.transcript, "[message]"), 0) << run.transcript;
    }
}

// A dwarf reads the tomb's runes every time, and the party learns from
// them once: entering again (a step into the wall beyond runs the square
// again) gives no more experience.
TEST(Adventure, TheDwarfTombTeachesOnce) {
    AdventureGame game(VIDEO_EGA);
    game.start_on("cistern.map", kit::cistern_rows(), 'g', FACING_EAST);
    const std::string dwarf = "wait 8s\n" + keys({"c", "3", "m", "1"}) + answer("Durin") + keys({"a", "1", "e"});
    const HeadlessRun run = game.run(dwarf + up() + keys({"1"}) + "end\n");
    EXPECT_EQ(run.status, 3) << run.err;
    const std::string shown = without_guild(run.transcript);
    EXPECT_EQ(count(shown, "Your dwarf reads:"), 2) << shown;
    EXPECT_NE(shown.find("Exper: 600\n"), std::string::npos) << shown;
}

}  // namespace
