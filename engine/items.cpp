/*
 * Manages what party members carry, from listing and picking to equipping, using, trading and
 * buying. A slot is a word holding an item number with its flags, beside a separate byte of
 * charges, and the number leads to the item table. In a use, choose_item settles the slot and
 * target, and use_item checks the slot again before it ends in a blow or a released spell.
 * Equipping changes the member's armor class and hit bonus at once, so an equipped slot must be
 * emptied through remove_item, which takes the bonuses back.
 */
#include "engine/items.h"

#include <cstdio>

#include "engine/combat.h"
#include "engine/combat_actions.h"
#include "engine/members.h"
#include "engine/rolls.h"
#include "engine/specials.h"
#include "engine/spells.h"
#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/events.h"
#include "screen/general.h"
#include "screen/text.h"
#include "screen/windows.h"

// ---- slots and their items ----------------------------------------------------------

static bool member_slot(int16_t m, int16_t slot)
{
    // This checks the ranges only. It is measured against PARTY_SLOTS and not party_size, so it
    // does not tell whether a member stands in that place.
    return m >= 0 && m < PARTY_SLOTS && slot >= 0 && slot < INVENTORY_SLOTS;
}

static bool slot_empty(int16_t m, int16_t slot)
{
    // The flag alone decides. The charges byte of an empty slot may still hold an old count and
    // means nothing until give_item writes it.
    return (party[m].inventory[slot] & SLOT_EMPTY) != 0;
}

static bool slot_equipped(int16_t m, int16_t slot)
{
    return !slot_empty(m, slot) && (party[m].inventory[slot] & SLOT_EQUIPPED) != 0;
}

static int16_t slot_item_number(int16_t m, int16_t slot)
{
    return (int16_t)(party[m].inventory[slot] & SLOT_ITEM_MASK);
}

// Stands in for an item number beyond the table, so that a list can still
// show the slot; every use of it is refused.
static const ITEM unknown_item = {};

static bool item_exists(int16_t item)
{
    return item >= 0 && item < item_count;
}

static const ITEM* slot_item(int16_t m, int16_t slot)
{
    const int16_t item = slot_item_number(m, slot);
    return item_exists(item) ? &item_table[item] : &unknown_item;
}

// The slot's item for an operation that needs it: beyond the table it is
// reported and refused.
static const ITEM* usable_slot_item(int16_t m, int16_t slot)
{
    // Callers must stop on null; the player has already been told.
    if (!item_exists(slot_item_number(m, slot))) {
        message_box("Attempt to access non-existant item!");
        return nullptr;
    }
    return &item_table[slot_item_number(m, slot)];
}

// How an item is used; a type from a file outside the table counts as a
// miscellaneous item.
static int16_t item_kind(const ITEM* item)
{
    // The result always lies from 0 to ITEM_TYPE_COUNT - 1 or is ITEM_MISCELLANEOUS, so
    // toggle_equip can index the type names with it.
    return item->item_type >= 0 && item->item_type < ITEM_TYPE_COUNT ? item->item_type
                                                                      : (int16_t)ITEM_MISCELLANEOUS;
}

// Types 0 to 9 cast their spell.
static bool casts_spell(const ITEM* item)
{
    // This relies on the order of the type constants: a new type placed at or below ITEM_WAND
    // would count as a casting item.
    return item_kind(item) <= ITEM_WAND;
}

// Arrows and thrown weapons are listed with their count.
static bool counted(const ITEM* item)
{
    return item_kind(item) == ITEM_ARROW || item_kind(item) == ITEM_THROWN_WEAPON;
}

static void print_name_and(const char* name, const char* text)
{
    print_text(name);
    print_text(text);
}

// A casting item's spell, or -1 after the refusal: an item without a spell
// has no use, and a spell number beyond the table is never released.
static int16_t item_spell(const ITEM* item, const char* no_spell)
{
    // A negative number means that the item has no spell, and the caller supplies the wording for
    // that case. What passes both tests is a valid index into spell_table.
    if (item->spell < 0) {
        print_text(no_spell);
        return -1;
    }
    if (item->spell >= spell_count) {
        message_box("Attempt to access non-existant spell!");
        return -1;
    }
    return item->spell;
}

