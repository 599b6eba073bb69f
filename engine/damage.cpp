/*
 * Applies harm, death and recovery to the members in the party array and prints what happened.
 * Most harm runs through damage_member, which settles the extra effect first, then the hit points,
 * and hands a fallen member to kill_member. Death only sets a status bit and leaves the member in
 * his slot; slots are closed by member_leaves and, for dead illusions and monsters, by tidy_party.
 * Slot numbers held across those two calls may therefore name someone else afterwards.
 */
#include "engine/damage.h"

#include "engine/items.h"
#include "engine/members.h"
#include "engine/rolls.h"
#include "engine/running_spells.h"
#include "engine/songs.h"
#include "engine/sound.h"
#include "screen/boxes.h"
#include "screen/text.h"

// Indexed by damage type, so the order must follow the DAMAGE_ constants. The blank at the end of
// a phrase separates it from the name that report prints next.
const char* const damage_type_phrases[DAMAGE_TYPE_COUNT] = {"",
                                                            " and poisons ",
                                                            " and drains a level from ",
                                                            " and inflicts insanity on ",
                                                            " and withers ",
                                                            " and possesses ",
                                                            " and stones ",
                                                            " and paralyzes ",
                                                            " and critically hits ",
                                                            " and drains an item on ",
                                                            " and absorbs spell points from "};

uint8_t illusion_guard;

// The sound effects of members' fortunes.
constexpr int16_t SOUND_MEMBER_HURT = 0;
constexpr int16_t SOUND_MEMBER_DIES = 1;
constexpr int16_t SOUND_HEALING = 8;
constexpr int16_t SOUND_RAISED = 11;

// The uses an Item-zot takes from the item it drains.
constexpr int16_t ITEM_ZOT_CHARGES = 5;

static bool is_dead(int16_t m)
{
    return (party[m].status & STATUS_DEAD) != 0;
}

static bool in_party(int16_t m)
{
    return m >= 0 && m < party_size;
}

static void report(int16_t type, int16_t m)
{
    print_text(damage_type_phrases[type]);
    print_text(party[m].name);
    print_text("\n");
}

// The members behind slot m move down one. Spells that still name m (a
// summon ending at the next step) forget him first, so that they never
// reach the member who moves into his slot.
static void close_gap(int16_t m)
{
    forget_member_spells(m);
    // Copies from the front so that no slot is overwritten before it has been moved. With five
    // members and m = 2, slot 3 goes to 2 and 4 to 3; party_size falls to 4 only after the loop
    // that depends on it.
    for (int16_t k = (int16_t)(m + 1); k < party_size; k++)
        copy_member_slot((int16_t)(k - 1), k);
    party_size--;
}

// Hit points are left as they are, so a member killed outright can be dead with 12 of them. The
// bit is set before the song and spells end, so a second call for the same member returns at the
// check above it and prints nothing.
void kill_member(int16_t m)
{
    if (!in_party(m) || is_dead(m))
        return;
    party[m].status |= STATUS_DEAD;
    print_text(party[m].name);
    print_text(" dies!\n");
    play_effect(SOUND_MEMBER_DIES);
    if (m == song_player)
        stop_song();
    end_target_spells(PARTY_GROUP, m);
    draw_member_line(m);
}

// A condition bit that the effect sets unless the member has it or saves.
static void condition_effect(int16_t m, int16_t type, uint16_t bit)
{
    // A member who already has the condition rolls no saving throw and gets no message.
    if (party[m].status & bit)
        return;
    if (target_saves(PARTY_GROUP, m))
        return;
    party[m].status |= bit;
    report(type, m);
}

