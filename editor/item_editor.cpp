/*
 * Edits records of the item table through a working copy. edit_items lets the user pick a slot,
 * copies it into work_item with get_item, and runs the form until Done or Cancel; only Done copies
 * it back with put_item. Each choice goes to edit_item_field, which changes work_item and has
 * show_item_value rewrite the affected lines. The dice and user-class dialogs follow the same
 * pattern on a single value, returning the one they were given when cancelled or when their window
 * is refused.
 */
#include "editor/item_editor.h"

#include <cstdio>
#include <cstring>

#include "editor/dialogs.h"
#include "editor/forms.h"
#include "editor/spell_editor.h"
#include "editor/title.h"
#include "engine/members.h"
#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/video.h"

namespace {

// ---- the item form ----------------------------------------------------------------------

enum {
    // These values are at once indexes into item_form and item_texts and positions in ITEM_KEYS,
    // so the three must keep the same order. DONE and CANCEL follow the last field, which lets
    // loops run from NAME to EFFECT.
    NAME = 1, TYPE, PRICE, USER_CLASS, ARMOR, HIT, DICE_LINE, X_SPECIAL, LIKELIHOOD, USES, SPELL_CAST, CAUSE,
    EFFECT, DONE, CANCEL
};
// The blank at position 0 leaves the background SHAPE without a key. 'T' stands at position 10 and
// so chooses USES.
const char ITEM_KEYS[] = " NIPUAHDXLTSCE";

// The FIELD entries below point into this record and into spell_text, so both must stay at a fixed
// address. Loading another item overwrites the contents and leaves those pointers valid.
ITEM work_item;
// Seventeen characters for the slots of the spell line, and the terminator.
char spell_text[18];
FIELD name_field = {"Name:       ________________________", work_item.name};
FIELD spell_field = {"Spell cast:        _________________", spell_text};
FIELD cause_field = {"Cause:       _______________________", work_item.attack_verb};
FIELD effect_field = {"Effect:      _______________________", work_item.hit_verb};

ELEMENT item_form[17] = {
    {ELEMENT_SHAPE, 0, 0, 320, 200, nullptr, 0x55, 0, 0},
    form_line(ELEMENT_FIELD, 16, 16, &name_field),
    form_line(ELEMENT_LABEL, 16, 24, "Item type:        __________________"),
    form_line(ELEMENT_LABEL, 16, 32, "Price:                    __________"),
    form_line(ELEMENT_LABEL, 16, 40, "User class:        _________________"),
    form_line(ELEMENT_LABEL, 16, 48, "Armor plus:                      ___"),
    form_line(ELEMENT_LABEL, 16, 56, "Hit plus:                        ___"),
    form_line(ELEMENT_LABEL, 16, 64, "Damage dice:             ___________"),
    form_line(ELEMENT_LABEL, 16, 72, "X-special:__________________________"),
    form_line(ELEMENT_LABEL, 16, 80, "Likelihood of x-special:        ____"),
    form_line(ELEMENT_LABEL, 16, 88, "Times useable:               _______"),
    form_line(ELEMENT_FIELD, 16, 96, &spell_field),
    form_line(ELEMENT_FIELD, 16, 104, &cause_field),
    form_line(ELEMENT_FIELD, 16, 112, &effect_field),
    form_button(16, 176, "<F1=Done>"),
    form_button(136, 176, "<ESC=Cancel>"),
    FORM_END,
};
// One buffer for each element, because an open form's labels point at their text instead of
// holding it.
FORM_TEXT item_texts[17];

// The damage types an item may do: up to "Critical hit".
constexpr int16_t ITEM_DAMAGE_TYPES = 9;

bool is_launcher(int16_t type) { return type == ITEM_BOW || type == ITEM_THROWN_WEAPON; }

// Labels get their value through set_label. For NAME, SPELL_CAST, CAUSE and EFFECT `value` stays
// null, since their FIELD already points at the text and a redraw is enough. `number` may be local
// because set_label writes the finished text into item_texts.
void show_item_value(ELEMENT* form, int16_t element, bool redraw) {
    char number[12];
    const char* value = nullptr;
    switch (element) {
    case TYPE: value = table_name(item_type_names, ITEM_TYPE_COUNT, work_item.item_type); break;
    case PRICE: value = number_text(work_item.price, number); break;
    case USER_CLASS: value = user_class_summary(work_item.class_mask); break;
    case ARMOR: value = number_text(work_item.armor_bonus, number); break;
    case HIT: value = number_text(work_item.hit_bonus, number); break;
    case DICE_LINE: value = dice_text(work_item.damage_dice, number); break;
    case X_SPECIAL: value = table_name(damage_type_names, DAMAGE_TYPE_COUNT, work_item.extra_damage); break;
    case LIKELIHOOD: value = number_text(work_item.extra_chance, number); break;
    case USES: value = number_text(work_item.uses, number); break;
    case SPELL_CAST: {
        const int16_t s = work_item.spell;
        // -1 means no spell. An index outside the spell table shows the error text, so a damaged
        // record can still be opened and corrected.
        std::snprintf(spell_text, sizeof spell_text, "%s",
                      s == -1 ? "(none)" : s >= 0 && s < spell_count ? spell_table[s].code : BAD_VALUE_TEXT);
        break;
    }
    default: break;  // the text fields show the record itself
    }
    if (value != nullptr)
        set_label(form, item_form, element, value, item_texts[element], redraw);
    else if (redraw)
        redraw_in_tree(&form[element]);
}

// The item's spell follows its ability to cast: uses above 0 and no bow or
// thrown weapon.
void spell_after_type(ELEMENT* form, int16_t old_type) {
    // A bow or thrown weapon loses its spell at once. Changing from one of these to another type
    // with 5 uses left gives spell 0, the first in the table; a change between two other types
    // keeps the spell it had.
    if (is_launcher(work_item.item_type))
        work_item.spell = -1;
    else if (is_launcher(old_type) && work_item.uses > 0)
        work_item.spell = 0;
    show_item_value(form, SPELL_CAST, true);
}

void spell_after_uses(ELEMENT* form, int16_t old_uses) {
    // Going from 0 to 3 uses gives spell 0, while going from 3 to 5 keeps the chosen spell. Going
    // to 0 drops it.
    if (work_item.uses == 0 || is_launcher(work_item.item_type))
        work_item.spell = -1;
    else if (old_uses == 0)
        work_item.spell = 0;
    show_item_value(form, SPELL_CAST, true);
}

// Runs one choice of the form.
void edit_item_field(ELEMENT* form, int16_t element) {
    // Cases that break have their own line redrawn at the end. TYPE and USES return early because
    // they have already redrawn two lines, their own and the spell's.
    switch (element) {
    case NAME:
        input_string(24, work_item.name, "Item name:");
        break;
    case TYPE: {
        // The old type is kept because spell_after_type must know whether the item has just
        // stopped being a bow or thrown weapon.
        const int16_t old = work_item.item_type;
        work_item.item_type = pick_current(item_type_names, ITEM_TYPE_COUNT, old, SHORT_LIST_WIDTH);
        show_item_value(form, TYPE, true);
        spell_after_type(form, old);
        return;
    }
    case PRICE:
        work_item.price = input_number(work_item.price, "Price", 0, 32000);
        break;
    case USER_CLASS:
        work_item.class_mask = edit_user_classes(work_item.class_mask);
        break;
    case ARMOR:
        work_item.armor_bonus = input_number(work_item.armor_bonus, "Armor plus", 0, 15);
        break;
    case HIT:
        work_item.hit_bonus = input_number(work_item.hit_bonus, "Hit plus", 0, 15);
        break;
    case DICE_LINE:
        work_item.damage_dice = edit_dice(work_item.damage_dice);
        break;
    case X_SPECIAL:
        // The list offers only the first ITEM_DAMAGE_TYPES names, but show_item_value looks the
        // code up in the whole table, so a record with a later code still shows its name.
        work_item.extra_damage = pick_current(damage_type_names, ITEM_DAMAGE_TYPES, work_item.extra_damage, PICKER_WIDTH);
        break;
    case LIKELIHOOD:
        work_item.extra_chance = input_number(work_item.extra_chance, "Likelihood of extra damage", 0, 100);
        break;
    case USES: {
        // Without the old number, spell_after_uses could not tell a first use being granted from a
        // mere change of the count.
        const int16_t old = work_item.uses;
        work_item.uses = input_number(old, "Times usable (255=no limit)", 0, 255);
        show_item_value(form, USES, true);
        spell_after_uses(form, old);
        return;
    }
    case SPELL_CAST:
        // The same two conditions that clear the spell in spell_after_type and spell_after_uses
        // also bar choosing one here, so the form cannot put a spell back on such an item.
        if (is_launcher(work_item.item_type)) {
            message_box("Bows and thrown weapons cannot throw spells");
        } else if (work_item.uses == 0) {
            message_box("Times useable is set to 0");
        } else {
            const int16_t picked = pick_spell(current_entry_mode(work_item.spell));
            // A negative result means that no spell was picked, and the current one stays.
            if (picked >= 0) work_item.spell = picked;
        }
        break;
    case CAUSE:
        input_string(23, work_item.attack_verb, "Cause:");
        break;
    case EFFECT:
        input_string(23, work_item.hit_verb, "Effect:");
        break;
    default:
        return;
    }
    show_item_value(form, element, true);
}

// ---- the dice dialog ------------------------------------------------------------------------

enum { SIDES = 3, COUNT, DICE_DONE, DICE_CANCEL };
const char DICE_KEYS[] = "   SN";

ELEMENT dice_dialog[8] = {
    {ELEMENT_SHADOW, -8, 8, 256, 56, nullptr, 0, 0, 0},
    {ELEMENT_SHAPE, 0, 0, 256, 56, nullptr, 0xCC, 0, 0},
    form_label(8, 8, "Select dice", COLOUR_TITLE, 0),
    form_line(ELEMENT_LABEL, 8, 24, "Sides:                ___"),
    form_line(ELEMENT_LABEL, 8, 32, "Number of dice:        __"),
    form_button(8, 44, "<F1=Done>"),
    form_button(92, 44, "<ESC=Cancel>"),
    FORM_END,
};
FORM_TEXT dice_texts[8];
// side_names points into side_texts, since the list wants strings while dice_sides holds numbers.
// edit_dice fills both before opening its dialog.
char side_texts[8][8];
const char* side_names[8];

void show_dice(ELEMENT* dialog, DICE dice, bool redraw) {
    char number[12];
    set_label(dialog, dice_dialog, SIDES, number_text(dice_sides[dice_side_index(dice)], number), dice_texts[SIDES],
              redraw);
    set_label(dialog, dice_dialog, COUNT, number_text(dice_count(dice), number), dice_texts[COUNT], redraw);
}

// ---- the user-class dialog --------------------------------------------------------------

constexpr int16_t USER_CLASSES = 11;  // Warrior to Archmage
// Eleven class lines from element 3 end at 13, so the buttons are 14, 15 and 16. A change to
// USER_CLASSES must move these values, the entries of class_dialog and the 'S' in CLASS_KEYS
// together.
enum { FIRST_CLASS = 3, CLASSES_DONE = 14, CLASSES_CANCEL, SELECT_ALL };
const char CLASS_KEYS[] = "                S";

ELEMENT class_dialog[18] = {
    {ELEMENT_SHADOW, -8, 8, 190, 144, nullptr, 0, 0, 0},
    {ELEMENT_SHAPE, 0, 0, 190, 144, nullptr, 0xCC, 0, 0},
    form_label(8, 8, "select one or more:", COLOUR_TITLE, 0),
    list_line(0), list_line(1), list_line(2), list_line(3), list_line(4), list_line(5),
    list_line(6), list_line(7), list_line(8), list_line(9), list_line(10),
    form_button(8, 124, "<F1=Done>"),
    form_button(88, 124, "<ESC=Cancel>"),
    form_button(8, 132, "<Select all>"),
    FORM_END,
};
char class_lines[USER_CLASSES][16];

// Every class line again: a '+' before each class the mask holds, the
// highlighted line lit.
void show_class_lines(ELEMENT* dialog, uint8_t mask, int16_t highlighted, bool redraw) {
    for (int16_t k = 0; k < USER_CLASSES; k++) {
        std::snprintf(class_lines[k], sizeof class_lines[k], "%s", class_names[k]);
        // The mark replaces the first character of the copied name. All lines are rebuilt because
        // classes whose masks share a bit gain or lose their '+' together.
        class_lines[k][0] = (CLASS_MASK[k] & mask) ? '+' : ' ';
        ELEMENT& line = dialog[FIRST_CLASS + k];
        line.data = class_lines[k];
        // The highlight is set through the line's colour here, which is why edit_user_classes can
        // assign `highlighted` directly without calling choose.
        line.colour = FIRST_CLASS + k == highlighted ? COLOUR_HIGHLIGHT : COLOUR_NORMAL;
        if (redraw) redraw_in_tree(&line);
    }
}

}  // namespace