// One use of a counted item or a charge: 255 is never counted down.
static void use_one_charge(int16_t m, int16_t slot)
{
    // The test for 0 matters because the count is an unsigned byte: 0 less one would wrap to 255,
    // the unlimited value.
    uint8_t& charges = party[m].charges[slot];
    if (charges != CHARGES_UNLIMITED && charges > 0)
        charges--;
}

// ---- listing and picking --------------------------------------------------------------

constexpr int16_t LIST_LINE_WIDTH = TEXT_COLUMNS;

void list_items(int16_t m, bool equipped_only)
{
    if (m < 0 || m >= PARTY_SLOTS)
        return;
    // Entries are numbered as they are listed, not by slot: with only slots 0 and 3 filled they
    // appear as 1 and 2. qualifying_slots must keep the same filter and order, or pick_item would
    // return another item than the one shown.
    int16_t number = 1;
    char line[64];
    for (int16_t slot = 0; slot < INVENTORY_SLOTS; slot++) {
        if (slot_empty(m, slot))
            continue;
        const bool equipped = slot_equipped(m, slot);
        if (equipped_only && !equipped)
            continue;
        const ITEM* item = slot_item(m, slot);
        const char mark = equipped ? '*' : ' ';
        if (counted(item))
            std::snprintf(line, sizeof line, "%d)%c%d %s", number, mark, party[m].charges[slot], item->name);
        else
            std::snprintf(line, sizeof line, "%d)%c%s", number, mark, item->name);
        // Cutting the line at the window's width keeps each entry on one row, which the click
        // arithmetic in pick_item depends on.
        line[LIST_LINE_WIDTH] = 0;
        print_text(line);
        print_text("\n");
        number++;
    }
    if (equipped_only)
        return;
    // The full list is padded with bare numbers up to INVENTORY_SLOTS, so its height does not
    // depend on how much is carried. The equipped list gets no padding.
    for (; number <= INVENTORY_SLOTS; number++) {
        std::snprintf(line, sizeof line, "%d)\n", number);
        print_text(line);
    }
}

// The slots that qualify, in order; their count.
static int16_t qualifying_slots(int16_t m, bool equipped_only, int16_t* slots)
{
    // The caller's array needs room for INVENTORY_SLOTS entries. Position k holds the inventory
    // slot behind list number k + 1.
    int16_t n = 0;
    for (int16_t slot = 0; slot < INVENTORY_SLOTS; slot++)
        if (!slot_empty(m, slot) && (!equipped_only || slot_equipped(m, slot)))
            slots[n++] = slot;
    return n;
}

static int16_t pick_item(int16_t m, bool equipped_only)
{
    if (m < 0 || m >= PARTY_SLOTS)
        return -1;
    int16_t slots[INVENTORY_SLOTS];
    const int16_t n = qualifying_slots(m, equipped_only, slots);
    if (n == 0) {
        print_name_and(party[m].name, equipped_only ? " has no equipped items!\n" : " has no items!\n");
        return -1;
    }
    list_items(m, equipped_only);
    print_text("Pick an item: ");
    // The listed lines stand right above the prompt's row: the full list
    // always has 8, the equipped list one per entry.
    const int16_t lines = equipped_only ? n : (int16_t)INVENTORY_SLOTS;
    // The prompt ends without a newline, so text_row is still its own row. If that were row 12
    // under a full list of 8 lines, the list would begin at row 4 and a click on row 6 would give
    // entry 2.
    const int16_t first_row = (int16_t)(text_row - lines);
    for (;;) {
        const EVENT e = get_event();
        int16_t k = -1;
        if (e == EVENT_ESC) {
            print_text("\n");
            return -1;
        }
        if (e == EVENT_MOVED) {
            track_pointer(main_screen_hotspots, 0);
            continue;
        }
        // Keys are limited to the n real entries, so the padding numbers do not answer.
        if (e >= EVENT_KEY + '1' && e < EVENT_KEY + '1' + n)
            k = (int16_t)(e - (EVENT_KEY + '1'));
        else if (e == EVENT_LEFT_BUTTON)
            k = (int16_t)(find_element_at_pointer(main_screen_hotspots) + CLICK_BASE - CLICK_TEXT_ROW - first_row);
        // A click above the list gives a negative k and one on a padding line or the prompt gives
        // k of n or more; both are ignored and the wait goes on.
        if (k >= 0 && k < n) {
            print_name_and(slot_item(m, slots[k])->name, "\n");
            return slots[k];
        }
    }
}

