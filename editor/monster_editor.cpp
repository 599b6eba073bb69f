/*
 * Edits the monster table one record at a time, on a working copy. edit_monsters has a slot
 * picked, copies it to work_monster, and runs a form whose choices change that copy; F1 writes it
 * back to the slot, Esc leaves the table as it was. Two sub-dialogs change the record they are
 * given at once and put their own fields back on Esc. After a change the matching show function
 * turns the field into text again and redraws its row. A picture preview takes over the screen, so
 * the form is then rebuilt from the same copy.
 */
#include "editor/monster_editor.h"

#include <cstdio>

#include "editor/dialogs.h"
#include "editor/forms.h"
#include "editor/item_editor.h"
#include "editor/spell_editor.h"
#include "editor/title.h"
#include "engine/members.h"
#include "engine/tables.h"
#include "screen/boxes.h"
#include "screen/video.h"
#include "screen/view.h"

namespace {

// ---- the monster form -----------------------------------------------------------------

enum {
    // The order is shared with the rows of monster_form, the letters of MONSTER_KEYS and the slots
    // of monster_texts. NAME to PICTURE must stay one unbroken run, because edit_monsters fills
    // the rows by counting from one to the other.
    NAME = 1, ILLUSION, ARMOR_CLASS, LEVEL, RESISTANCE, DISTANCE, MOVES, HIT_POINTS, COMBAT, RATE, DAMAGE,
    EXTRA_DAMAGE, MESSAGE, RANGED, APPEARING, GOLD, PICTURE, DONE, CANCEL, FIGURE_XP
};
// Position n holds the key of element n: X at position 14 is RANGED, F at position 20 is
// FIGURE_XP. The two blanks before F stand for DONE and CANCEL.
const char MONSTER_KEYS[] = " NIBLTSMHCRDEAXUGP  F";

// The form reads and changes only this copy. It outlasts a rebuild of the form, so edits made
// before a picture preview are still there afterwards.
MONSTER work_monster;

ELEMENT monster_form[22] = {
    {ELEMENT_SHAPE, 0, 0, 320, 200, nullptr, 0x55, 0, 0},
    form_line(ELEMENT_LABEL, 16, 16, "Name         _______________________"),
    form_line(ELEMENT_LABEL, 16, 24, "Illusion                      ______"),
    form_line(ELEMENT_LABEL, 16, 32, "Base armor class                ____"),
    form_line(ELEMENT_LABEL, 16, 40, "Level                          _____"),
    form_line(ELEMENT_LABEL, 16, 48, "Thaumaturgical resistance       ___%"),
    form_line(ELEMENT_LABEL, 16, 56, "Starting distance (* 10')       ____"),
    form_line(ELEMENT_LABEL, 16, 64, "Moves per round                  ___"),
    form_line(ELEMENT_LABEL, 16, 72, "Hit points                  ________"),
    form_line(ELEMENT_LABEL, 16, 80, "Combat options     _________________"),
    form_line(ELEMENT_LABEL, 16, 88, "Rate of attacks               ______"),
    form_line(ELEMENT_LABEL, 16, 96, "Damage dice                 ________"),
    form_line(ELEMENT_LABEL, 16, 104, "Extra damage         _______________"),
    form_line(ELEMENT_LABEL, 16, 112, "Attack message      ________________"),
    form_line(ELEMENT_LABEL, 16, 120, "Xtra ranged attack  ________________"),
    form_line(ELEMENT_LABEL, 16, 128, "Upper limit appearing            ___"),
    form_line(ELEMENT_LABEL, 16, 136, "Gold                      __________"),
    form_line(ELEMENT_LABEL, 16, 144, "Picture number              ________"),
    form_button(16, 176, "<F1=Done>"),
    form_button(104, 176, "<ESC=Cancel>"),
    form_button(216, 176, "<Figure XP>"),
    FORM_END,
};
// One slot for each element, found by the same index. Being static, a label's text outlasts the
// call that made it.
FORM_TEXT monster_texts[22];

// The option of all four rounds, or "Multiple".
const char* combat_text(const MONSTER* m) {
    for (int16_t r = 1; r < 4; r++)
        if (m->combat_options[r] != m->combat_options[0]) return "Multiple";
    return table_name(combat_option_names, COMBAT_OPTION_COUNT, m->combat_options[0]);
}

// "None" and the two physical kinds by name; 3 + s as "Magic: " with the
// code of spell s in the slots.
const char* ranged_text(const MONSTER* m, char* text) {
    // The first RANGED_SPELL kinds are names of their own; from there on the kind carries a spell
    // index. With RANGED_SPELL at 3, kind 5 means spell 2 and shows the code in spell_table[2].
    const int16_t kind = m->ranged_kind;
    if (kind >= 0 && kind < RANGED_SPELL) return ranged_kind_names[kind];
    const int16_t spell = int16_t(kind - RANGED_SPELL);
    // Checked before spell_table is read: a negative kind, or a spell at or past spell_count,
    // shows the bad-value text. With 4 spells loaded, kind 7 is spell 4 and is refused, as the
    // last index is 3.
    if (kind < 0 || spell >= spell_count) return BAD_VALUE_TEXT;
    return fill_template_left(ranged_kind_names[RANGED_SPELL], spell_table[spell].code, text);
}

void show_monster_value(ELEMENT* form, int16_t element, bool redraw) {
    char number[FORM_TEXT_SIZE];
    const MONSTER& m = work_monster;
    const char* value = number;
    switch (element) {
    case NAME: value = m.name; break;
    case ILLUSION: value = m.illusion == 1 ? "Yes" : m.illusion == 0 ? "No" : BAD_VALUE_TEXT; break;
    case ARMOR_CLASS: number_text(m.armor_class, number); break;
    case LEVEL: number_text(m.level, number); break;
    case RESISTANCE: number_text(m.resistance, number); break;
    // The distance sits in the high four bits of its byte: 0x30 shows as 3.
    case DISTANCE: number_text(m.start_distance >> 4, number); break;
    case MOVES: number_text(m.moves, number); break;
    case HIT_POINTS: dice_text(m.hp_dice, number); break;
    case COMBAT: value = combat_text(&m); break;
    case RATE: number_text(m.attack_rate, number); break;
    case DAMAGE: dice_text(m.damage_dice, number); break;
    case EXTRA_DAMAGE: value = table_name(damage_type_names, DAMAGE_TYPE_COUNT, m.extra_damage); break;
    case MESSAGE: value = m.attack_message; break;
    case RANGED: value = ranged_text(&m, number); break;
    case APPEARING: number_text(m.max_appearing, number); break;
    case GOLD: dice_text(m.gold_dice, number); break;
    case PICTURE: number_text(m.picture, number); break;
    default: return;
    }
    set_label(form, monster_form, element, value, monster_texts[element], redraw);
}

// Runs one choice of the form. Returns true when a picture was previewed
// over the screen, so that the form must be built again.
bool edit_monster_field(ELEMENT* form, int16_t element) {
    MONSTER& m = work_monster;
    bool previewed = false;
    switch (element) {
    case NAME: input_string(13, m.name, "Monster name:"); break;
    // Anything other than 1 becomes 1, so a record with a bad value is put right by the first
    // press.
    case ILLUSION: m.illusion = m.illusion == 1 ? 0 : 1; break;
    case ARMOR_CLASS: m.armor_class = input_number(m.armor_class, "Base AC:", -21, 10); break;
    case LEVEL: m.level = input_number(m.level, "Level:", 0, 20); break;
    case RESISTANCE: m.resistance = input_number(m.resistance, "Thaumaturgical resistance:", 0, 100); break;
    case DISTANCE: {
        const int16_t distance = input_number(int16_t(m.start_distance >> 4), "Starting distance (* 10'):", 1, 9);
        // Only the high four bits are replaced and the low four are kept: 0x23 with 7 typed in
        // becomes (7 << 4) | 0x03 = 0x73. The limits 1 to 9 fit into four bits.
        m.start_distance = uint8_t(((distance & 0x0F) << 4) | (m.start_distance & 0x0F));
        break;
    }
    case MOVES: m.moves = input_number(m.moves, "Moves per round:", 0, 15); break;
    case HIT_POINTS: m.hp_dice = edit_dice(m.hp_dice); break;
    case COMBAT: edit_combat_options(&m); break;
    case RATE: m.attack_rate = input_number(m.attack_rate, "Rate of attacks:", 0, 15); break;
    case DAMAGE: m.damage_dice = edit_dice(m.damage_dice); break;
    case EXTRA_DAMAGE:
        m.extra_damage = pick_current(damage_type_names, DAMAGE_TYPE_COUNT, m.extra_damage, SHORT_LIST_WIDTH);
        break;
    case MESSAGE: input_string(13, m.attack_message, "Monster attack message:"); break;
    case RANGED: edit_ranged_attack(&m); break;
    case APPEARING: m.max_appearing = input_number(m.max_appearing, "Upper limit appearing:", 1, 99); break;
    case GOLD: m.gold_dice = edit_dice(m.gold_dice); break;
    case PICTURE: {
        int16_t shown = 0;
        // shown comes back nonzero when a picture was put on the screen. The row is then not
        // redrawn here, as the whole form has to be built again by the caller.
        m.picture = input_picture_number(m.picture, "Picture number:", 0, LAST_PICTURE, &shown);
        previewed = shown != 0;
        break;
    }
    case FIGURE_XP: {
        char text[96];
        // Worked out from the working copy, so edits not yet saved count. The name is cut at 13
        // characters; with a 20-digit number the text takes 61 characters, well inside the buffer.
        std::snprintf(text, sizeof text, "%.13s is worth %lu experience points", m.name,
                      static_cast<unsigned long>(monster_worth(&m)));
        message_box(text);
        // No field has changed, so the redraw below is skipped.
        return false;
    }
    default: return false;
    }
    if (!previewed) show_monster_value(form, element, true);
    return previewed;
}

// ---- the combat-options dialog ------------------------------------------------------------

enum { FIRST_ROUND = 2, OPTIONS_DONE = 6, OPTIONS_CANCEL };
// Rounds start at position 2, behind the shadow and the box. Key 3 stands at position 4, which is
// element 4 and so combat_options[4 - FIRST_ROUND], entry 2.
const char OPTIONS_KEYS[] = "  1234";

ELEMENT options_dialog[9] = {
    {ELEMENT_SHADOW, -8, 8, 256, 56, nullptr, 0, 0, 0},
    {ELEMENT_SHAPE, 0, 0, 256, 56, nullptr, 0xCC, 0, 0},
    form_line(ELEMENT_LABEL, 8, 8, "Round 1: ________________"),
    form_line(ELEMENT_LABEL, 8, 16, "Round 2: ________________"),
    form_line(ELEMENT_LABEL, 8, 24, "Round 3: ________________"),
    form_line(ELEMENT_LABEL, 8, 32, "Round 4: ________________"),
    form_button(8, 44, "<F1=Done>"),
    form_button(88, 44, "<ESC=Cancel>"),
    FORM_END,
};
FORM_TEXT options_texts[9];

// ---- the ranged-attack dialog ---------------------------------------------------------------

enum { KIND = 2, RANGED_MESSAGE, RANGED_DICE, RANGED_EXTRA, RANGED_RANGE, RANGED_DONE, RANGED_CANCEL };
const char RANGED_KEYS[] = "  TMDER";

ELEMENT ranged_dialog[10] = {
    {ELEMENT_SHADOW, -8, 8, 256, 64, nullptr, 0, 0, 0},
    {ELEMENT_SHAPE, 0, 0, 256, 64, nullptr, 0xCC, 0, 0},
    form_line(ELEMENT_LABEL, 8, 8, "Type:     ___________________"),
    form_line(ELEMENT_LABEL, 8, 16, "Message:  ___________________"),
    form_line(ELEMENT_LABEL, 8, 24, "Damage:            __________"),
    form_line(ELEMENT_LABEL, 8, 32, "Extra damage: _______________"),
    form_line(ELEMENT_LABEL, 8, 40, "Range (* 10'):        _______"),
    form_button(8, 52, "<F1=Done>"),
    form_button(88, 52, "<ESC=Cancel>"),
    FORM_END,
};
FORM_TEXT ranged_texts[10];

// Takes the record as a parameter in place of work_monster, so the dialog serves whichever record
// edit_ranged_attack was given.
void show_ranged_value(ELEMENT* dialog, const MONSTER* m, int16_t element, bool redraw) {
    char text[FORM_TEXT_SIZE];
    const char* value = text;
    switch (element) {
    case KIND: value = ranged_text(m, text); break;
    case RANGED_MESSAGE: value = m->ranged_message; break;
    case RANGED_DICE: dice_text(m->ranged_dice, text); break;
    case RANGED_EXTRA: value = table_name(damage_type_names, DAMAGE_TYPE_COUNT, m->ranged_extra_damage); break;
    // Shown as stored, without the shift that the starting distance needs.
    case RANGED_RANGE: number_text(m->ranged_range, text); break;
    default: return;
    }
    set_label(dialog, ranged_dialog, element, value, ranged_texts[element], redraw);
}

}  // namespace