// Each pass edits one item and then shows the list again; a negative result from the list is the
// way out.
void edit_items() {
    for (;;) {
        menu_background_mode = 1;
        const int16_t index = pick_item(PICK_CREATE_ITEM);
        menu_background_mode = 0;
        if (index < 0) {
            return_to_editor_title(&editor_palette);
            return;
        }
        get_item(index, &work_item);
        RECT rect;
        ELEMENT* form = open_form(item_form, &rect);
        // Every line is filled without a redraw, because the form is first drawn by show_form.
        for (int16_t e = NAME; e <= EFFECT; e++) show_item_value(form, e, false);
        show_form(&rect, true);
        // -1 says that no element is highlighted yet, so choose has only NAME to light.
        int16_t highlighted = -1;
        choose(form, &highlighted, NAME);
        for (;;) {
            const int16_t choice = element_of_key(next_choice(form, &highlighted), ITEM_KEYS, DONE, CANCEL);
            if (choice == DONE || choice == CANCEL) {
                if (choice == DONE) put_item(index, &work_item);
                close_window(form, &rect);
                return_to_editor_title(&current_palette);
                break;
            }
            // Drops the background, element 0, and events that stand for no field, such as
            // EVENT_NONE after the highlight has moved.
            if (choice < NAME || choice > EFFECT) continue;
            choose(form, &highlighted, choice);
            edit_item_field(form, choice);
        }
    }
}

