// Key translation to BIOS pairs, the script's key names, the 15-key BIOS
// buffer and INT 16h.
#include <gtest/gtest.h>

#include <string>

#include "pc/bios.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace {

using pc::KeyPair;

std::string show(KeyPair k) { return std::to_string(k.scan) + "/" + std::to_string(k.ch); }

struct KeyCase {
    uint8_t make;
    unsigned mods;
    char typed;
    KeyPair want;
};

TEST(BiosKey, PairsForKeysAndModifiers) {
    using namespace pc;
    const KeyCase cases[] = {
        // arrows and the keypad without Num Lock
        {72, 0, 0, {72, 0}},  {80, 0, 0, {80, 0}},  {75, 0, 0, {75, 0}},  {77, 0, 0, {77, 0}},
        {71, 0, 0, {71, 0}},  {79, 0, 0, {79, 0}},  {73, 0, 0, {73, 0}},  {81, 0, 0, {81, 0}},
        {82, 0, 0, {82, 0}},  {83, 0, 0, {83, 0}},
        // the keypad with Num Lock: same scans, digits; Shift gives the arrow back
        {72, kNumLock, 0, {72, '8'}}, {80, kNumLock, 0, {80, '2'}}, {75, kNumLock, 0, {75, '4'}},
        {77, kNumLock, 0, {77, '6'}}, {71, kNumLock, 0, {71, '7'}}, {76, kNumLock, 0, {76, '5'}},
        {82, kNumLock, 0, {82, '0'}}, {83, kNumLock, 0, {83, '.'}},
        {72, kNumLock | kShift, 0, {72, 0}},
        {74, 0, 0, {74, '-'}}, {78, kNumLock, 0, {78, '+'}},
        // keypad 5 without Num Lock gives nothing
        {76, 0, 0, {0, 0}},
        // function keys
        {59, 0, 0, {59, 0}},  {68, 0, 0, {68, 0}},  {59, kShift, 0, {84, 0}},  {68, kShift, 0, {93, 0}},
        {59, kCtrl, 0, {94, 0}}, {68, kCtrl, 0, {103, 0}}, {59, kAlt, 0, {104, 0}}, {68, kAlt, 0, {113, 0}},
        // the editing keys of the main block
        {28, 0, 0, {28, 13}},  {28, kShift, 0, {28, 13}}, {28, kCtrl, 0, {28, 10}},
        {1, 0, 0, {1, 27}},    {14, 0, 0, {14, 8}},       {14, kCtrl, 0, {14, 0x7F}},
        {15, 0, 0, {15, 9}},   {15, kShift, 0, {15, 0}},  {57, 0, 0, {57, 32}}, {57, kAlt, 0, {57, 0}},
        // letters: plain, Shift, Ctrl 1-26, Alt scan alone
        {30, 0, 0, {30, 'a'}}, {30, kShift, 0, {30, 'A'}}, {30, kCtrl, 0, {30, 1}}, {30, kAlt, 0, {30, 0}},
        {44, kCtrl, 0, {44, 26}}, {44, kCtrl | kShift, 0, {44, 26}}, {16, kAlt | kCtrl, 0, {16, 0}},
        // the digit row: Alt gives 78h.., Ctrl-2 NUL, Ctrl-6 RS
        {2, 0, 0, {2, '1'}},   {2, kShift, 0, {2, '!'}},  {2, kAlt, 0, {0x78, 0}}, {11, kAlt, 0, {0x81, 0}},
        {3, kCtrl, 0, {3, 0}}, {7, kCtrl, 0, {7, 0x1E}},
        // Ctrl with the keypad's cursor keys
        {75, kCtrl, 0, {0x73, 0}}, {77, kCtrl, 0, {0x74, 0}}, {71, kCtrl, 0, {0x77, 0}},
        // what the user's layout typed wins for printable keys
        {16, 0, 'a', {16, 'a'}}, {12, kShift, '?', {12, '?'}},
        // with Ctrl the layout's letter gives its control code; Alt and keys
        // that are no characters ignore what was typed
        {16, kCtrl, 'a', {16, 1}}, {39, kCtrl, 'M', {39, 13}}, {16, kCtrl, '1', {16, 17}},
        {16, kAlt, 'a', {16, 0}},  {28, 0, 'x', {28, 13}},    {59, 0, 'x', {59, 0}},
        {72, kNumLock, '9', {72, '8'}},
        // the 102nd key beside left Shift types what the layout gives there
        {86, 0, '<', {86, '<'}}, {86, kShift, '>', {86, '>'}}, {86, 0, 0, {86, '\\'}},
        {86, kShift, 0, {86, '|'}}, {86, kCtrl, '<', {0, 0}}, {86, kAlt, '<', {0, 0}},
        // nothing from the BIOS
        {15, kAlt, 0, {0, 0}}, {2, kCtrl, 0, {0, 0}}, {1, kAlt, 0, {0, 0}}, {87, 0, 0, {0, 0}},
        {42, 0, 0, {0, 0}},    {0, 0, 'a', {0, 0}},   {200, 0, 0, {0, 0}},
    };
    for (const KeyCase& c : cases) {
        const KeyPair got = pc::bios_key(c.make, c.mods, c.typed);
        EXPECT_EQ(show(got), show(c.want)) << "make " << int(c.make) << " mods " << c.mods;
    }
}

