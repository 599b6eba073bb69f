/*
 * Edits the records of spell_table one at a time on a full-screen form. edit_spells alternates
 * between the picker and the form: a picked spell is copied into work_spell, each field chosen
 * goes through edit_spell_field, which changes the copy and has show_spell_value redraw it, and
 * Done writes the copy back. Either way out of the form leads to the picker again, and a negative
 * pick there ends the editor. The form's fields point at static texts and at work_spell itself, so
 * both must stay in place while it is open.
 */
#include "editor/spell_editor.h"

#include <cstdio>

#include "editor/dialogs.h"
#include "editor/forms.h"
#include "editor/item_editor.h"
#include "editor/monster_editor.h"
#include "editor/title.h"
#include "engine/members.h"
#include "engine/tables.h"
#include "screen/video.h"

namespace {

enum {
    // These are indices into spell_form and spell_texts, and edit_spells loops from NAME to
    // MESSAGE, so enum and form must keep the same order.
    NAME = 1, CODE, SCHOOL, LEVEL, POINTS, RANGE, RANGE_KIND, EFFECT, TARGET, DICE_LINE, DURATION, MESSAGE, DONE,
    CANCEL
};
// The letter at position e is the key of element e: N for NAME at 1, T for EFFECT at 8. The blank
// at 0 fills the place of the background shape.
const char SPELL_KEYS[] = " NCMLPRETAHDS";

SPELL work_spell;
// The texts the fields show besides the name and the code.
char school_text[16], range_kind_text[8], effect_text[29], target_text[20], duration_text[20];
// The name and the code are shown straight from work_spell, so after an edit they need a redraw
// but no copying.
FIELD name_field = {"Name   _____________________________", work_spell.name};
FIELD code_field = {"Code (4 letter max.)            ____", work_spell.code};
FIELD school_field = {"Mage class           _______________", school_text};
FIELD range_kind_field = {"Effective range              _______", range_kind_text};
FIELD effect_field = {"Type    ____________________________", effect_text};
FIELD target_field = {"Area/Target      ___________________", target_text};
FIELD duration_field = {"Duration         ___________________", duration_text};

// The form mixes two kinds of element: an ELEMENT_FIELD reaches its text through a FIELD, while an
// ELEMENT_LABEL is a template that set_label fills into spell_texts.
ELEMENT spell_form[16] = {
    {ELEMENT_SHAPE, 0, 0, 320, 200, nullptr, 0x55, 0, 0},
    form_line(ELEMENT_FIELD, 16, 16, &name_field),
    form_line(ELEMENT_FIELD, 16, 24, &code_field),
    form_line(ELEMENT_FIELD, 16, 32, &school_field),
    form_line(ELEMENT_LABEL, 16, 40, "Level                        _______"),
    form_line(ELEMENT_LABEL, 16, 48, "Points needed                _______"),
    form_line(ELEMENT_LABEL, 16, 56, "Range (* 10')                _______"),
    form_line(ELEMENT_FIELD, 16, 64, &range_kind_field),
    form_line(ELEMENT_FIELD, 16, 72, &effect_field),
    form_line(ELEMENT_FIELD, 16, 80, &target_field),
    form_line(ELEMENT_LABEL, 16, 88, "Healing/Damage Dice     ____________"),
    form_line(ELEMENT_FIELD, 16, 96, &duration_field),
    form_line(ELEMENT_LABEL, 16, 104, "Spell effect  ______________________"),
    form_button(16, 176, "<F1=Done>"),
    form_button(136, 176, "<ESC=Cancel>"),
    FORM_END,
};
FORM_TEXT spell_texts[16];

// snprintf cuts a text that is too long for its field and ends it with a zero.
void copy_text(char* field, int size, const char* text) { std::snprintf(field, size_t(size), "%s", text); }

// A label sets `value` and goes through set_label. The other elements leave it null: their text
// has been refreshed in place, or is the record's own, and they just need the redraw.
void show_spell_value(ELEMENT* form, int16_t element, bool redraw) {
    char number[12];
    const char* value = nullptr;
    switch (element) {
    case SCHOOL: copy_text(school_text, sizeof school_text, school_name(work_spell.school)); break;
    case LEVEL: value = number_text(work_spell.level, number); break;
    case POINTS: value = number_text(work_spell.cost, number); break;
    case RANGE: value = number_text(work_spell.range, number); break;
    case RANGE_KIND:
        copy_text(range_kind_text, sizeof range_kind_text,
                  table_name(range_kind_names, RANGE_KIND_COUNT, work_spell.range_kind));
        break;
    case EFFECT:
        copy_text(effect_text, sizeof effect_text, table_name(spell_effect_names, SPELL_EFFECT_COUNT, work_spell.effect));
        break;
    case TARGET:
        copy_text(target_text, sizeof target_text, table_name(target_names, TARGET_COUNT, work_spell.target));
        break;
    case DICE_LINE: value = dice_text(work_spell.dice, number); break;
    case DURATION:
        copy_text(duration_text, sizeof duration_text, table_name(duration_names, DURATION_COUNT, work_spell.duration));
        break;
    case MESSAGE: value = work_spell.message; break;
    default: break;  // the name and the code show the record itself
    }
    if (value != nullptr)
        set_label(form, spell_form, element, value, spell_texts[element], redraw);
    else if (redraw)
        redraw_in_tree(&form[element]);
}

// The parameter that some effects take, asked for when the effect is chosen.
void ask_parameter() {
    // What the number means depends on the effect: a monster's index for the summoning effects, a
    // bonus from -10 to 10 for armor class or hits, an amount from -50 to 50 for songs. Other
    // effects leave it as it was.
    int16_t& parameter = work_spell.parameter;
    switch (work_spell.effect) {
    case EFFECT_SUMMON_MONSTER:
    case EFFECT_SUMMON_ILLUSION: {
        const int16_t mode = current_entry_mode(parameter);
        parameter = picked_or_current(pick_monster(mode), mode, parameter);
        break;
    }
    case EFFECT_ARMOR_CLASS_BONUS: parameter = input_number(parameter, "Bonus to AC", -10, 10); break;
    case EFFECT_HIT_BONUS: parameter = input_number(parameter, "Bonus to hit", -10, 10); break;
    case EFFECT_REGENERATE_SONGS: parameter = input_number(parameter, "Regeneration amount", -50, 50); break;
    default: break;
    }
}

void edit_spell_field(ELEMENT* form, int16_t element) {
    switch (element) {
    case NAME: input_string(28, work_spell.name, "Spell name:"); break;
    case CODE: input_string(4, work_spell.code, "Spell code:"); break;
    case SCHOOL: work_spell.school = pick_mage_class(work_spell.school); break;
    case LEVEL: work_spell.level = input_number(work_spell.level, "Spell level", 1, 8); break;
    case POINTS: work_spell.cost = input_number(work_spell.cost, "Spell points", 0, 255); break;
    case RANGE: work_spell.range = input_number(work_spell.range, "Spell range (* 10')", 0, 9); break;
    case RANGE_KIND:
        // Anything other than RANGE_NORMAL turns into RANGE_NORMAL, so a value outside the two
        // kinds is put right by one choice.
        work_spell.range_kind = work_spell.range_kind == RANGE_NORMAL ? int16_t(RANGE_DOUBLE) : int16_t(RANGE_NORMAL);
        break;
    case EFFECT:
        work_spell.effect = pick_current(spell_effect_names, SPELL_EFFECT_COUNT, work_spell.effect, PICKER_WIDTH);
        // Comes after the effect is stored, since the question depends on it. Picking the same
        // effect again is how its parameter alone is changed.
        ask_parameter();
        break;
    case TARGET: work_spell.target = pick_current(target_names, TARGET_COUNT, work_spell.target, PICKER_WIDTH); break;
    case DICE_LINE: work_spell.dice = edit_dice(work_spell.dice); break;
    case DURATION: work_spell.duration = pick_current(duration_names, DURATION_COUNT, work_spell.duration, PICKER_WIDTH); break;
    case MESSAGE: input_string(21, work_spell.message, "Spell effect message:"); break;
    default: return;
    }
    show_spell_value(form, element, true);
}

}  // namespace