void edit_monsters() {
    bool previewed = false;  // for the whole of this visit
    for (;;) {
        menu_background_mode = 1;
        const int16_t index = pick_monster(PICK_CREATE_MONSTER);
        menu_background_mode = 0;
        // A negative result is no slot and ends the visit; from here on index is used to read and
        // write the table without another check.
        if (index < 0) {
            return_to_editor_title(&editor_palette);
            return;
        }
        get_monster(index, &work_monster);
        bool editing = true;
        while (editing) {
            RECT rect;
            ELEMENT* form = open_form(monster_form, &rect);
            // The texts are set without redrawing, since show_form has yet to put the form on the
            // screen.
            for (int16_t e = NAME; e <= PICTURE; e++) show_monster_value(form, e, false);
            show_form(&rect, !previewed);
            int16_t highlighted = -1;
            // After a preview the highlight goes back to the picture row. previewed is not cleared
            // again, so forms opened later in the visit start there too.
            choose(form, &highlighted, previewed ? int16_t(PICTURE) : int16_t(NAME));
            for (;;) {
                const int16_t choice = element_of_key(next_choice(form, &highlighted), MONSTER_KEYS, DONE, CANCEL);
                if (choice == DONE || choice == CANCEL) {
                    // The one place where the form's edits reach the table.
                    if (choice == DONE) put_monster(index, &work_monster);
                    close_window(form, &rect);
                    return_to_editor_title(&current_palette);
                    editing = false;
                    break;
                }
                // DONE and CANCEL lie inside this range but were dealt with above; a result
                // outside it is ignored and the next choice awaited.
                if (choice < NAME || choice > FIGURE_XP) continue;
                choose(form, &highlighted, choice);
                if (edit_monster_field(form, choice)) {
                    // The picture took the screen: the form again, as edited.
                    previewed = true;
                    close_window(form, &rect);
                    // Leaves only the choice loop. editing is still true, so the form is opened
                    // again over work_monster without reading the table, which would lose the
                    // edits.
                    break;
                }
            }
        }
    }
}