int16_t pick_carried_item(int16_t m)
{
    return pick_item(m, false);
}

int16_t pick_equipped_item(int16_t m)
{
    return pick_item(m, true);
}

// ---- equipping ----------------------------------------------------------------------------

int16_t find_equipped_type(int16_t m, int16_t type)
{
    if (m < 0 || m >= PARTY_SLOTS)
        return -1;
    for (int16_t slot = 0; slot < INVENTORY_SLOTS; slot++)
        if (slot_equipped(m, slot) && item_exists(slot_item_number(m, slot)) &&
            item_kind(slot_item(m, slot)) == type)
            return slot;
    return -1;
}

void toggle_equip(int16_t m, int16_t slot)
{
    if (!member_slot(m, slot) || slot_empty(m, slot))
        return;
    // Taking an item off skips the class and type checks below, so an equipped item can be removed
    // whatever the member's class is.
    if (slot_equipped(m, slot)) {
        unequip_item(m, slot);
        return;
    }
    const ITEM* item = usable_slot_item(m, slot);
    if (!item)
        return;
    const MEMBER* p = &party[m];
    // A class from outside the tables plays by the Monster row.
    const int16_t c = p->member_class < CLASS_COUNT ? p->member_class : (int16_t)CLASS_MONSTER;
    // The class and duplicate rules are applied here and not in equip_item. Code that calls
    // equip_item directly has to see to them itself.
    if ((item->class_mask & CLASS_MASK[c]) == 0) {
        print_name_and(item->name, " is not usable by");
        print_name_and(class_names[c], "s.\n");
        return;
    }
    // A member wears one item of each kind. Kinds are compared after item_kind, so types outside
    // the table share the single place for miscellaneous items.
    if (find_equipped_type(m, item_kind(item)) >= 0) {
        print_name_and(p->name, " already has another ");
        print_name_and(item_type_names[item_kind(item)], " equipped!\n");
        return;
    }
    equip_item(m, slot);
}

// The bonuses of an item given (sign 1) or taken back (sign -1).
static void apply_bonuses(int16_t m, const ITEM* item, int sign)
{
    MEMBER* p = &party[m];
    // Armor class goes down as protection goes up: with a bonus of 2, a class of 10 becomes 8 when
    // the item is equipped and returns to 10 when it is taken off.
    p->armor_class = (int16_t)(p->armor_class - sign * item->armor_bonus);
    p->hit_bonus = (int16_t)(p->hit_bonus + sign * item->hit_bonus);
}

void equip_item(int16_t m, int16_t slot)
{
    // Refusing a slot that is already equipped keeps the bonuses from being added twice.
    if (!member_slot(m, slot) || slot_empty(m, slot) || slot_equipped(m, slot))
        return;
    const ITEM* item = usable_slot_item(m, slot);
    if (!item)
        return;
    party[m].inventory[slot] |= SLOT_EQUIPPED;
    print_name_and(item->name, " is now equipped.\n");
    apply_bonuses(m, item, 1);
}