void edit_spells() {
    for (;;) {
        // Set for the picker alone and cleared before the form opens or the editor is left.
        menu_background_mode = 1;
        const int16_t index = pick_spell(PICK_CREATE_SPELL);
        menu_background_mode = 0;
        if (index < 0) {
            return_to_editor_title(&editor_palette);
            return;
        }
        get_spell(index, &work_spell);
        RECT rect;
        ELEMENT* form = open_form(spell_form, &rect);
        for (int16_t e = NAME; e <= MESSAGE; e++) show_spell_value(form, e, false);
        show_form(&rect, true);
        int16_t highlighted = -1;
        choose(form, &highlighted, NAME);
        for (;;) {
            const int16_t choice = element_of_key(next_choice(form, &highlighted), SPELL_KEYS, DONE, CANCEL);
            if (choice == DONE || choice == CANCEL) {
                if (choice == DONE) put_spell(index, &work_spell);
                close_window(form, &rect);
                return_to_editor_title(&current_palette);
                // Leaves the inner loop only, so the picker comes up again.
                break;
            }
            if (choice < NAME || choice > MESSAGE) continue;
            choose(form, &highlighted, choice);
            edit_spell_field(form, choice);
        }
    }
}

int16_t pick_spell(int16_t mode) {
    // Holds pointers into spell_table, not copies, so the names in the list are those of the
    // records themselves.
    static const char* names[SPELL_SLOTS];
    const int16_t count = spell_count < 0 ? 0 : spell_count > SPELL_SLOTS ? SPELL_SLOTS : spell_count;
    for (int16_t i = 0; i < count; i++) names[i] = spell_table[i].name;
    return pick_from_table(names, count, mode, PICKER_WIDTH);
}

// `index` isn't checked and must lie within the table. Fields not set here are zero; level starts
// at 1 because that is the lowest the form accepts. spell_count is left alone.
void new_spell(int16_t index) {
    SPELL& spell = spell_table[index];
    spell = SPELL{};
    set_text_field(spell.name, sizeof spell.name, "spell");
    set_text_field(spell.code, sizeof spell.code, "AAAA");
    set_text_field(spell.message, sizeof spell.message, "A spell goes off.");
    spell.level = 1;
    spell.cost = 1;
    spell.range = 1;
}

void get_spell(int16_t index, SPELL* spell) { *spell = spell_table[index]; }

void put_spell(int16_t index, const SPELL* spell) { spell_table[index] = *spell; }

int16_t pick_mage_class(int16_t school) {
    static const char* names[SCHOOL_COUNT];
    // Schools are numbered from 0, and school s is named by class CLASS_CONJURER + s. The mage
    // classes must therefore stay together in class_names, in the order of the schools.
    for (int16_t s = 0; s < SCHOOL_COUNT; s++) names[s] = class_names[CLASS_CONJURER + s];
    return pick_current(names, SCHOOL_COUNT, school, SHORT_LIST_WIDTH);
}
