/*
 * Runs the shop counter. visit_shop lets the party pick a member, and serve repeats a menu for him
 * that leads to buy, sell or identify; selling and identifying share half_price_deal, which picks
 * an item and settles the price. Names, prices and bonuses come from item_table, while a member's
 * slot supplies only the item number. By night the counter is skipped, but both ways end with the
 * party turned round and moved on.
 */
#include "engine/shop.h"

#include <cstdio>

#include "engine/clock.h"
#include "engine/explore.h"
#include "engine/items.h"
#include "engine/maps.h"
#include "engine/members.h"
#include "engine/menu_input.h"
#include "engine/rolls.h"
#include "engine/spells.h"
#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/general.h"
#include "screen/text.h"
#include "screen/view.h"
#include "screen/windows.h"

namespace {

constexpr int16_t SHOP_PICTURE = 39;
// The first items of the table are the shop's wares.
constexpr int16_t WARES = 9;

void show_shop() {
    show_picture(SHOP_PICTURE);
    show_view_label("The Shoppe");
}

void print_name_and(const char* name, const char* text) {
    print_text(name);
    print_text(text);
}

// A price from a file below 0 counts as 0.
uint32_t price_of(const ITEM* item) { return item->price < 0 ? 0u : uint32_t(item->price); }

// The item in a member's slot, or nullptr after the message when the
// number lies beyond the table.
const ITEM* carried_item(int16_t m, int16_t slot) {
    const int16_t item = int16_t(party[m].inventory[slot] & SLOT_ITEM_MASK);
    if (item >= item_count) {
        message_box("Attempt to access non-existant item!");
        return nullptr;
    }
    return &item_table[item];
}

// The list row is also the item number handed to buy_item, because the wares are the first entries
// of the table. A table with fewer than nine items gives a shorter list.
void buy(int16_t m) {
    const int16_t n = item_count < WARES ? item_count : WARES;
    char number[8];
    for (int16_t i = 0; i < n; i++) {
        std::snprintf(number, sizeof number, "%d) ", i + 1);
        print_name_and(number, item_table[i].name);
        print_text("\n");
    }
    // Item i stands n - i rows above the prompt.
    const int16_t prompt = int16_t(CLICK_TEXT_ROW + text_row);
    print_text("Buy which item? ");
    int16_t pick = -1;
    // Keys and clicks lead to the same pick. With nine wares, '1' or a click nine rows above the
    // prompt picks item 0, and '9' or the row just above it picks item 8; with four wares '5'
    // matches nothing and the wait goes on.
    while (pick < 0) {
        const EVENT e = pick_event();
        if (e == EVENT_ESC) return;
        for (int16_t i = 0; i < n; i++)
            if (e == EVENT_KEY + '1' + i || clicked_line(e, prompt, int16_t(n - i))) pick = i;
    }
    print_name_and(item_table[pick].name, "\n");
    buy_item(m, pick, price_of(&item_table[pick]));
}

// The member's carried item at half its price, the price asked about in
// the words around it: the slot when the member agrees, -1 when he cancels
// the pick or refuses (Halbo shrugs) or the item lies beyond the table.
int16_t half_price_deal(int16_t m, const char* before, const char* after, const ITEM** item, uint32_t* half) {
    const int16_t slot = pick_carried_item(m);
    if (slot < 0) return -1;
    *item = carried_item(m, slot);
    if (!*item) return -1;
    *half = price_of(*item) / 2;
    // The division drops the odd coin: a price of 25 gives 12, and a price of 1 gives 0, about
    // which the member is still asked. Sixteen characters hold the ten digits of the largest
    // 32-bit number.
    char number[16];
    std::snprintf(number, sizeof number, "%lu", (unsigned long)*half);
    print_text(before);
    print_name_and(number, after);
    if (!ask_yes_no()) {
        print_text("Halbo shrugs.\n");
        return -1;
    }
    return slot;
}

// The offer is reckoned from the table price, not from the charges left in the slot. item points
// into the table, so its name does not depend on the slot that remove_item takes.
void sell(int16_t m) {
    const ITEM* item = nullptr;
    uint32_t offer = 0;
    const int16_t slot = half_price_deal(m, "Halbo offers you ", " for it. Do you accept?\n", &item, &offer);
    if (slot < 0) return;
    add_gold(m, offer);
    print_name_and("Halbo hands over the coins and takes ", item->name);
    print_text("\n");
    remove_item(m, slot);
}

// What the item is, what it casts, its bonuses and a weapon's damage.
void describe(const ITEM* item) {
    // A type outside the table is shown as miscellaneous, which keeps the index into
    // item_type_names in range.
    const int16_t type = item->item_type >= 0 && item->item_type < ITEM_TYPE_COUNT ? item->item_type
                                                                                     : int16_t(ITEM_MISCELLANEOUS);
    char text[96];
    std::snprintf(text, sizeof text, "%s is a type of %s.\n", item->name, item_type_names[type]);
    print_text(text);
    // The table's charges, not those left on the member's copy.
    if (type <= ITEM_WAND && item->spell != -1 && item->uses > 0 && spell_in_table(item->spell)) {
        if (item->uses >= CHARGES_UNLIMITED)
            std::snprintf(text, sizeof text, "It can cast %s with no limit.\n", spell_table[item->spell].name);
        else
            std::snprintf(text, sizeof text, "It can cast %s and has %d charges.\n", spell_table[item->spell].name,
                          item->uses);
        print_text(text);
    }
    // The two bonuses share one sentence, so the hit part ends without a full stop or line break.
    // A negative bonus is printed with its sign, as in "a -2 bonus".
    if (item->hit_bonus == 0)
        print_text("It has no bonus to hit");
    else {
        std::snprintf(text, sizeof text, "It has a %d bonus to hit", item->hit_bonus);
        print_text(text);
    }
    if (item->armor_bonus == 0)
        print_text(" and no bonus to armor class.\n");
    else {
        std::snprintf(text, sizeof text, " and a %d bonus to armor class.\n", item->armor_bonus);
        print_text(text);
    }
    if (type == ITEM_HAND_WEAPON || type == ITEM_ARROW || type == ITEM_THROWN_WEAPON) {
        // The low five bits are the number of dice less one, and the next three the index into
        // dice_sides: 33 is 1 * 32 + 1, which gives two dice with dice_sides[1] sides.
        std::snprintf(text, sizeof text, "It does %dd%d damage", (item->damage_dice & 31) + 1,
                      dice_sides[(item->damage_dice >> 5) & 7]);
        print_text(text);
        const int16_t extra = item->extra_damage >= 0 && item->extra_damage < DAMAGE_TYPE_COUNT
                                  ? item->extra_damage
                                  : int16_t(DAMAGE_NOTHING);
        std::snprintf(text, sizeof text, " and does %s.\n", damage_type_names[extra]);
        print_text(text);
    }
}

void identify(int16_t m) {
    const ITEM* item = nullptr;
    uint32_t fee = 0;
    if (half_price_deal(m, "Halbo asks for ", " coins to identify it. Do you pay?\n", &item, &fee) < 0) return;
    // Gold is checked only after he has agreed to pay. The check also keeps the subtraction below
    // from going under zero.
    if (party[m].gold < fee) {
        print_name_and(party[m].name, " does not have enough gold!\n");
        return;
    }
    party[m].gold -= fee;
    describe(item);
}

// One member at the counter until he is done.
void serve(int16_t m) {
    int16_t code = 0;
    int16_t prompt = 0;
    // Asked again on every round, so that the visit ends once the member can no longer act; one
    // who cannot act at the start sees no menu.
    while (!member_cannot_act(m)) {
        if (code != CODE_NOTHING) {
            print_text("Greetings, ");
            print_name_and(party[m].name, ". Would you like to:\n");
            print_text("Buy an item.\n");
            print_text("Sell an item.\n");
            print_text("Identify item.\n");
            print_text("Done.\n\n");
            prompt = int16_t(CLICK_TEXT_ROW + text_row);
            print_text(">");
        }
        code = menu_event();
        if (is_key(code, 'B') || clicked_line(code, prompt, 4)) {
            buy(m);
        } else if (is_key(code, 'S') || clicked_line(code, prompt, 3)) {
            sell(m);
        } else if (is_key(code, 'I') || clicked_line(code, prompt, 2)) {
            identify(m);
        } else if (is_key(code, 'D') || code == EVENT_ESC || clicked_line(code, prompt, 1)) {
            return;
        } else {
            // The command gets the address of code and may change it; the new value decides here
            // whether the picture is drawn again and, on the next round, whether the menu is.
            do_common_command(&code);
            if (code == CODE_VIEW_TAKEN) show_shop();
        }
    }
}

}  // namespace

void visit_shop() {
    if (!is_daytime()) {
        clear_and_print("The shoppe is closed at night.\n");
    } else {
        show_shop();
        for (;;) {
            clear_and_print("Welcome to Halbo's Equipment Shoppe, oh wealthy travellers!\n");
            print_text("Which of you is interested in my fine wares?\n");
            const int16_t m = pick_member();
            // Leaves the loop rather than the function, so the walk out of the door below still
            // happens.
            if (m < 0) break;
            serve(m);
        }
    }
    // Out of the door the party came in by.
    turn_around();
    step_forward();
    enter_square();
}