TEST(KeyByName, NamesAndPrefixes) {
    const struct {
        const char* name;
        KeyPair want;
    } cases[] = {
        {"Up", {72, 0}},       {"Down", {80, 0}},     {"Left", {75, 0}},      {"Right", {77, 0}},
        {"Enter", {28, 13}},   {"Esc", {1, 27}},      {"Space", {57, 32}},    {"Backspace", {14, 8}},
        {"Tab", {15, 9}},      {"Home", {71, 0}},     {"End", {79, 0}},       {"PgUp", {73, 0}},
        {"PgDn", {81, 0}},     {"Ins", {82, 0}},      {"Del", {83, 0}},       {"F1", {59, 0}},
        {"F10", {68, 0}},      {"Shift+F1", {84, 0}}, {"Ctrl+F2", {95, 0}},   {"Alt+F10", {113, 0}},
        {"KP8", {72, '8'}},    {"KP2", {80, '2'}},    {"KP4", {75, '4'}},     {"KP6", {77, '6'}},
        {"KP0", {82, '0'}},    {"KP5", {76, '5'}},    {"Shift+KP8", {72, 0}},
        {"Ctrl+Backspace", {14, 0x7F}}, {"Shift+Tab", {15, 0}}, {"Shift+Up", {72, 0}},
        {"a", {30, 'a'}},      {"A", {30, 'A'}},      {"Shift+a", {30, 'A'}}, {"Ctrl+a", {30, 1}},
        {"Ctrl+Z", {44, 26}},  {"Alt+x", {45, 0}}, {"Alt+Space", {57, 0}},    {"Alt+1", {0x78, 0}},   {"+", {13, '+'}},
        {"Shift++", {13, '+'}}, {"Ctrl+[", {26, 0x1B}}, {"?", {53, '?'}},
        {"enter", {28, 13}},   {"ctrl+shift+f1", {94, 0}},
    };
    for (const auto& c : cases) {
        KeyPair got{0xEE, 0xEE};
        EXPECT_TRUE(pc::key_by_name(c.name, got)) << c.name;
        EXPECT_EQ(show(got), show(c.want)) << c.name;
    }
}

TEST(KeyByName, RejectsUnknownNamesAndKeysWithoutAPair) {
    const char* bad[] = {"",       "Foo",   "F11",    "F0",      "KP10",     "Shift+",   "Ctrl+",
                         "Hyper+a", "Upp",  "Alt+Tab", "Ctrl+1", "Alt+Enter", "Ctrl+Up", "Alt+KP5",
                         "ab",     "\x01"};
    for (const char* name : bad) {
        KeyPair got{0xEE, 0xEE};
        EXPECT_FALSE(pc::key_by_name(name, got)) << "'" << name << "'";
        EXPECT_EQ(show(got), show({0xEE, 0xEE})) << "'" << name << "' changed the output";
    }
}

TEST(KeyForChar, EveryPrintableCharacterOnAUsKeyboard) {
    for (int c = 0x20; c <= 0x7E; ++c) {
        KeyPair pair{};
        ASSERT_TRUE(pc::key_for_char(char(c), pair)) << c;
        EXPECT_EQ(pair.ch, c);
        // The same key pressed by name gives the same pair.
        if (c != ' ') {
            KeyPair named{};
            ASSERT_TRUE(pc::key_by_name(std::string(1, char(c)), named)) << c;
            EXPECT_EQ(show(named), show(pair)) << char(c);
        }
    }
    const struct {
        char c;
        uint8_t scan;
    } scans[] = {{'a', 30}, {'A', 30}, {'q', 16}, {'m', 50}, {'1', 2}, {'!', 2}, {'0', 11},
                 {')', 11}, {'~', 41}, {'"', 40}, {'|', 43}, {'/', 53}, {' ', 57}, {'*', 9}};
    for (const auto& s : scans) {
        KeyPair pair{};
        ASSERT_TRUE(pc::key_for_char(s.c, pair));
        EXPECT_EQ(pair.scan, s.scan) << s.c;
    }
    KeyPair pair{};
    for (char c : {'\t', '\r', '\x1b', '\x7f', '\0', char(0xE9)}) EXPECT_FALSE(pc::key_for_char(c, pair)) << int(c);
}

class KeyboardBuffer : public ::testing::Test {
protected:
    void SetUp() override {
        // Noon: far from the tick count's midnight roll-over.
        pc::set_boot_time(12 * 3600 - int64_t(pc::now() / pc::kPitHz));
        pc::memory_init();
        pc::pic_init();
        pc::timer_init();
        pc::bios_init();
    }