int16_t pick_monster(int16_t mode) {
    static const char* names[MONSTER_SLOTS];
    // Held between 0 and MONSTER_SLOTS so that the loop below can't run past the names array or
    // the table.
    const int16_t count = monster_count < 0 ? 0 : monster_count > MONSTER_SLOTS ? MONSTER_SLOTS : monster_count;
    // The list borrows pointers to the names inside the table and copies no text, so the table
    // must stay put while the list is up.
    for (int16_t i = 0; i < count; i++) names[i] = monster_table[i].name;
    return pick_from_table(names, count, mode, PICKER_WIDTH);
}

void new_monster(int16_t index) {
    // The index is not checked here; the caller must pass a slot within the table.
    MONSTER& m = monster_table[index];
    m = MONSTER{};
    set_text_field(m.name, sizeof m.name, "monster");
    // Distance 1 in the high four bits, the lowest value the form accepts.
    m.start_distance = 0x10;
    m.moves = 1;
    m.attack_rate = 1;
    for (int16_t& option : m.combat_options) option = COMBAT_RANDOM;
    m.armor_class = 10;
    m.max_appearing = 1;
    set_text_field(m.attack_message, sizeof m.attack_message, "swings at");
    m.level = 1;
}

void get_monster(int16_t index, MONSTER* monster) {
    *monster = monster_table[index];
    // Cleared in the copy alone; the slot itself gets the zero when the copy is put back.
    monster->spare = 0;
}