// The extra effect is applied even when amount is 0. Hit points of exactly 0 still count as alive;
// only a value below 0 kills.
int16_t damage_member(int16_t m, int16_t amount, int16_t type)
{
    if (!in_party(m))
        return 2;
    MEMBER* p = &party[m];
    if (p->hp < 0)
        return 2;
    switch (type) {
    case DAMAGE_NOTHING:
        break;
    case DAMAGE_POISON:
        // Poison allows no saving throw here, unlike the other effects that change the member.
        if (!(p->status & STATUS_POISONED)) {
            p->status |= STATUS_POISONED;
            report(type, m);
        }
        break;
    case DAMAGE_LEVEL_DRAIN:
        if (!target_saves(PARTY_GROUP, m)) {
            report(type, m);
            drain_level(m);
        }
        break;
    case DAMAGE_INSANITY:
        condition_effect(m, type, STATUS_INSANE);
        break;
    case DAMAGE_AGING:
        if (!target_saves(PARTY_GROUP, m)) {
            age_member(m);
            report(type, m);
        }
        break;
    case DAMAGE_POSSESSION:
        condition_effect(m, type, STATUS_POSSESSED);
        break;
    case DAMAGE_STONED:
        condition_effect(m, type, STATUS_STONED);
        break;
    case DAMAGE_PARALYSIS:
        condition_effect(m, type, STATUS_PARALYZED);
        break;
    case DAMAGE_CRITICAL_HIT:
        if (!target_saves(PARTY_GROUP, m)) {
            report(type, m);
            // The amount is still subtracted below, so a blow of 4 ends at -5, and even an amount
            // of 0 leaves the member below 0 and dead.
            p->hp = -1;
        }
        break;
    case DAMAGE_ITEM_ZOT:
        if (!target_saves(PARTY_GROUP, m)) {
            // A negative slot means there is no item to drain, and the effect passes without a
            // message from here.
            const int16_t slot = random_item_slot(m);
            if (slot >= 0)
                zot_item(m, slot, ITEM_ZOT_CHARGES);
        }
        break;
    case DAMAGE_POINT_PHAZE:
        // Spell points are tested first, so a member without them rolls no save and no drain is
        // reported.
        if (p->sp > 0 && !target_saves(PARTY_GROUP, m)) {
            drain_spell_points(m, 5);
            report(type, m);
        }
        break;
    default:
        message_box("damage_member: bad type of extra damage!\n");
        break;
    }
    // Computed wide: a huge blow leaves the lowest value, not a wrapped one.
    int32_t hp = (int32_t)p->hp - amount;
    if (hp < INT16_MIN)
        hp = INT16_MIN;
    // A negative amount adds hit points, so the sum can pass the upper end too: 100 less -32768 is
    // 32868, held at 32767.
    if (hp > INT16_MAX)
        hp = INT16_MAX;
    p->hp = (int16_t)hp;
    // The second test covers a member whose DEAD bit is set while his hit points are still 0 or
    // more; kill_member then does nothing, but the result is 1.
    if (p->hp < 0 || is_dead(m)) {
        kill_member(m);
        return 1;
    }
    draw_member_line(m);
    if (amount > 0)
        play_effect(SOUND_MEMBER_HURT);
    return 0;
}

// A save halves the amount, rounding down: 7 becomes 3. It does not stop the extra effect, which
// rolls its own save where it has one. With amount 0 there is nothing to halve and this first roll
// is left out.
void damage_party(int16_t amount, int16_t type)
{
    for (int16_t i = 0; i < party_size; i++) {
        if (amount != 0 && target_saves(PARTY_GROUP, i))
            damage_member(i, (int16_t)(amount >> 1), type);
        else
            damage_member(i, amount, type);
    }
}

void kill_party()
{
    for (int16_t i = 0; i < party_size; i++)
        if (!target_saves(PARTY_GROUP, i))
            kill_member(i);
}

void age_member(int16_t m)
{
    MEMBER* p = &party[m];
    // The attributes are kept only at the first aging; a later one would otherwise store values
    // already lowered. Strength 12 aged twice is 10 with a base of 12, and restore_youth brings
    // back 12.
    if (!(p->status & STATUS_AGED)) {
        for (int i = 0; i < ATTRIBUTE_COUNT; i++)
            p->base_attributes[i] = p->attributes[i];
        p->status |= STATUS_AGED;
    }
    for (int i = 0; i < ATTRIBUTE_COUNT; i++)
        p->attributes[i] = p->attributes[i] <= 1 ? 1 : (uint8_t)(p->attributes[i] - 1);
}

// Overwrites the attributes with the stored copies, so other changes made to them while the member
// was aged are lost.
void restore_youth(int16_t m)
{
    MEMBER* p = &party[m];
    if (!(p->status & STATUS_AGED))
        return;
    for (int i = 0; i < ATTRIBUTE_COUNT; i++)
        p->attributes[i] = p->base_attributes[i];
    p->status &= (uint16_t)~STATUS_AGED;
}

// Changes hit points only. A dead member keeps his DEAD bit until raise_member clears it.
void heal_member(int16_t m, int16_t amount)
{
    MEMBER* p = &party[m];
    int32_t hp = (int32_t)p->hp + amount;
    if (hp > p->max_hp)
        hp = p->max_hp;
    if (hp < INT16_MIN)
        hp = INT16_MIN;
    p->hp = (int16_t)hp;
    draw_member_line(m);
    play_effect(SOUND_HEALING);
}

void heal_party(int16_t amount)
{
    for (int16_t i = 0; i < party_size; i++)
        heal_member(i, amount);
}