int16_t pick_item(int16_t mode) {
    static const char* names[ITEM_SLOTS];
    // The count is held to 0 to ITEM_SLOTS, so a bad one cannot run past `names`: -3 lists
    // nothing.
    const int16_t count = item_count < 0 ? 0 : item_count > ITEM_SLOTS ? ITEM_SLOTS : item_count;
    for (int16_t i = 0; i < count; i++) names[i] = item_table[i].name;
    return pick_from_table(names, count, mode, PICKER_WIDTH);
}

void new_item(int16_t index) {
    ITEM& item = item_table[index];
    // Clearing comes first, and the spell must then be set to -1, because a zero would mean the
    // first spell of the table.
    item = ITEM{};
    set_text_field(item.name, sizeof item.name, "item");
    set_text_field(item.attack_verb, sizeof item.attack_verb, "strikes at");
    set_text_field(item.hit_verb, sizeof item.hit_verb, "and hits for");
    item.extra_chance = 100;
    item.spell = -1;
    item.price = 1;
}

// The whole record is copied, so later edits do not touch the table. The index must be a valid
// slot here and in put_item, as neither checks it.
void get_item(int16_t index, ITEM* item) { *item = item_table[index]; }

void put_item(int16_t index, const ITEM* item) { item_table[index] = *item; }