    static pc::REGS service(uint8_t ah) {
        pc::REGS r{};
        r.h.ah = ah;
        r.x.flags = 0;
        pc::int86(0x16, r);
        return r;
    }
    static constexpr uint16_t kZf = 0x40;
};

TEST_F(KeyboardBuffer, HoldsFifteenKeysInOrder) {
    EXPECT_TRUE(pc::keyboard_empty());
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(pc::keyboard_push({uint8_t(16 + i), uint8_t('a' + i)})) << i;
    // The sixteenth key is dropped, as the BIOS drops it with a beep.
    EXPECT_FALSE(pc::keyboard_push({57, ' '}));
    for (int i = 0; i < 15; ++i) {
        pc::REGS r = service(0);
        EXPECT_EQ(r.h.ah, 16 + i);
        EXPECT_EQ(r.h.al, 'a' + i);
    }
    EXPECT_TRUE(pc::keyboard_empty());
    // Room again once taken.
    EXPECT_TRUE(pc::keyboard_push({57, ' '}));
}

TEST_F(KeyboardBuffer, WrapsAroundItsEnd) {
    // Many more keys than the buffer holds pass through it one by one.
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(pc::keyboard_push({uint8_t(i), uint8_t(i * 3)}));
        ASSERT_TRUE(pc::keyboard_push({uint8_t(i + 1), 0}));
        pc::REGS r = service(0);
        EXPECT_EQ(r.x.ax, uint16_t(i << 8 | uint8_t(i * 3)));
        r = service(0);
        EXPECT_EQ(r.x.ax, uint16_t((i + 1) << 8));
    }
    EXPECT_TRUE(pc::keyboard_empty());
}

TEST_F(KeyboardBuffer, FunctionOneLooksWithoutTaking) {
    pc::REGS r = service(1);
    EXPECT_TRUE(r.x.flags & kZf) << "empty buffer: ZF set";
    pc::keyboard_push({72, 0});
    r = service(1);
    EXPECT_FALSE(r.x.flags & kZf);
    EXPECT_EQ(r.x.ax, 72 << 8);
    r = service(1);
    EXPECT_EQ(r.x.ax, 72 << 8) << "still there";
    r = service(0);
    EXPECT_EQ(r.x.ax, 72 << 8);
    r = service(1);
    EXPECT_TRUE(r.x.flags & kZf);
}

TEST_F(KeyboardBuffer, FunctionTwoGivesTheShiftState) {
    for (uint8_t flags : {0x00, 0x20, 0x03, 0x2C}) {
        pc::keyboard_set_shift_state(flags);
        EXPECT_EQ(service(2).h.al, flags);
        EXPECT_EQ(pc::peekb(0x40, 0x17), flags);
    }
}

TEST_F(KeyboardBuffer, KeysLieInTheBiosDataArea) {
    pc::keyboard_push({30, 'a'});
    pc::keyboard_push({48, 'b'});
    EXPECT_EQ(pc::peekw(0x40, 0x1A), 0x1E);  // head
    EXPECT_EQ(pc::peekw(0x40, 0x1C), 0x22);  // tail, two words on
    EXPECT_EQ(pc::peekw(0x40, 0x1E), 30 << 8 | 'a');
    EXPECT_EQ(pc::peekw(0x40, 0x20), 48 << 8 | 'b');
}

TEST_F(KeyboardBuffer, ScribbledPointersEmptyTheBufferInsteadOfReadingElsewhere) {
    pc::keyboard_push({30, 'a'});
    pc::pokew(0x40, 0x1A, 0x9000);
    EXPECT_TRUE(pc::keyboard_empty());
    EXPECT_TRUE(service(1).x.flags & kZf);
    EXPECT_TRUE(pc::keyboard_push({48, 'b'}));
    EXPECT_EQ(service(0).x.ax, 48 << 8 | 'b');
}

TEST_F(KeyboardBuffer, WaitingWithoutABackEndReturnsInsteadOfHanging) {
    // Nothing can ever arrive in a unit test; function 0 must not spin.
    EXPECT_EQ(service(0).x.ax, 0);
}

TEST_F(KeyboardBuffer, ServicesRunWithInterruptsEnabledAndGiveTheCallersFlagBack) {
    const uint32_t before = pc::bios_ticks();
    pc::disable();
    pc::set_now(pc::now() + 2 * 65536);
    pc::poll(pc::Poll::Time);
    EXPECT_EQ(pc::bios_ticks(), before) << "held while the caller has interrupts off";
    service(1);
    EXPECT_EQ(pc::bios_ticks(), before + 1) << "the BIOS service lets the one request in";
    EXPECT_FALSE(pc::interrupts_enabled());
    pc::enable();
}

}  // namespace
