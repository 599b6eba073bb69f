// The treasure of a won fight and what the torvs' songs do for one round.
#include "engine/combat_actions.h"

#include <cstdio>

#include "engine/damage.h"
#include "engine/rolls.h"
#include "screen/boxes.h"
#include "screen/general.h"
#include "screen/text.h"
#include "screen/view.h"

// Pays out a won fight and carries out the torvs' songs. Some songs act at once and leave nothing
// to undo; the others leave their effect in these three shared variables for the rest of the
// round. song_extra_attack lengthens the members' series of blows, spell_shield stops monster
// spells, and song_armor_bonus remembers what was taken off the armor classes. end_round_songs has
// to run after the round's turns, or the effects carry over into the next round.
int16_t song_armor_bonus;
int16_t song_extra_attack;
uint8_t spell_shield;

void award_treasure()
{
    // The living are counted first because they are the divisor below; with none, the early return
    // avoids a division by zero.
    uint32_t living = 0;
    for (int16_t m = 0; m < party_size; m++)
        if (!(party[m].status & STATUS_DEAD))
            living++;
    if (living == 0)
        return;
    show_picture(TREASURE_PICTURE);
    show_view_label("Treasure!");
    // Shared group by group, each share rounded down.
    uint32_t gold = 0, experience = 0;
    for (int16_t g = 0; g < group_count; g++) {
        // Rounding per group can lose more than rounding the total: two groups with 5 gold each
        // give two survivors 2 + 2 = 4 each, not 5.
        gold += groups[g].gold / living;
        experience += groups[g].experience / living;
    }
    clear_text_window();
    char number[16];
    print_text("You have won! Each character receives ");
    std::snprintf(number, sizeof number, "%lu", (unsigned long)experience);
    print_text(number);
    print_text(" experience points for valor and battle knowledge, and ");
    std::snprintf(number, sizeof number, "%lu", (unsigned long)gold);
    print_text(number);
    print_text(" pieces of gold.\n");
    for (int16_t m = 0; m < party_size; m++) {
        if (party[m].status & STATUS_DEAD)
            continue;
        add_gold(m, gold);
        add_experience(m, experience);
        party[m].battles_won++;
    }
    wait_seconds(TREASURE_WAIT);
}

// A roll from 1 to five times the torv's level.
static int16_t song_strength(int16_t m)
{
    return random_between(1, (int16_t)(party[m].level * 5));
}

void apply_combat_song(int16_t m, int16_t song)
{
    switch (song) {
    case -1:
        break;
    case 0:
        for (int16_t i = 0; i < party_size; i++)
            party[i].status &= (uint16_t)~(STATUS_INSANE | STATUS_POSSESSED);
        break;
    case 1: {
        // Half the level rounded up, at most 15: level 5 gives 3, and level 29 is the first to
        // reach the cap. A lower armor class is the better one, so the bonus is subtracted.
        const int16_t bonus = (int16_t)((party[m].level + 1) >> 1);
        song_armor_bonus = bonus < 15 ? bonus : 15;
        for (int16_t i = 0; i < party_size; i++)
            party[i].armor_class = (int16_t)(party[i].armor_class - song_armor_bonus);
        draw_party();
        break;
    }
    case 2:
        heal_party(song_strength(m));
        break;
    case 3:
        song_extra_attack = 1;
        break;
    case 4:
        for (int16_t g = 0; g < group_count; g++)
            if (groups[g].distance > 1)
                groups[g].distance = 1;
        break;
    case 5: {
        // Rolled once, so each group is passed the same amount.
        const int16_t d = song_strength(m);
        for (int16_t g = 0; g < group_count; g++)
            damage_group(g, d, DAMAGE_NOTHING);
        break;
    }
    case 6:
        spell_shield = 1;
        break;
    default:
        message_box("Bad song value during combat!");
        break;
    }
}

void end_round_songs()
{
    if (song_armor_bonus > 0) {
        for (int16_t i = 0; i < party_size; i++)
            party[i].armor_class = (int16_t)(party[i].armor_class + song_armor_bonus);
        draw_party();
        song_armor_bonus = 0;
    }
    song_extra_attack = 0;
    spell_shield = 0;
}