void unequip_item(int16_t m, int16_t slot)
{
    // Only an equipped slot passes, so bonuses are taken back once at most. This lets remove_item
    // call here for any slot without asking first.
    if (!member_slot(m, slot) || !slot_equipped(m, slot))
        return;
    // An item that has left the table gave no bonus it could take back.
    const ITEM* item = slot_item(m, slot);
    // The complement is computed as an int, and the cast brings it back to the slot's own width.
    // The item number stays in place.
    party[m].inventory[slot] &= (INVENTORY_SLOT)~SLOT_EQUIPPED;
    print_name_and(item->name, " is no longer equipped.\n");
    apply_bonuses(m, item, -1);
}

// ---- using ----------------------------------------------------------------------------------

int16_t choose_item(int16_t m, int16_t* slot, int16_t* group, int16_t* index)
{
    // The three outputs are written only at the end, so a refused or abandoned choice leaves the
    // caller's values as they were.
    const int16_t s = pick_equipped_item(m);
    if (s < 0)
        return -1;
    const ITEM* item = usable_slot_item(m, s);
    if (!item)
        return -1;
    const int16_t kind = item_kind(item);
    // A bow is excused from the charge test because the arrows carry the count; the equipped
    // arrows are looked for below.
    if (kind != ITEM_BOW && party[m].charges[s] == 0) {
        print_text("You can't use that!\n");
        return -1;
    }
    if (kind == ITEM_ARROW) {
        print_text("You can't use an arrow! You must use a bow.\n");
        return -1;
    }
    if (kind == ITEM_BOW && find_equipped_type(m, ITEM_ARROW) < 0) {
        print_text("You have no equipped arrows!\n");
        return -1;
    }
    // Items that cast no spell, such as bows and thrown weapons, keep this default and so ask for
    // a group.
    int16_t target = TARGET_SINGLE;
    if (casts_spell(item)) {
        const int16_t spell = item_spell(item, "You can't use that!\n");
        if (spell < 0)
            return -1;
        target = spell_table[spell].target;
    }
    // A use that aims at nothing holds no target, whatever the choice held.
    int16_t g = -1, k = -1;
    if (target == TARGET_SINGLE || target == TARGET_GROUP) {
        g = pick_group();
        if (g < 0)
            return -1;
        // A member is asked for only when a single target is wanted in the party's own group.
        // Otherwise the index stays -1, also for a single target among the other groups.
        if (g == PARTY_GROUP && target == TARGET_SINGLE) {
            k = pick_member();
            if (k < 0)
                return -1;
        }
    }
    *slot = s;
    *group = g;
    *index = k;
    return CHOSE_USE;
}

void use_command()
{
    const int16_t m = pick_member();
    if (m < 0 || member_cannot_act(m))
        return;
    int16_t slot = -1, group = -1, index = -1;
    if (choose_item(m, &slot, &group, &index) == CHOSE_USE)
        use_item(m, slot, group, index, 0);
}

// A shot or a throw: a blow with the slot's item as the weapon, one count
// less, and the slot gone with the last.
static void strike_with(int16_t m, int16_t weapon, int16_t group, int16_t index)
{
    // The blow comes first because melee_attack is given the slot number and the item must still
    // be there. A count of 3 becomes 2 and the slot stays; a count of 1 becomes 0 and the slot is
    // emptied. An unlimited count never reaches 0.
    melee_attack(m, group, index, weapon);
    use_one_charge(m, weapon);
    if (party[m].charges[weapon] == 0)
        remove_item(m, weapon);
}