DICE edit_dice(DICE dice) {
    for (int16_t i = 0; i < 8; i++) {
        std::snprintf(side_texts[i], sizeof side_texts[i], "%d", dice_sides[i]);
        side_names[i] = side_texts[i];
    }
    RECT rect;
    ELEMENT* dialog = open_window(40, 64, dice_dialog, &rect);
    if (dialog == refused_window) return dice;
    DICE edited = dice;
    show_dice(dialog, edited, false);
    draw_tree(the_tree, &rect);
    int16_t highlighted = -1;
    choose(dialog, &highlighted, SIDES);
    for (;;) {
        const int16_t choice = element_of_key(next_choice(dialog, &highlighted), DICE_KEYS, DICE_DONE, DICE_CANCEL);
        if (choice == SIDES) {
            choose(dialog, &highlighted, SIDES);
            const int16_t side = pick_from_list(side_names, 8, dice_side_index(edited));
            // Replaces the side index above the five count bits. A result outside 0 to 7 leaves
            // the dice as they were.
            if (side >= 0 && side < 8) edited = DICE((edited & 31) | (side << 5));
        } else if (choice == COUNT) {
            choose(dialog, &highlighted, COUNT);
            const int16_t count = input_number(dice_count(edited), "Number of dice:", 1, 32);
            // The count is stored less one, so 32 fits five bits as 31. Setting 71, which is 8
            // dice with side index 2, to 3 dice gives 64 | 2 = 66.
            edited = DICE((edited & 0xE0) | ((count - 1) & 31));
        } else if (choice == DICE_DONE || choice == DICE_CANCEL) {
            close_window(dialog, &rect);
            return choice == DICE_DONE ? edited : dice;
        } else {
            // Highlight moves and unknown keys change no value, so the two lines are not drawn
            // again.
            continue;
        }
        show_dice(dialog, edited, true);
    }
}

