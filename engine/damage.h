// What happens to party members: damage with its extra effects, death,
// healing and raising, aging and youth, conditions, illusions ending,
// members leaving, poison, and the party's tidying after a step. Every
// message goes to the message window as pieces: a name, then a phrase that
// begins with a blank.
#pragma once

#include <cstdint>

#include "engine/records.h"

// Printed before the member's name when an extra effect takes hold.
extern const char* const damage_type_phrases[DAMAGE_TYPE_COUNT];

// Set while an illusion member's spells are ended, so that a call arriving
// again through them does nothing.
extern uint8_t illusion_guard;

void kill_member(int16_t m);
// 0 still alive, 1 dead afterwards, 2 hit points already below 0 (nothing
// happens then).
int16_t damage_member(int16_t m, int16_t amount, int16_t type);
void damage_party(int16_t amount, int16_t type);
void kill_party();
void age_member(int16_t m);
void restore_youth(int16_t m);
void heal_member(int16_t m, int16_t amount);
void heal_party(int16_t amount);
void raise_member(int16_t m);
void clear_member_status(uint16_t bits, int16_t m);
void set_member_status(uint16_t bits, int16_t m);
void clear_party_status(uint16_t bits);
// Only members who fail their saving throw.
void set_party_status(uint16_t bits);
void dispel_member_illusion(int16_t m);
void dispel_party_illusions();
void member_leaves(int16_t m);
void poison_party();
// True when no member from start on is alive; an empty range counts.
bool party_dead_from(int16_t start);
// Dead illusions and dead monster allies leave; the dead go behind the
// living.
void tidy_party();
