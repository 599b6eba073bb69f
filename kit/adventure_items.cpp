// The items of the sample adventure: the shop's starting gear, the town's
// stalls, the quest's keys and the treasure of its dungeons.
#include <stdexcept>
#include <string>

#include "kit/adventure_tables.h"

namespace kit {

namespace {

// Class bits of an item's class mask.
constexpr uint8_t kWarrior = 0x80, kPaladin = 0x04, kRogue = 0x10, kTorv = 0x08, kHunter = 0x02, kMonk = 0x01,
                  kLowerMages = 0x40, kUpperMages = 0x20;
// The eight class bits fill the byte, so kAnyone is their union. kMages is 0x60, which makes
// kNotMages 0x9F; kArmoured is 0x9E, the same set without the monk.
constexpr uint8_t kAnyone = 0xFF, kKnights = kWarrior | kPaladin, kMages = kLowerMages | kUpperMages,
                  kNotMages = kAnyone & ~kMages, kArmoured = kKnights | kRogue | kTorv | kHunter;

// No limit on an item's uses.
constexpr int16_t kUnlimited = 255;

// A short form of an item, in which the first four fields are given for every item and the rest
// have defaults. The helpers below fill it by position, so the order of the fields matters.
struct ItemPlan {
    const char* name;
    int16_t type;
    uint8_t classes;
    int16_t price;
    // Items that are no weapon keep this default, and item() copies it into their record as well.
    DICE dice = make_dice(1, 2);
    int16_t armor = 0, hit = 0;
    // A spell of -1 means none, since 0 could be a spell's number. The uses are charges for a
    // caster item and the number of pieces for a missile.
    int16_t spell = -1, uses = 0;
    int16_t extra = DAMAGE_NOTHING, chance = 0;
    const char* attack = "";
    const char* hit_verb = "";
};

// Turns a plan into the engine's record. The record starts zeroed, so a field without a
// counterpart in the plan stays zero.
ITEM item(const ItemPlan& s) {
    ITEM it{};
    // Fourteen characters still pass, as "Leather Jerkin" does; a fifteenth stops the build of the
    // table instead of giving a cut name.
    if (std::string(s.name).size() > 14) throw std::logic_error(std::string("item name too long: ") + s.name);
    set_text_field(it.name, sizeof it.name, s.name);
    it.uses = s.uses;
    it.damage_dice = s.dice;
    it.armor_bonus = s.armor;
    it.hit_bonus = s.hit;
    it.extra_damage = s.extra;
    it.extra_chance = s.chance;
    it.item_type = s.type;
    it.spell = s.spell;
    it.class_mask = s.classes;
    it.price = s.price;
    set_text_field(it.attack_verb, sizeof it.attack_verb, s.attack);
    set_text_field(it.hit_verb, sizeof it.hit_verb, s.hit_verb);
    return it;
}

ItemPlan weapon(const char* name, uint8_t classes, int16_t price, DICE dice, const char* attack = "swings at") {
    ItemPlan s{name, ITEM_HAND_WEAPON, classes, price, dice};
    s.attack = attack;
    s.hit_verb = "and hits for";
    return s;
}

// Serves for whatever has neither dice nor a spell of its own: armour and rings, but also bows,
// the lute and the quest's papers and keys, which pass an armor of 0.
ItemPlan worn(const char* name, int16_t type, uint8_t classes, int16_t price, int16_t armor, int16_t hit = 0) {
    ItemPlan s{name, type, classes, price};
    s.armor = armor;
    s.hit = hit;
    return s;
}

// Sets no armor or hit bonus; an item that needs one as well gets it afterwards, as the Mage's
// Mantle does.
ItemPlan caster(const char* name, int16_t type, uint8_t classes, int16_t price, int16_t spell, int16_t uses) {
    ItemPlan s{name, type, classes, price};
    s.spell = spell;
    s.uses = uses;
    return s;
}

// Takes no class mask, because missiles are open to every class. The count goes into the uses, so
// a bundle of Arrows has 20.
ItemPlan missile(const char* name, int16_t type, int16_t price, DICE dice, int16_t count, const char* attack,
             const char* hit_verb) {
    ItemPlan s{name, type, kAnyone, price, dice};
    s.uses = count;
    s.attack = attack;
    s.hit_verb = hit_verb;
    return s;
}

// Works on a copy and returns it, so it can wrap any other helper. It always sets the hit bonus,
// even to its default of 0, and so wipes out one set earlier; pass it here instead. The Longsword
// uses it for that alone, with no extra damage and a chance of 0.
ItemPlan with(ItemPlan s, int16_t extra, int16_t chance, int16_t hit = 0) {
    s.extra = extra;
    s.chance = chance;
    s.hit = hit;
    return s;
}

}  // namespace

std::vector<ITEM> adventure_items() {
    // The list must have exactly kItemCount entries. One too many does not compile, while one too
    // few leaves a plan with a null name, from which item() cannot make a string.
    const ItemPlan plans[kItemCount] = {
        // Halbo's shop: what a new party can pay for.
        weapon("Short Sword", kNotMages, 25, make_dice(1, 6)),
        weapon("Oak Staff", kAnyone, 6, make_dice(1, 4)),
        worn("Buckler", ITEM_SHIELD, kNotMages, 15, 1),
        worn("Leather Jerkin", ITEM_ARMOR, kNotMages, 30, 2),
        worn("Quilted Robe", ITEM_ARMOR, kAnyone, 12, 1),
        worn("Iron Cap", ITEM_HELM, kNotMages, 18, 1),
        caster("Lantern", ITEM_MISCELLANEOUS, kAnyone, 20, kGlimmer, 6),
        worn("Lute", ITEM_INSTRUMENT, kTorv, 35, 0),
        caster("Herb Satchel", ITEM_MISCELLANEOUS, kAnyone, 25, kMendWounds, 4),
        // The armourer's yard and the fletcher's stall.
        worn("Chain Shirt", ITEM_ARMOR, kArmoured, 120, 3),
        worn("Kite Shield", ITEM_SHIELD, kKnights, 70, 2),
        with(weapon("Longsword", kKnights | kHunter, 110, make_dice(1, 10)), DAMAGE_NOTHING, 0, 1),
        worn("Leather Gloves", ITEM_GLOVES, kAnyone, 20, 0, 1),
        worn("Hunting Bow", ITEM_BOW, kNotMages, 40, 0),
        missile("Arrows", ITEM_ARROW, 10, make_dice(1, 6), 20, "shoots at", "and hits for"),
        missile("Throwing Knife", ITEM_THROWN_WEAPON, 15, make_dice(1, 4), 6, "throws a knife at", "and hits for"),
        missile("Fire Flask", ITEM_THROWN_WEAPON, 30, make_dice(2, 6), 2, "hurls a flask at", "which bursts for"),
        // The quest: no use, no worth to the shop.
        worn("Reeve's Writ", ITEM_MISCELLANEOUS, kAnyone, 0, 0),
        worn("Iron Key", ITEM_MISCELLANEOUS, kAnyone, 0, 0),
        caster("Emberheart", ITEM_MISCELLANEOUS, kAnyone, 0, kEverlight, kUnlimited),
        // Treasure.
        caster("Silver Flute", ITEM_INSTRUMENT, kTorv, 400, kMusesGift, 3),
        caster("Jade Hound", ITEM_FIGURINE, kAnyone, 300, kCallHound, 2),
        caster("Mist Idol", ITEM_FIGURINE, kAnyone, 250, kConjurePhantom, 1),
        worn("Warding Ring", ITEM_RING, kAnyone, 200, 1),
        caster("Mending Ring", ITEM_RING, kAnyone, 350, kMendWounds, 8),
        caster("Wand of Sparks", ITEM_WAND, kMages, 150, kFlameDart, 12),
        caster("Slumber Wand", ITEM_WAND, kMages, 300, kSlumber, 6),
        caster("Wand of Embers", ITEM_WAND, kMages, 320, kCinderSpray, 6),
        caster("Truthglass", ITEM_MISCELLANEOUS, kAnyone, 180, kUnveil, 3),
        worn("Yew Longbow", ITEM_BOW, kKnights | kRogue | kHunter, 160, 0, 2),
        with(missile("Barbed Arrows", ITEM_ARROW, 40, make_dice(1, 8), 12, "shoots at", "and tears for"),
             DAMAGE_CRITICAL_HIT, 3, 1),
        with(weapon("Venom Dagger", kNotMages, 90, make_dice(1, 4), "stabs at"), DAMAGE_POISON, 40),
        with(weapon("Warden's Maul", kKnights, 200, make_dice(2, 4), "swings at"), DAMAGE_PARALYSIS, 10),
        worn("Knight's Helm", ITEM_HELM, kKnights, 90, 2),
        worn("Plate Harness", ITEM_ARMOR, kKnights, 400, 5),
        [] {
            // The one entry with both a spell and an armor bonus, which no helper takes together,
            // so it is built in place: armor 2 and three uses of kStoneSkin.
            ItemPlan s = caster("Mage's Mantle", ITEM_ARMOR, kMages, 300, kStoneSkin, 3);
            s.armor = 2;
            return s;
        }(),
        worn("Shadow Cloak", ITEM_ARMOR, kRogue, 150, 2, 1),
        worn("Monk's Wraps", ITEM_GLOVES, kMonk, 120, 1, 2),
        worn("Might Gauntlet", ITEM_GLOVES, kKnights, 180, 0, 2),
        worn("Tower Shield", ITEM_SHIELD, kKnights, 250, 3),
        with(weapon("Drakefang", kKnights | kHunter, 900, make_dice(2, 8)), DAMAGE_CRITICAL_HIT, 5, 2),
        caster("Feather Token", ITEM_MISCELLANEOUS, kAnyone, 120, kPhaseStep, 3),
        caster("Warding Bell", ITEM_MISCELLANEOUS, kAnyone, 80, kUnspring, 4),
        caster("Oil of Sight", ITEM_MISCELLANEOUS, kAnyone, 60, kFarSight, 2),
    };
    std::vector<ITEM> items;
    // Records keep the order of the plans, so an item's index is its place in the list above.
    // Adding one in the middle shifts the index of all that follow.
    for (const ItemPlan& s : plans) items.push_back(item(s));
    return items;
}

}  // namespace kit