uint8_t edit_user_classes(uint8_t mask) {
    RECT rect;
    ELEMENT* dialog = open_window(100, 20, class_dialog, &rect);
    if (dialog == refused_window) return mask;
    uint8_t edited = mask;
    int16_t highlighted = FIRST_CLASS;
    bool select_all_next = true;  // the first use selects every class
    show_class_lines(dialog, edited, highlighted, false);
    draw_tree(the_tree, &rect);
    for (;;) {
        // next_choice may move the highlight and still return EVENT_NONE. Comparing with the
        // earlier value shows whether the lines need redrawing.
        const int16_t before = highlighted;
        const int16_t choice =
            element_of_key(next_choice(dialog, &highlighted), CLASS_KEYS, CLASSES_DONE, CLASSES_CANCEL);
        if (choice >= FIRST_CLASS && choice < FIRST_CLASS + USER_CLASSES) {
            // Exclusive-or makes a second choice of the same class take it out again.
            edited = uint8_t(edited ^ CLASS_MASK[choice - FIRST_CLASS]);
            highlighted = choice;
        } else if (choice == SELECT_ALL) {
            // Alternates between all bits and none on each use, whatever single classes were
            // toggled in between.
            edited = select_all_next ? 0xFF : 0;
            select_all_next = !select_all_next;
        } else if (choice == CLASSES_DONE || choice == CLASSES_CANCEL) {
            close_window(dialog, &rect);
            return choice == CLASSES_DONE ? edited : mask;
        } else if (highlighted == before) {
            continue;
        }
        show_class_lines(dialog, edited, highlighted, true);
    }
}

const char* user_class_summary(uint8_t mask) {
    int16_t bits = 0;
    // Each step clears the lowest set bit, so the loop runs once per bit: 0x14 becomes 0x10 and
    // then 0, which counts 2 and gives "Multiple".
    for (uint8_t m = mask; m; m = uint8_t(m & (m - 1))) bits++;
    if (bits == 0) return "None";
    if (bits > 1) return "Multiple";
    // From here on exactly one bit is set. The two mage masks are tested before the single classes
    // and get a group name.
    if (mask == CLASS_MASK[CLASS_CONJURER]) return "Lower mage";
    if (mask == CLASS_MASK[CLASS_WIZARD]) return "Upper mage";
    for (int16_t k = CLASS_WARRIOR; k <= CLASS_MONK; k++)
        if (CLASS_MASK[k] == mask) return class_names[k];
    return "None";
}