void put_monster(int16_t index, const MONSTER* monster) { monster_table[index] = *monster; }

void edit_combat_options(MONSTER* monster) {
    int16_t kept[4];
    for (int16_t r = 0; r < 4; r++) kept[r] = monster->combat_options[r];
    RECT rect;
    ELEMENT* dialog = open_window(40, 56, options_dialog, &rect);
    // A window that could not be opened leaves the record unchanged.
    if (dialog == refused_window) return;
    for (int16_t r = 0; r < 4; r++)
        set_label(dialog, options_dialog, int16_t(FIRST_ROUND + r),
                  table_name(combat_option_names, COMBAT_OPTION_COUNT, monster->combat_options[r]),
                  options_texts[FIRST_ROUND + r], false);
    draw_tree(the_tree, &rect);
    int16_t highlighted = -1;
    choose(dialog, &highlighted, FIRST_ROUND);
    for (;;) {
        const int16_t choice =
            element_of_key(next_choice(dialog, &highlighted), OPTIONS_KEYS, OPTIONS_DONE, OPTIONS_CANCEL);
        if (choice >= FIRST_ROUND && choice < FIRST_ROUND + 4) {
            choose(dialog, &highlighted, choice);
            // A reference into the record, so the pick takes effect at once; kept holds what Esc
            // needs to undo it.
            int16_t& option = monster->combat_options[choice - FIRST_ROUND];
            option = pick_current(combat_option_names, COMBAT_OPTION_COUNT, option, PICKER_WIDTH);
            set_label(dialog, options_dialog, choice, table_name(combat_option_names, COMBAT_OPTION_COUNT, option),
                      options_texts[choice], true);
        } else if (choice == OPTIONS_DONE || choice == OPTIONS_CANCEL) {
            if (choice == OPTIONS_CANCEL)
                for (int16_t r = 0; r < 4; r++) monster->combat_options[r] = kept[r];
            close_window(dialog, &rect);
            return;
        }
    }
}