void use_item(int16_t m, int16_t slot, int16_t group, int16_t index, int16_t distance)
{
    if (!member_slot(m, slot) || slot_empty(m, slot))
        return;
    const ITEM* item = usable_slot_item(m, slot);
    if (!item)
        return;
    // The slot is tested here again, so the function does not rely on choose_item having been
    // called. The group and index are passed on as they came.
    if (!slot_equipped(m, slot)) {
        print_name_and(item->name, " is not equipped!\n");
        return;
    }
    switch (item_kind(item)) {
    // The bow's own slot only starts the shot: the arrows are the weapon of the blow, and theirs
    // is the count that drops.
    case ITEM_BOW: {
        const int16_t arrow = find_equipped_type(m, ITEM_ARROW);
        if (arrow < 0)
            print_text("You have no equipped arrows!\n");
        else
            strike_with(m, arrow, group, index);
        return;
    }
    case ITEM_ARROW:
        print_text("You can't use an arrow! You must use a bow.\n");
        return;
    case ITEM_THROWN_WEAPON:
        strike_with(m, slot, group, index);
        return;
    }
    // Bows, arrows and thrown weapons have returned by now, so this concerns items that work
    // through a spell. Such an item stays in its slot when its charges run out, unlike the last
    // arrow.
    if (party[m].charges[slot] == 0) {
        print_name_and(item->name, " has no charges!\n");
        return;
    }
    char no_spell[48];
    std::snprintf(no_spell, sizeof no_spell, "%s has no spell to cast!\n", item->name);
    // The spell is checked before anything is announced or spent, so an item without one loses no
    // charge.
    const int16_t spell = item_spell(item, no_spell);
    if (spell < 0)
        return;
    print_name_and(party[m].name, "'s ");
    print_text(item->name);
    // This returns before the charge is counted, so a use in an antimagic zone costs nothing.
    if (in_antimagic_zone()) {
        print_text(" sputters and does nothing!\n");
        return;
    }
    print_name_and(" fires ", spell_table[spell].name);
    print_text("!\n");
    use_one_charge(m, slot);
    release_spell(spell, group, index, distance);
}

// ---- Item-zot -----------------------------------------------------------------------------

void zot_item(int16_t m, int16_t slot, int16_t charges)
{
    if (!member_slot(m, slot) || slot_empty(m, slot))
        return;
    uint8_t& left = party[m].charges[slot];
    const int16_t kind = item_kind(slot_item(m, slot));
    // Nothing is printed when there is nothing to drain. Bows, arrows and thrown weapons are left
    // out, so their counts survive.
    if (left == 0 || left == CHARGES_UNLIMITED || kind == ITEM_BOW || kind == ITEM_ARROW ||
        kind == ITEM_THROWN_WEAPON)
        return;
    // With 5 charges left, draining 3 leaves 2, draining 8 leaves 0, and a negative amount counts
    // as 0 and leaves 5. Testing for the larger amount first keeps the unsigned byte from
    // wrapping.
    left = charges >= left ? 0 : (uint8_t)(left - (charges < 0 ? 0 : charges));
    print_name_and(" and drains an item on ", party[m].name);
    print_text("\n");
}

int16_t random_item_slot(int16_t m)
{
    if (m < 0 || m >= PARTY_SLOTS)
        return -1;
    int16_t slots[INVENTORY_SLOTS];
    const int16_t n = qualifying_slots(m, false, slots);
    // No roll over an empty range.
    if (n == 0)
        return -1;
    // The roll starts at 1 and the array at 0. With three items, rolls 1 to 3 pick positions 0 to
    // 2, and these are then turned into real slot numbers.
    return slots[random_between(1, n) - 1];
}

// ---- moving items --------------------------------------------------------------------------

void remove_item(int16_t m, int16_t slot)
{
    if (!member_slot(m, slot))
        return;
    // This must come before the slot is overwritten, because the item number and the equipped flag
    // are needed to take the bonuses back.
    unequip_item(m, slot);
    party[m].inventory[slot] = SLOT_EMPTY;
}

void drop_item(int16_t m, int16_t slot)
{
    if (!member_slot(m, slot) || slot_empty(m, slot))
        return;
    // The item is looked up before the removal, since the slot no longer holds its number
    // afterwards and the message still needs the name.
    const ITEM* item = slot_item(m, slot);
    remove_item(m, slot);
    print_name_and(party[m].name, " drops ");
    print_name_and(item->name, ".\n");
}