void raise_member(int16_t m)
{
    MEMBER* p = &party[m];
    if (!(p->status & STATUS_DEAD))
        return;
    print_text(p->name);
    // Refused once the count exceeds Constitution: with 3, counts 0 to 3 pass, which allows four
    // raisings. The name is already printed, and each message below completes that sentence.
    if (p->attributes[ATTR_CN] < p->times_raised) {
        print_text(" has been raised too many times. The spell has no effect!\n");
        return;
    }
    if (p->level == 0) {
        print_text(" has been drained of all levels. The spell has no effect!\n");
        return;
    }
    if (p->times_raised < 255)
        p->times_raised++;
    p->status &= (uint16_t)~STATUS_DEAD;
    // A member killed without damage keeps the hit points he had; only a negative value is lifted
    // to 1.
    if (p->hp < 0)
        p->hp = 1;
    print_text(" rises from the dead!\n");
    play_effect(SOUND_RAISED);
    draw_member_line(m);
}

void clear_member_status(uint16_t bits, int16_t m)
{
    party[m].status &= (uint16_t)~bits;
}

// Sets bits and nothing more. Passing STATUS_DEAD here skips the message, song and spell handling
// of kill_member. The slot is not checked.
void set_member_status(uint16_t bits, int16_t m)
{
    party[m].status |= bits;
}

void clear_party_status(uint16_t bits)
{
    for (int16_t i = 0; i < party_size; i++)
        clear_member_status(bits, i);
}

void set_party_status(uint16_t bits)
{
    for (int16_t i = 0; i < party_size; i++)
        if (!target_saves(PARTY_GROUP, i))
            set_member_status(bits, i);
}

// The member is only marked dead, without a message; tidy_party later announces him and closes the
// slot. The guard is shared by all slots, so while it is set a nested call for another illusion
// returns too.
void dispel_member_illusion(int16_t m)
{
    if (m < 0 || m >= PARTY_SLOTS || party[m].member_class != CLASS_ILLUSION || illusion_guard != 0)
        return;
    illusion_guard = 1;
    end_target_spells(PARTY_GROUP, m);
    party[m].status |= STATUS_DEAD;
    illusion_guard = 0;
}

void dispel_party_illusions()
{
    for (int16_t m = (int16_t)(party_size - 1); m >= 0; m--)
        dispel_member_illusion(m);
}

void member_leaves(int16_t m)
{
    if (!in_party(m))
        return;
    // The spells end and the name is printed while slot m still holds the one who leaves; after
    // close_gap it holds the next member.
    end_target_spells(PARTY_GROUP, m);
    print_text(party[m].name);
    print_text(" leaves your party.\n");
    close_gap(m);
    draw_party();
}

void poison_party()
{
    for (int16_t i = 0; i < party_size; i++) {
        if ((party[i].status & STATUS_POISONED) && !is_dead(i)) {
            print_text(party[i].name);
            print_text(" takes poison damage!\n");
            // Goes through damage_member so that the point can kill: a member at 0 drops to -1 and
            // dies.
            damage_member(i, 1, DAMAGE_NOTHING);
        }
    }
}

// Not a pure test: a start of exactly 0 also ends the party's spells when nobody is alive. A
// negative start searches the same range but leaves the spells alone.
bool party_dead_from(int16_t start)
{
    for (int16_t i = start < 0 ? 0 : start; i < party_size; i++)
        if (!is_dead(i))
            return false;
    // The whole party is gone: so are its spells.
    if (start == 0)
        end_group_spells(PARTY_GROUP);
    return true;
}

void tidy_party()
{
    // Runs from the back because close_gap moves only the slots behind n, which have been looked
    // at already.
    for (int16_t n = (int16_t)(party_size - 1); n >= 0; n--) {
        if (!is_dead(n))
            continue;
        if (party[n].member_class == CLASS_ILLUSION) {
            end_target_spells(PARTY_GROUP, n);
            print_text("The illusionary ");
            print_text(party[n].name);
            print_text(" disappears!\n");
            close_gap(n);
        } else if (party[n].member_class == CLASS_MONSTER) {
            end_target_spells(PARTY_GROUP, n);
            close_gap(n);
        }
    }
    // Moves each dead member to the end while the living keep their order. With A and C alive, A b
    // C d becomes A C d b.
    int16_t i = 0;
    while (i < party_size) {
        // Ends the loop once only the dead remain from i on; without it they would be rotated to
        // the end forever.
        if (party_dead_from(i))
            break;
        if (!is_dead(i)) {
            i++;
            continue;
        }
        copy_member_slot(SCRATCH_SLOT, i);
        for (int16_t k = (int16_t)(i + 1); k < party_size; k++)
            copy_member_slot((int16_t)(k - 1), k);
        copy_member_slot((int16_t)(party_size - 1), SCRATCH_SLOT);
    }
}