void edit_ranged_attack(MONSTER* monster) {
    // The whole record is copied, though Esc restores just the five ranged fields, the only ones
    // this dialog changes.
    const MONSTER kept = *monster;
    RECT rect;
    ELEMENT* dialog = open_window(40, 56, ranged_dialog, &rect);
    if (dialog == refused_window) return;
    for (int16_t e = KIND; e <= RANGED_RANGE; e++) show_ranged_value(dialog, monster, e, false);
    draw_tree(the_tree, &rect);
    int16_t highlighted = -1;
    choose(dialog, &highlighted, KIND);
    for (;;) {
        const int16_t choice = element_of_key(next_choice(dialog, &highlighted), RANGED_KEYS, RANGED_DONE, RANGED_CANCEL);
        switch (choice) {
        case KIND: {
            // A spell's kind stands on the "Magic" line, with its spell as
            // the spell list's current entry.
            int16_t& kind = monster->ranged_kind;
            const int16_t shown = kind < RANGED_SPELL ? kind : int16_t(RANGED_SPELL);
            // With RANGED_SPELL at 3, kind 5 gives shown 3 and spell 2, and picking spell 4 then
            // stores 3 + 4 = 7. A physical kind such as 1 gives shown 1 and starts the spell list
            // at spell 0.
            const int16_t spell = kind >= RANGED_SPELL ? int16_t(kind - RANGED_SPELL) : int16_t(0);
            const int16_t picked = pick_current(ranged_kind_names, RANGED_KIND_NAME_COUNT, shown, PICKER_WIDTH);
            // Cancelled, the spell list keeps its current entry too.
            kind = picked == RANGED_SPELL ? int16_t(RANGED_SPELL + pick_spell(spell)) : picked;
            break;
        }
        case RANGED_MESSAGE: input_string(13, monster->ranged_message, "Monster special attack message:"); break;
        case RANGED_DICE: monster->ranged_dice = edit_dice(monster->ranged_dice); break;
        case RANGED_EXTRA:
            monster->ranged_extra_damage =
                pick_current(damage_type_names, DAMAGE_TYPE_COUNT, monster->ranged_extra_damage, SHORT_LIST_WIDTH);
            break;
        case RANGED_RANGE: monster->ranged_range = input_number(monster->ranged_range, "Range:", 0, 15); break;
        case RANGED_DONE:
        case RANGED_CANCEL:
            if (choice == RANGED_CANCEL) {
                monster->ranged_kind = kept.ranged_kind;
                monster->ranged_range = kept.ranged_range;
                monster->ranged_dice = kept.ranged_dice;
                monster->ranged_extra_damage = kept.ranged_extra_damage;
                // An array can't be assigned, so the message goes back element by element,
                // terminator included.
                for (size_t i = 0; i < sizeof monster->ranged_message; i++)
                    monster->ranged_message[i] = kept.ranged_message[i];
            }
            close_window(dialog, &rect);
            return;
        // Inside the switch, continue goes on to the next pass of the loop and skips the redraw
        // below, which the field cases reach through break.
        default: continue;
        }
        show_ranged_value(dialog, monster, choice, true);
    }
}
