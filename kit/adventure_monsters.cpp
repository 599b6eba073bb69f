// The monsters of the sample adventure: the wanderers of each map's
// difficulty, and the ones its special squares call up: guardians, allies,
// summoned beasts and phantoms, and Magister Dusk himself.
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

#include "kit/adventure_tables.h"

namespace kit {

namespace {

using Options = std::array<int16_t, 4>;
// The four entries fill the four option slots of the record in order, and here they agree, so the
// choice of slot makes no difference. Rows with a varied pattern, such as the Stone Warden's,
// spell out their own Options instead.
constexpr Options kCharge = {COMBAT_MOVE_AND_ATTACK, COMBAT_MOVE_AND_ATTACK, COMBAT_MOVE_AND_ATTACK,
                             COMBAT_MOVE_AND_ATTACK};
constexpr Options kStand = {COMBAT_ATTACK, COMBAT_ATTACK, COMBAT_ATTACK, COMBAT_ATTACK};
constexpr Options kWild = {COMBAT_RANDOM, COMBAT_RANDOM, COMBAT_RANDOM, COMBAT_RANDOM};
// Shoots or casts from afar, strikes when close.
constexpr Options kSkirmish = {COMBAT_SPECIAL_ATTACK, COMBAT_DEPENDENT_ATTACK, COMBAT_DEPENDENT_ATTACK,
                               COMBAT_DEPENDENT_ATTACK};
// Slots one and three hold the special attack and slots two and four the dependent one, where
// kSkirmish has the special attack in slot one alone.
constexpr Options kCaster = {COMBAT_SPECIAL_ATTACK, COMBAT_DEPENDENT_ATTACK, COMBAT_SPECIAL_ATTACK,
                             COMBAT_DEPENDENT_ATTACK};

// One row of the monster table, filled by position, so the order of the members is part of the
// table's format: moving or inserting one shifts the values of the rows. Members from name to gold
// have no default and every row gives them. The rest default to a monster with no extra damage,
// resistance, illusion or ranged attack, and are mostly set by the wrappers below.
struct MonsterPlan {
    const char* name;
    int16_t picture, level;
    // Kept as a plain number here; monster() checks it and packs it into the upper half of a byte.
    int distance;  // 10-foot units, 1 to 9
    int16_t moves, blows;
    Options options;
    int16_t armor_class, most;
    DICE hp, damage;
    const char* attack;
    DICE gold;
    // A row may give the extra damage right after its gold, as the Cave Spider does with
    // DAMAGE_POISON, or leave it to resists().
    int16_t extra = DAMAGE_NOTHING, resistance = 0, illusion = 0;
    int16_t ranged_kind = RANGED_NONE;
    DICE ranged_dice = make_dice(1, 2);
    int16_t ranged_range = 0;
    const char* ranged_message = "";
    int16_t ranged_extra = DAMAGE_NOTHING;
};

// Takes the row by value and returns the changed copy, so wrappers can be nested around a literal
// row. It overwrites all five ranged members at once, so a second ranged wrapper around the same
// row would replace the first.
MonsterPlan shoots(MonsterPlan s, int16_t kind, DICE dice, int16_t range, const char* message,
            int16_t extra = DAMAGE_NOTHING) {
    s.ranged_kind = kind;
    s.ranged_dice = dice;
    s.ranged_range = range;
    s.ranged_message = message;
    s.ranged_extra = extra;
    return s;
}

// A spell attack: the spell's own range decides; the record shows it too.
MonsterPlan casts(MonsterPlan s, int16_t spell, DICE dice, int16_t range, const char* message) {
    // The spell is stored as its table position added to RANGED_SPELL: kFlameDart is 1, so the
    // Hedge Mage gets RANGED_SPELL + 1. Reordering the Spell names without the spell table would
    // therefore give casters other spells. The dice are the monster's own figure: Magister Dusk's
    // record holds 2d4 for Shadow Bolt, while the spell table holds 2d6.
    return shoots(s, int16_t(RANGED_SPELL + spell), dice, range, message);
}

MonsterPlan resists(MonsterPlan s, int16_t percent, int16_t extra = DAMAGE_NOTHING) {
    s.resistance = percent;
    // The extra damage is replaced only when one is named, so a row that already carries one keeps
    // it when wrapped for resistance alone. For the same reason DAMAGE_NOTHING cannot be used here
    // to clear it.
    if (extra != DAMAGE_NOTHING) s.extra = extra;
    return s;
}

// Sets only the illusion mark; hit points, damage and the rest stay as the row gives them, and
// extra damage such as the Weeping Maid's DAMAGE_INSANITY is kept.
MonsterPlan illusion(MonsterPlan s) {
    s.illusion = 1;
    return s;
}

// Refuses a text that would not leave room for a terminating zero, rather than letting it be cut:
// a field of 16 bytes takes at most 15 characters. The exception stops the whole table from being
// built.
void set_short_text(char* field, size_t size, const char* text) {
    if (std::strlen(text) >= size) throw std::logic_error(std::string("monster text too long: ") + text);
    set_text_field(field, int(size), text);
}

MONSTER monster(const MonsterPlan& s) {
    // The upper limit keeps the shifted value within a byte with room to spare, and zero is
    // refused, so each monster starts at least one unit away.
    if (s.distance < 1 || s.distance > 9) throw std::logic_error(std::string("bad distance: ") + s.name);
    // Starts with every member zeroed, so whatever is not assigned below has a known value.
    MONSTER m{};
    set_short_text(m.name, sizeof m.name, s.name);
    // The distance goes into the upper four bits and the lower four stay zero: 5 becomes 50h, and
    // the largest, 9, becomes 90h.
    m.start_distance = uint8_t(s.distance << 4);
    m.moves = s.moves;
    m.attack_rate = s.blows;
    m.illusion = s.illusion;
    m.picture = s.picture;
    for (int i = 0; i < 4; ++i) m.combat_options[i] = s.options[i];
    m.extra_damage = s.extra;
    m.armor_class = s.armor_class;
    m.max_appearing = s.most;
    m.hp_dice = s.hp;
    m.damage_dice = s.damage;
    set_short_text(m.attack_message, sizeof m.attack_message, s.attack);
    m.resistance = s.resistance;
    // The ranged members are copied for every monster. One without a ranged attack carries
    // RANGED_NONE along with the default 1d2, range 0 and an empty message.
    m.ranged_dice = s.ranged_dice;
    m.ranged_extra_damage = s.ranged_extra;
    m.ranged_range = s.ranged_range;
    set_short_text(m.ranged_message, sizeof m.ranged_message, s.ranged_message);
    m.ranged_kind = s.ranged_kind;
    m.level = s.level;
    m.gold_dice = s.gold;
    return m;
}

DICE d(int count, int sides) { return make_dice(count, sides); }

// Picture numbers of the animated pictures.
enum Picture : int16_t {
    // The values count up from 0, so kOrc is 0 and kDog is 5, and a new name in the middle would
    // change the picture of those after it. They are separate from the table positions in Monster:
    // kOgrePic is a picture, kOgre a row.
    kOrc, kGoodWizard, kRedDragon, kGreenDragon, kBlackDragon, kDog, kDarkWarrior, kOgrePic, kGhost, kSlime,
    kTroll, kGirl, kGiant, kGriffinPic, kLizard, kDarkWizard, kRat, kMinotaur, kGnome, kGuard, kGoblin, kGolem,
    kAssassin, kDarkConjurer, kSkeletonPic, kSpider, kVampirePic, kBarbarian, kChest, kGoodConjurer, kWarriorPic,
    kPaladinPic, kRoguePic, kTorvPic, kHunterPic, kMonkPic, kMagePic, kArchmagePic
};

}  // namespace

std::vector<MONSTER> adventure_monsters() {
    // Rows must stand in the order of the Monster names, since those names are used as positions
    // in the result. The array size catches a surplus row but not two swapped ones. The rows for
    // Ash and Mage Orla must also keep the exact spelling of kAshName and kOrlaName. Wrappers work
    // from the inside out: for the Vampire, casts() sets Wither as the ranged attack, then
    // resists() adds 30 percent and puts the level drain on the ordinary attack, not the ranged
    // one.
    const MonsterPlan plans[kMonsterCount] = {
        // Level 0.
        {"Cutpurse", kRoguePic, 0, 2, 1, 1, kCharge, 8, 3, d(2, 6), d(1, 4), "stabs at", d(3, 6)},
        {"Brawler", kBarbarian, 0, 1, 1, 1, kStand, 9, 2, d(3, 6), d(1, 4), "punches", d(2, 6)},
        {"Sellsword", kWarriorPic, 0, 2, 1, 1, kCharge, 7, 2, d(3, 8), d(1, 6), "slashes at", d(4, 6)},
        {"Mangy Cur", kDog, 0, 3, 2, 1, kWild, 8, 4, d(1, 8), d(1, 4), "snaps at", d(1, 2)},
        // Level 1.
        {"Giant Rat", kRat, 1, 1, 2, 1, kCharge, 9, 6, d(2, 4), d(1, 4), "bites at", d(1, 4)},
        resists({"Cistern Ooze", kSlime, 1, 1, 1, 1, kStand, 9, 2, d(3, 8), d(1, 6), "oozes over", d(2, 4)}, 10,
                DAMAGE_ITEM_ZOT),
        shoots({"Goblin Sneak", kGoblin, 1, 4, 1, 1, kSkirmish, 8, 5, d(2, 6), d(1, 6), "cuts at", d(2, 8)},
               RANGED_ONE_FOE, d(1, 4), 3, "throws a dart"),
        resists({"Skeleton", kSkeletonPic, 1, 2, 1, 1, kCharge, 7, 4, d(2, 8), d(1, 6), "claws at", d(1, 6)}, 10),
        {"Cave Spider", kSpider, 1, 3, 2, 1, kWild, 8, 3, d(2, 6), d(1, 4), "bites at", d(1, 4), DAMAGE_POISON},
        casts({"Hedge Mage", kMagePic, 1, 5, 1, 1, kCaster, 9, 2, d(2, 6), d(1, 4), "strikes at", d(4, 6)}, kFlameDart,
              d(1, 8), 4, "points at you"),
        {"Mad Hermit", kMonkPic, 1, 2, 2, 2, kCharge, 7, 1, d(3, 8), d(1, 4), "kicks at", d(2, 4)},
        // Level 2.
        {"Moor Wolf", kDog, 2, 5, 3, 1, kCharge, 7, 6, d(3, 6), d(1, 6), "bites at", d(1, 2)},
        {"Orc Raider", kOrc, 2, 4, 1, 1, kCharge, 7, 5, d(3, 8), d(1, 8), "hacks at", d(3, 8)},
        resists(shoots({"Bog Lizard", kLizard, 2, 3, 1, 1, kWild, 6, 2, d(4, 6), d(1, 8), "bites at", d(2, 8)},
                       RANGED_GROUP, d(1, 6), 2, "spits bile"),
                5),
        shoots({"Poacher", kHunterPic, 2, 6, 1, 1, kSkirmish, 7, 3, d(3, 6), d(1, 6), "stabs at", d(3, 10)},
               RANGED_ONE_FOE, d(1, 8), 6, "shoots at"),
        resists(casts({"Fen Wraith", kGhost, 2, 4, 2, 1, kCaster, 5, 2, d(3, 8), d(1, 6), "chills", d(2, 10)}, kDread,
                      d(1, 2), 4, "wails"),
                30),
        resists(casts({"Gnome Rascal", kGnome, 2, 5, 1, 1, kCaster, 6, 3, d(2, 6), d(1, 4), "pokes at", d(4, 8)},
                      kSlumber, d(1, 2), 3, "hums softly"),
                20),
        casts({"Mad Piper", kTorvPic, 2, 5, 1, 1, kSkirmish, 8, 1, d(3, 8), d(1, 6), "swings at", d(3, 12)}, kFalter,
              d(1, 2), 4, "pipes a jig"),
        illusion({"Weeping Maid", kGirl, 2, 2, 1, 1, kCharge, 8, 1, d(3, 8), d(1, 6), "clutches at", d(1, 2),
                  DAMAGE_INSANITY}),
        illusion({"Mist Knight", kPaladinPic, 2, 3, 2, 1, kCharge, 4, 3, d(4, 8), d(1, 8), "cuts at", d(1, 2)}),
        // Level 3.
        {"Dusk's Sentry", kDarkWarrior, 3, 1, 1, 1, kCharge, 5, 4, d(4, 8), d(1, 8), "hacks at", d(3, 10)},
        {"Ogre", kOgrePic, 3, 3, 1, 1, kCharge, 6, 2, d(6, 8), d(2, 6), "clubs", d(4, 10)},
        resists(casts({"Shadow Adept", kDarkConjurer, 3, 6, 1, 1, kCaster, 8, 2, d(3, 8), d(1, 4), "strikes at",
                       d(4, 12)},
                      kCinderSpray, d(1, 6), 3, "flings ash"),
                20),
        resists({"Stone Warden", kGolem, 3, 2, 1, 1,
                 Options{COMBAT_ATTACK, COMBAT_MOVE_AND_ATTACK, COMBAT_ATTACK, COMBAT_MOVE_AND_ATTACK}, 3, 1,
                 d(6, 10), d(2, 6), "pounds", d(1, 2)},
                60),
        casts({"Hexer", kDarkWizard, 3, 6, 1, 1, kCaster, 7, 2, d(3, 8), d(1, 6), "strikes at", d(5, 10)},
              kShadowBolt, d(2, 6), 5, "hisses a hex"),
        {"Gaoler", kGuard, 3, 2, 1, 2, kCharge, 5, 1, d(5, 8), d(1, 8), "lashes at", d(4, 10)},
        // Called up by special squares, spells and items.
        {"Rat Mother", kRat, 4, 1, 1, 1, kCharge, 9, 1, d(3, 8), d(1, 4), "bites at", d(6, 10)},
        {"Ash", kDog, 4, 1, 3, 1, kCharge, 6, 1, d(4, 8), d(1, 6), "bites at", d(1, 2)},
        {"Spirit Hound", kDog, 5, 1, 3, 1, kCharge, 5, 1, d(3, 8), d(2, 6), "bites at", d(1, 2)},
        illusion({"Phantom Guard", kPaladinPic, 5, 1, 2, 1, kCharge, 3, 1, d(5, 8), d(2, 8), "cuts at", d(1, 2)}),
        {"Mage Orla", kGoodConjurer, 4, 1, 1, 1, kCharge, 7, 1, d(3, 8), d(1, 4), "strikes at", d(1, 2)},
        resists(casts({"Magister Dusk", kArchmagePic, 6, 1, 1, 1,
                       Options{COMBAT_SPECIAL_ATTACK, COMBAT_SPECIAL_ATTACK, COMBAT_DEPENDENT_ATTACK,
                               COMBAT_SPECIAL_ATTACK},
                       4, 1, d(6, 8), d(1, 6), "strikes at", d(20, 10)},
                      kShadowBolt, d(2, 4), 5, "speaks a word"),
                25),
        illusion({"Dread Drake", kBlackDragon, 5, 1, 1, 1, kStand, 5, 1, d(5, 8), d(1, 10), "rakes", d(1, 2)}),
        resists({"Bog Troll", kTroll, 5, 2, 1, 2, kCharge, 5, 1, d(6, 10), d(2, 6), "claws at", d(8, 10)}, 10),
        {"Griffin", kGriffinPic, 5, 6, 4, 2, kCharge, 5, 2, d(5, 10), d(1, 10), "tears at", d(1, 2)},
        shoots({"Hill Giant", kGiant, 6, 5, 1, 1, kSkirmish, 4, 1, d(8, 10), d(3, 6), "stamps on", d(10, 10)},
               RANGED_ONE_FOE, d(2, 8), 5, "hurls a rock"),
        resists(shoots({"Marsh Drake", kGreenDragon, 7, 3, 2, 2, kWild, 3, 1, d(10, 10), d(2, 8), "bites at",
                        d(40, 10)},
                       RANGED_GROUP, d(3, 6), 3, "spits acid"),
                30),
        resists(shoots({"Ember Drake", kRedDragon, 8, 4, 2, 2, kWild, 2, 1, d(12, 10), d(2, 8), "bites at",
                        d(50, 10)},
                       RANGED_GROUP, d(4, 6), 4, "breathes fire"),
                40),
        {"Horned Brute", kMinotaur, 5, 2, 2, 2, kCharge, 5, 1, d(7, 8), d(2, 6), "gores", d(6, 10)},
        {"Night Blade", kAssassin, 5, 2, 2, 1, kCharge, 6, 1, d(3, 8), d(1, 6), "stabs at", d(8, 10),
         DAMAGE_CRITICAL_HIT},
        resists(casts({"Vampire", kVampirePic, 6, 3, 2, 1, kCaster, 3, 1, d(7, 8), d(1, 8), "bites at", d(10, 10)},
                      kWither, d(1, 2), 3, "stares"),
                30, DAMAGE_LEVEL_DRAIN),
        resists({"Biting Chest", kChest, 5, 1, 0, 2, kStand, 5, 1, d(4, 8), d(1, 8), "bites at", d(10, 10)}, 20),
        illusion({"Phantom Sage", kGoodWizard, 5, 1, 1, 1, kCharge, 5, 1, d(4, 8), d(2, 6), "strikes at", d(1, 2)}),
    };
    std::vector<MONSTER> monsters;
    // Converts in table order, so the index of a record equals its Monster value. One bad row
    // throws and no list is returned.
    for (const MonsterPlan& s : plans) monsters.push_back(monster(s));
    return monsters;
}

}  // namespace kit
