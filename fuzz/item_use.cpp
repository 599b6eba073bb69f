// An item file and a member of any bytes: listing, equipping, using,
// Item-zot and moving each carried item stay inside the tables, an emptied
// slot is exactly empty, and the bonuses taken back are those given.
#include <cstdlib>
#include <cstring>

#include "engine/items.h"
#include "engine/loaders.h"
#include "engine/members.h"
#include "engine/tables.h"
#include "game_harness.h"
#include "loader_harness.h"
#include "pc/keyboard.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_harness::start_machine();
    fuzz_harness::poll_clocks = game_harness::kPollClocks;
    return 0;
}

// One operation with keys for every box it may show; what is left is
// dropped. It prints from the top of the message window, which scrolls
// only when one operation prints more than the window holds.
template <typename Operation>
static void with_keys(Operation operation) {
    fuzz_harness::text_window_at_top();
    for (int i = 0; i < 4; i++) pc::keyboard_push(game_harness::enter_key());
    operation();
    fuzz_harness::drop_keys();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < MEMBER_SIZE) return 0;
    game_harness::fresh_rolls();
    fill_builtin_tables();
    fuzz_harness::serve_file("fuzz.itm", data + MEMBER_SIZE, size - MEMBER_SIZE);
    with_keys([] { load_item_file("fuzz.itm"); });
    decode_member(data, &party[0]);
    party[1] = party[0];
    party_size = 2;
    const int16_t armor = party[0].armor_class, hit = party[0].hit_bonus;
    const bool none_equipped = [] {
        for (INVENTORY_SLOT s : party[0].inventory)
            if (!(s & SLOT_EMPTY) && (s & SLOT_EQUIPPED)) return false;
        return true;
    }();

    list_items(0, false);
    list_items(0, true);
    for (int16_t slot = 0; slot < INVENTORY_SLOTS; slot++) with_keys([slot] { toggle_equip(0, slot); });
    for (int16_t slot = 0; slot < INVENTORY_SLOTS; slot++) unequip_item(0, slot);
    // Every item equipped and taken off again: the bonuses are as they were.
    if (none_equipped && (party[0].armor_class != armor || party[0].hit_bonus != hit)) std::abort();
    for (int16_t slot = 0; slot < INVENTORY_SLOTS; slot++) {
        with_keys([slot] { toggle_equip(0, slot); });
        with_keys([slot] { use_item(0, slot, 99, 1, 0); });
        zot_item(0, slot, 5);
    }
    const int16_t zotted = random_item_slot(0);
    if (zotted < -1 || zotted >= INVENTORY_SLOTS) std::abort();
    if (find_equipped_type(0, ITEM_ARROW) >= INVENTORY_SLOTS) std::abort();
    count_holders(party[0].inventory[0] & SLOT_ITEM_MASK);
    for (int16_t slot = 0; slot < INVENTORY_SLOTS; slot++) {
        with_keys([slot] { trade_item(1, 0, slot); });
        drop_item(1, slot);
        remove_item(0, slot);
        if (party[0].inventory[slot] != SLOT_EMPTY) std::abort();
    }
    return 0;
}
