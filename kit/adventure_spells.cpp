// The spells of the sample adventure: seven levels in each of the five
// schools, covering every effect, target kind, range kind and duration.
#include <cstring>
#include <stdexcept>
#include <string>

#include "kit/adventure_tables.h"

namespace kit {

namespace {

// One row of the spell table, filled by position. Everything from code to message must be given;
// range, range kind and parameter default to zero, RANGE_NORMAL and zero, and are set through the
// two wrappers below, so a row shows at a glance whether it uses them.
struct SpellPlan {
    const char* code;
    const char* name;
    int16_t school, level, cost;
    // The effect and the target are chosen separately, so one effect serves several spells:
    // EFFECT_PARALYZE is Hold Foe on a single target, Slumber on a group and Deep Slumber on all
    // groups.
    int16_t effect, target;
    DICE dice;
    int16_t duration;
    // In the table, spells with TARGET_NONE have a complete sentence, such as "Traps fall still.",
    // while those with a target have an open phrase without a final stop, such as "Frost grips". A
    // new row should follow its target kind.
    const char* message;
    // What the parameter holds depends on the effect: the size of a bonus for armor class and
    // hits, a Monster value for the summoning spells.
    int16_t range = 0, range_kind = RANGE_NORMAL, parameter = 0;
};

// Works on a copy and sets range and range kind together, so leaving out the kind puts it back to
// RANGE_NORMAL. The parameter is untouched, which lets this be combined with with_parameter() in
// either order.
SpellPlan ranged(SpellPlan s, int16_t range, int16_t kind = RANGE_NORMAL) {
    s.range = range;
    s.range_kind = kind;
    return s;
}

// Changes only the parameter, so a range set by an inner ranged() survives. Negative values are
// allowed: Falter uses -2 with the same hit bonus effect that Battle Focus uses with 2.
SpellPlan with_parameter(SpellPlan s, int16_t parameter) {
    s.parameter = parameter;
    return s;
}

// Turns a row into the engine's record, refusing a code or message of the wrong length by
// throwing. The record is zeroed first, so members not assigned here are zero.
SPELL spell(const SpellPlan& s) {
    // The code must have exactly four characters, as in "GLIM"; three or five both stop the table
    // from being built. The check counts characters only and does not look at whether they are
    // letters.
    if (std::strlen(s.code) != 4) throw std::logic_error(std::string("spell code not 4 letters: ") + s.code);
    SPELL sp{};
    set_text_field(sp.name, sizeof sp.name, s.name);
    set_text_field(sp.code, sizeof sp.code, s.code);
    sp.school = s.school;
    sp.level = s.level;
    sp.cost = s.cost;
    // Stays 0 for rows not wrapped in ranged(), such as Mend Wounds and the other healing spells.
    sp.range = s.range;
    sp.range_kind = s.range_kind;
    sp.effect = s.effect;
    sp.target = s.target;
    // Copied whatever the effect, so a spell without a roll of its own still carries the 1d2 of
    // kNoDice.
    sp.dice = s.dice;
    sp.duration = s.duration;
    // For Call Hound this is the position of the Spirit Hound in the monster table, so the Monster
    // names and that table have to stay in step for the right beast to come.
    sp.parameter = s.parameter;
    // A message as long as the field is already refused, because the terminating zero needs a byte
    // too: a field of 20 bytes would take 19 characters.
    if (std::strlen(s.message) >= sizeof sp.message) throw std::logic_error(std::string("message too long: ") + s.message);
    set_text_field(sp.message, sizeof sp.message, s.message);
    return sp;
}

// Fills the dice position in rows whose effect is given no roll, since that member has no default
// and the duration and message come after it. It is an ordinary 1d2 and not an empty value, so it
// cannot serve as a test for whether a spell uses dice.
constexpr DICE kNoDice = make_dice(1, 2);

}  // namespace

// Builds a fresh list on each call, with every record at the index named by its Spell value. Other
// tables rely on that: the monsters that cast store such an index in their ranged kind.
std::vector<SPELL> adventure_spells() {
    // The rows must follow the Spell names one for one, school by school and by rising level
    // within a school. A row too many does not compile, but two swapped rows would, and every user
    // of those names would then get the wrong spell. Falter shows how wrappers nest: the inner
    // ranged() gives it range 4 and RANGE_NORMAL, then with_parameter() adds -2. When a range
    // changes here, the monsters that cast the spell repeat it in their own rows: the Hedge Mage
    // states Flame Dart's 4.
    const SpellPlan plans[kSpellCount] = {
        // Conjurer: fire, healing and hounds.
        {"GLIM", "Glimmer", SCHOOL_CONJURER, 1, 2, EFFECT_LIGHT, TARGET_NONE, kNoDice, DURATION_LONG,
         "A soft glow rises."},
        ranged({"FLDA", "Flame Dart", SCHOOL_CONJURER, 1, 2, EFFECT_DAMAGE, TARGET_SINGLE, make_dice(1, 8),
                DURATION_ONE_TURN, "A dart of fire hits"},
               4),
        {"MEND", "Mend Wounds", SCHOOL_CONJURER, 2, 3, EFFECT_HEAL, TARGET_SINGLE, make_dice(2, 6), DURATION_ONE_TURN,
         "Warm light mends"},
        ranged({"CISP", "Cinder Spray", SCHOOL_CONJURER, 2, 4, EFFECT_DAMAGE, TARGET_GROUP, make_dice(2, 6),
                DURATION_ONE_TURN, "Cinders shower"},
               3),
        with_parameter({"CALL", "Call Hound", SCHOOL_CONJURER, 3, 6, EFFECT_SUMMON_MONSTER, TARGET_NONE, kNoDice,
                        DURATION_MEDIUM, "A grey hound appears!"},
                       kSpiritHound),
        {"CUVE", "Cure Venom", SCHOOL_CONJURER, 3, 5, EFFECT_CURE_POISON, TARGET_GROUP, kNoDice, DURATION_ONE_TURN,
         "The venom leaves"},
        ranged({"BLAZ", "Blazing Ring", SCHOOL_CONJURER, 4, 9, EFFECT_DAMAGE, TARGET_ALL_GROUPS, make_dice(3, 6),
                DURATION_ONE_TURN, "A ring of fire burns"},
               3, RANGE_DOUBLE),
        {"RENE", "Renewal", SCHOOL_CONJURER, 5, 10, EFFECT_HEAL, TARGET_GROUP, make_dice(4, 8), DURATION_ONE_TURN,
         "New strength fills"},
        with_parameter({"SKIN", "Stone Skin", SCHOOL_CONJURER, 6, 12, EFFECT_ARMOR_CLASS_BONUS, TARGET_GROUP,
                        kNoDice, DURATION_LONG, "Skin hardens on"},
                       4),
        ranged({"SUNF", "Sunfire", SCHOOL_CONJURER, 7, 20, EFFECT_DAMAGE, TARGET_ALL_GROUPS, make_dice(8, 8),
                DURATION_ONE_TURN, "Sunfire sears"},
               5, RANGE_DOUBLE),
        // Magician: the mind, the eye and the ward.
        {"UNSP", "Unspring", SCHOOL_MAGICIAN, 1, 3, EFFECT_TRAP_DESTRUCTION, TARGET_NONE, kNoDice, DURATION_SHORT,
         "Traps fall still."},
        with_parameter({"KEEN", "Keen Eye", SCHOOL_MAGICIAN, 1, 2, EFFECT_HIT_BONUS, TARGET_GROUP, kNoDice,
                        DURATION_COMBAT, "Eyes sharpen for"},
                       1),
        ranged({"SEEK", "Seek Hidden", SCHOOL_MAGICIAN, 1, 2, EFFECT_SECRET_DOOR_DETECTION, TARGET_NONE, kNoDice,
                DURATION_ONE_TURN, "You search the walls."},
               3),
        ranged({"UNVE", "Unveil", SCHOOL_MAGICIAN, 2, 4, EFFECT_DISPEL_ILLUSION, TARGET_GROUP, kNoDice,
                DURATION_ONE_TURN, "Truth strips"},
               4),
        ranged({"SLUM", "Slumber", SCHOOL_MAGICIAN, 2, 4, EFFECT_PARALYZE, TARGET_GROUP, kNoDice, DURATION_COMBAT,
                "Sleep falls on"},
               3),
        with_parameter({"MUSE", "Muse's Gift", SCHOOL_MAGICIAN, 2, 4, EFFECT_REGENERATE_SONGS, TARGET_GROUP, kNoDice,
                        DURATION_ONE_TURN, "Song returns to"},
                       2),
        {"FARS", "Far Sight", SCHOOL_MAGICIAN, 3, 4, EFFECT_SCRY_SIGHT, TARGET_NONE, kNoDice, DURATION_ONE_TURN,
         "Your mind soars up."},
        with_parameter({"WARD", "Ward", SCHOOL_MAGICIAN, 3, 5, EFFECT_ARMOR_CLASS_BONUS, TARGET_SINGLE, kNoDice,
                        DURATION_MEDIUM, "A shimmer guards"},
                       3),
        ranged({"HOLD", "Hold Foe", SCHOOL_MAGICIAN, 4, 6, EFFECT_PARALYZE, TARGET_SINGLE, kNoDice, DURATION_COMBAT,
                "Unseen chains bind"},
               5),
        {"CLMI", "Clear Mind", SCHOOL_MAGICIAN, 4, 6, EFFECT_CURE_INSANITY, TARGET_GROUP, kNoDice, DURATION_ONE_TURN,
         "Calm settles on"},
        ranged({"PHAS", "Phase Step", SCHOOL_MAGICIAN, 5, 8, EFFECT_PHASE_DOOR, TARGET_NONE, kNoDice,
                DURATION_ONE_TURN, "The wall grows thin."},
               1),
        ranged({"UNBI", "Unbinding", SCHOOL_MAGICIAN, 6, 10, EFFECT_DISPEL_MAGIC, TARGET_GROUP, kNoDice,
                DURATION_ONE_TURN, "Spells unravel on"},
               4),
        ranged({"DEEP", "Deep Slumber", SCHOOL_MAGICIAN, 7, 14, EFFECT_PARALYZE, TARGET_ALL_GROUPS, kNoDice,
                DURATION_COMBAT, "Deep sleep takes"},
               4, RANGE_DOUBLE),
        // Sorcerer: frost, venom and dread.
        ranged({"CHIL", "Chill Touch", SCHOOL_SORCERER, 1, 2, EFFECT_DAMAGE, TARGET_SINGLE, make_dice(1, 8),
                DURATION_ONE_TURN, "Frost grips"},
               1),
        with_parameter(ranged({"FALT", "Falter", SCHOOL_SORCERER, 1, 3, EFFECT_HIT_BONUS, TARGET_GROUP, kNoDice,
                               DURATION_COMBAT, "Hands tremble in"},
                              4),
                       -2),
        ranged({"VENO", "Venom Cloud", SCHOOL_SORCERER, 2, 5, EFFECT_POISON, TARGET_GROUP, kNoDice, DURATION_SHORT,
                "Green fumes choke"},
               3),
        ranged({"SHAD", "Shadow Bolt", SCHOOL_SORCERER, 2, 4, EFFECT_DAMAGE, TARGET_SINGLE, make_dice(2, 6),
                DURATION_ONE_TURN, "Shadow strikes"},
               5, RANGE_DOUBLE),
        ranged({"DREA", "Dread", SCHOOL_SORCERER, 3, 5, EFFECT_CAUSE_INSANITY, TARGET_SINGLE, kNoDice,
                DURATION_COMBAT, "Terror grips"},
               4),
        ranged({"WITH", "Wither", SCHOOL_SORCERER, 4, 7, EFFECT_DRAIN_LEVEL, TARGET_SINGLE, kNoDice,
                DURATION_ONE_TURN, "Life drains from"},
               3),
        ranged({"YEAR", "Years' Touch", SCHOOL_SORCERER, 4, 7, EFFECT_AGE, TARGET_SINGLE, kNoDice, DURATION_ONE_TURN,
                "Years fall upon"},
               1),
        ranged({"STGZ", "Stone Gaze", SCHOOL_SORCERER, 5, 9, EFFECT_FLESH_TO_STONE, TARGET_SINGLE, kNoDice,
                DURATION_PERMANENT, "Stone creeps over"},
               3),
        ranged({"CROT", "Creeping Rot", SCHOOL_SORCERER, 6, 10, EFFECT_DAMAGE, TARGET_SINGLE, make_dice(1, 4),
                DURATION_CONTINUOUS, "A rot takes hold of"},
               3),
        ranged({"DOOM", "Doomword", SCHOOL_SORCERER, 7, 16, EFFECT_KILL, TARGET_GROUP, kNoDice, DURATION_ONE_TURN,
                "A dark word falls on"},
               3),
        // Wizard: storms and the return of what was lost.
        ranged({"STBO", "Storm Bolt", SCHOOL_WIZARD, 1, 3, EFFECT_DAMAGE, TARGET_SINGLE, make_dice(3, 6),
                DURATION_ONE_TURN, "Lightning strikes"},
               6, RANGE_DOUBLE),
        with_parameter({"FOCU", "Battle Focus", SCHOOL_WIZARD, 2, 4, EFFECT_HIT_BONUS, TARGET_GROUP, kNoDice,
                        DURATION_COMBAT, "Focus fills"},
                       2),
        {"REST", "Restore", SCHOOL_WIZARD, 3, 8, EFFECT_RESTORE_LEVELS, TARGET_SINGLE, kNoDice, DURATION_ONE_TURN,
         "Strength returns to"},
        {"FLES", "Unstone", SCHOOL_WIZARD, 4, 8, EFFECT_STONE_TO_FLESH, TARGET_SINGLE, kNoDice, DURATION_ONE_TURN,
         "Stone cracks from"},
        {"RAIS", "Raise Dead", SCHOOL_WIZARD, 5, 15, EFFECT_RESURRECT, TARGET_SINGLE, make_dice(2, 8),
         DURATION_ONE_TURN, "Life returns to"},
        with_parameter({"PHAN", "Conjure Phantom", SCHOOL_WIZARD, 6, 12, EFFECT_SUMMON_ILLUSION, TARGET_NONE, kNoDice,
                        DURATION_MEDIUM, "A phantom rises!"},
                       kPhantomGuard),
        ranged({"TEMP", "Tempest", SCHOOL_WIZARD, 7, 20, EFFECT_DAMAGE, TARGET_ALL_GROUPS, make_dice(10, 6),
                DURATION_ONE_TURN, "A tempest lashes"},
               5, RANGE_DOUBLE),
        // Archmage: the soul, the body and the ending of magic.
        {"CLEA", "Cleanse Soul", SCHOOL_ARCHMAGE, 1, 4, EFFECT_DISPOSSESS, TARGET_SINGLE, kNoDice, DURATION_ONE_TURN,
         "Shadows flee from"},
        {"FREE", "Free Limbs", SCHOOL_ARCHMAGE, 2, 5, EFFECT_CURE_PARALYSIS, TARGET_GROUP, kNoDice,
         DURATION_ONE_TURN, "Limbs loosen on"},
        {"EVER", "Everlight", SCHOOL_ARCHMAGE, 2, 6, EFFECT_LIGHT, TARGET_NONE, kNoDice, DURATION_INDEFINITE,
         "A steady light wakes."},
        {"YOUT", "Youth", SCHOOL_ARCHMAGE, 3, 10, EFFECT_YOUTH, TARGET_SINGLE, kNoDice, DURATION_ONE_TURN,
         "Youth returns to"},
        with_parameter({"BULW", "Bulwark", SCHOOL_ARCHMAGE, 4, 12, EFFECT_ARMOR_CLASS_BONUS, TARGET_GROUP, kNoDice,
                        DURATION_LONG, "A bulwark rises over"},
                       5),
        ranged({"DOMI", "Dominate", SCHOOL_ARCHMAGE, 5, 12, EFFECT_POSSESS, TARGET_SINGLE, kNoDice, DURATION_COMBAT,
                "Your will binds"},
               3),
        {"NULL", "Nullify", SCHOOL_ARCHMAGE, 6, 15, EFFECT_DISPEL_MAGIC, TARGET_NONE, kNoDice, DURATION_ONE_TURN,
         "All magic falls away."},
        ranged({"ANNI", "Annihilate", SCHOOL_ARCHMAGE, 7, 30, EFFECT_KILL, TARGET_ALL_GROUPS, kNoDice,
                DURATION_ONE_TURN, "Ruin falls upon"},
               4, RANGE_DOUBLE),
    };
    std::vector<SPELL> spells;
    // The order is kept, and the first row that fails its checks ends the build with an exception,
    // so a caller never sees a partial table.
    for (const SpellPlan& s : plans) spells.push_back(spell(s));
    return spells;
}

}  // namespace kit