void trade_item(int16_t receiver, int16_t giver, int16_t slot)
{
    if (!member_slot(giver, slot) || slot_empty(giver, slot) || receiver < 0 || receiver >= PARTY_SLOTS)
        return;
    // The gift is made first, so a receiver without room leaves the giver's item untouched. Only
    // the number and the charges cross over: the item arrives unequipped, and remove_item takes
    // any bonuses back from the giver.
    if (give_item(receiver, slot_item_number(giver, slot), party[giver].charges[slot]))
        remove_item(giver, slot);
}

int16_t find_empty_slot(int16_t m)
{
    if (m < 0 || m >= PARTY_SLOTS)
        return -1;
    for (int16_t slot = 0; slot < INVENTORY_SLOTS; slot++)
        if (slot_empty(m, slot))
            return slot;
    return -1;
}

bool give_item(int16_t m, int16_t item, int16_t charges)
{
    if (m < 0 || m >= PARTY_SLOTS)
        return false;
    if (!item_exists(item)) {
        message_box("Attempt to access non-existant item!");
        return false;
    }
    const int16_t slot = find_empty_slot(m);
    if (slot < 0) {
        print_name_and(party[m].name, " has no room for ");
        print_name_and(item_table[item].name, "!\n");
        return false;
    }
    // Storing the bare number clears both flags, so the slot counts as filled and not equipped,
    // and no bonuses are due yet.
    party[m].inventory[slot] = (INVENTORY_SLOT)item;
    // The count is clamped to what a byte holds: -4 becomes 0 and 300 becomes 255.
    party[m].charges[slot] = charges < 0 ? 0 : charges > 255 ? 255 : (uint8_t)charges;
    print_name_and(party[m].name, " gets ");
    print_name_and(item_table[item].name, ".\n");
    return true;
}

bool take_item_number(int16_t m, int16_t item)
{
    if (m < 0 || m >= PARTY_SLOTS)
        return false;
    // Only the first matching slot is emptied, so further copies stay. An equipped copy qualifies
    // too and gives its bonuses back through remove_item.
    for (int16_t slot = 0; slot < INVENTORY_SLOTS; slot++) {
        if (!slot_empty(m, slot) && slot_item_number(m, slot) == item) {
            remove_item(m, slot);
            return true;
        }
    }
    return false;
}

int16_t count_holders(int16_t item)
{
    int16_t holders = 0;
    for (int16_t m = 0; m < party_size; m++) {
        for (int16_t slot = 0; slot < INVENTORY_SLOTS; slot++) {
            if (!slot_empty(m, slot) && slot_item_number(m, slot) == item) {
                holders++;
                // The break makes this a count of members and not of items: one member with two
                // copies adds 1.
                break;
            }
        }
    }
    return holders;
}

void buy_item(int16_t m, int16_t item, uint32_t price)
{
    if (m < 0 || m >= PARTY_SLOTS || member_cannot_act(m))
        return;
    if (!item_exists(item)) {
        message_box("Attempt to access non-existant item!");
        return;
    }
    char text[48];
    // The cast makes the argument fit %lu whatever type uint32_t is. Even the largest price,
    // 4294967295, fits the buffer.
    std::snprintf(text, sizeof text, " costs %lu gold coins.\n", (unsigned long)price);
    print_name_and(item_table[item].name, text);
    print_text("Wilt thou pay?");
    if (!ask_yes_no())
        return;
    MEMBER* p = &party[m];
    // Gold is unsigned, so this test must come before the subtraction at the end, which would
    // otherwise wrap to a huge sum.
    if (p->gold < price) {
        print_name_and(p->name, " does not have enough gold!\n");
        return;
    }
    // Payment waits until the item is in the inventory, so a member with no free slot keeps the
    // gold. The item starts with the number of uses from its table entry.
    if (!give_item(m, item, item_table[item].uses)) {
        print_name_and(p->name, " does not have room to carry it!\n");
        return;
    }
    p->gold -= price;
}
