// The scan and character pairs a PC BIOS gives through INT 16h function 0
// for each key of a US keyboard, with Shift, Ctrl, Alt and Num Lock; and the
// key names of the input script.
#include <cstring>
#include <strings.h>

#include "keyboard.h"

namespace pc {
namespace {

constexpr int16_t kNone = -1;

// The main block by make code: the character alone, with Shift, with Ctrl
// (kNone where the BIOS gives nothing). Letters get Ctrl codes 1-26 below.
struct MainKey {
    int16_t normal, shifted, ctrl;
};
constexpr int kMainKeys = 58;
constexpr MainKey kMain[kMainKeys] = {
    {kNone, kNone, kNone},                                    // 0
    {27, 27, 27},                                             // 1 Esc
    {'1', '!', kNone}, {'2', '@', 0},   {'3', '#', kNone},    // 2-4: Ctrl-2 gives NUL
    {'4', '$', kNone}, {'5', '%', kNone}, {'6', '^', 0x1E},   // 5-7
    {'7', '&', kNone}, {'8', '*', kNone}, {'9', '(', kNone},  // 8-10
    {'0', ')', kNone}, {'-', '_', 0x1F}, {'=', '+', kNone},   // 11-13
    {8, 8, 0x7F},                                             // 14 Backspace: Ctrl gives DEL
    {9, 0, kNone},                                            // 15 Tab: Shift gives 0
    {'q', 'Q', 0}, {'w', 'W', 0}, {'e', 'E', 0}, {'r', 'R', 0}, {'t', 'T', 0},  // 16-20
    {'y', 'Y', 0}, {'u', 'U', 0}, {'i', 'I', 0}, {'o', 'O', 0}, {'p', 'P', 0},  // 21-25
    {'[', '{', 0x1B}, {']', '}', 0x1D},                       // 26-27
    {13, 13, 10},                                             // 28 Enter: Ctrl gives LF
    {kNone, kNone, kNone},                                    // 29 Ctrl
    {'a', 'A', 0}, {'s', 'S', 0}, {'d', 'D', 0}, {'f', 'F', 0}, {'g', 'G', 0},  // 30-34
    {'h', 'H', 0}, {'j', 'J', 0}, {'k', 'K', 0}, {'l', 'L', 0},                 // 35-38
    {';', ':', kNone}, {'\'', '"', kNone}, {'`', '~', kNone},  // 39-41
    {kNone, kNone, kNone},                                    // 42 left Shift
    {'\\', '|', 0x1C},                                        // 43
    {'z', 'Z', 0}, {'x', 'X', 0}, {'c', 'C', 0}, {'v', 'V', 0}, {'b', 'B', 0},  // 44-48
    {'n', 'N', 0}, {'m', 'M', 0},                                               // 49-50
    {',', '<', kNone}, {'.', '>', kNone}, {'/', '?', kNone},  // 51-53
    {kNone, kNone, kNone},                                    // 54 right Shift
    {'*', '*', kNone},                                        // 55 keypad *
    {kNone, kNone, kNone},                                    // 56 Alt
    {' ', ' ', ' '},                                          // 57 Space
};

constexpr uint8_t kEsc = 1, kBackspace = 14, kTab = 15, kEnter = 28, kSpace = 57;
// The 102nd key, beside the left Shift on international keyboards.
constexpr uint8_t k102nd = 86;
constexpr uint8_t kF1 = 59, kF10 = 68;
constexpr uint8_t kKeypadFirst = 71, kKeypadLast = 83;
// Keypad 71-83 with Num Lock: 7 8 9 - 4 5 6 + 1 2 3 0 .
constexpr char kKeypadDigit[] = "789-456+1230.";

bool is_letter(const MainKey& k) { return k.normal >= 'a' && k.normal <= 'z'; }
bool printable(int c) { return c >= 0x20 && c <= 0x7E; }

KeyPair keypad_key(uint8_t make, unsigned mods) {
    const char digit = kKeypadDigit[make - kKeypadFirst];
    if (digit == '-' || digit == '+') {
        // The grey minus and plus give their characters in every state.
        if (mods & (kCtrl | kAlt)) return {0, 0};
        return {make, uint8_t(digit)};
    }
    // Alt with keypad digits composes a character code: not modelled.
    if (mods & kAlt) return {0, 0};
    if (mods & kCtrl) {
        switch (make) {
        case 71: return {0x77, 0};  // Ctrl-Home
        case 73: return {0x84, 0};  // Ctrl-PgUp
        case 75: return {0x73, 0};  // Ctrl-Left
        case 77: return {0x74, 0};  // Ctrl-Right
        case 79: return {0x75, 0};  // Ctrl-End
        case 81: return {0x76, 0};  // Ctrl-PgDn
        default: return {0, 0};
        }
    }
    if ((mods & kNumLock) && !(mods & kShift)) return {make, uint8_t(digit)};
    if (make == 76) return {0, 0};  // keypad 5 has no function of its own
    return {make, 0};
}

bool find_char(char c, uint8_t& make, bool& shifted) {
    if (!printable(c)) return false;
    for (int m = 1; m < kMainKeys; ++m) {
        if (kMain[m].normal == c || kMain[m].shifted == c) {
            make = uint8_t(m);
            shifted = kMain[m].normal != c;
            return true;
        }
    }
    return false;
}

struct NamedKey {
    const char* name;
    uint8_t make;
    bool keypad_digit;
};
constexpr NamedKey kNames[] = {
    {"Up", 72, false},   {"Down", 80, false}, {"Left", 75, false}, {"Right", 77, false},
    {"Enter", kEnter, false}, {"Esc", kEsc, false}, {"Space", kSpace, false},
    {"Backspace", kBackspace, false}, {"Tab", kTab, false},
    {"Home", 71, false}, {"End", 79, false}, {"PgUp", 73, false}, {"PgDn", 81, false},
    {"Ins", 82, false},  {"Del", 83, false},
    {"F1", 59, false}, {"F2", 60, false}, {"F3", 61, false}, {"F4", 62, false}, {"F5", 63, false},
    {"F6", 64, false}, {"F7", 65, false}, {"F8", 66, false}, {"F9", 67, false}, {"F10", 68, false},
    {"KP0", 82, true}, {"KP1", 79, true}, {"KP2", 80, true}, {"KP3", 81, true}, {"KP4", 75, true},
    {"KP5", 76, true}, {"KP6", 77, true}, {"KP7", 71, true}, {"KP8", 72, true}, {"KP9", 73, true},
};

}  // namespace

KeyPair bios_key(uint8_t make, unsigned mods, char typed) {
    const bool shift = mods & kShift, ctrl = mods & kCtrl, alt = mods & kAlt;
    if (make >= kF1 && make <= kF10) {
        // F1-F10 alone 59-68, with Shift 84-93, Ctrl 94-103, Alt 104-113.
        const uint8_t i = uint8_t(make - kF1);
        return {uint8_t(alt ? 104 + i : ctrl ? 94 + i : shift ? 84 + i : kF1 + i), 0};
    }
    if (make >= kKeypadFirst && make <= kKeypadLast) return keypad_key(make, mods);
    if (make == k102nd) {
        // A typing key like those of the main block: the BIOS's own table
        // has \ and | on it, a layout types its own characters there.
        if (ctrl || alt) return {0, 0};
        return {make, uint8_t(printable(typed) ? typed : shift ? '|' : '\\')};
    }
    if (make == 0 || make >= kMainKeys) return {0, 0};
    const MainKey& k = kMain[make];
    if (k.normal == kNone) return {0, 0};
    if (alt) {
        // Alt with a letter gives its scan code alone; the digit row and its
        // neighbours give 78h-83h; Space its scan code with character 0, as
        // every Alt combination.
        if (is_letter(k)) return {make, 0};
        if (make >= 2 && make <= 13) return {uint8_t(0x76 + make), 0};
        if (make == kSpace) return {kSpace, 0};
        return {0, 0};
    }
    if (ctrl) {
        // The layout's letter, when it names one, gives the control code.
        if ((typed >= 'a' && typed <= 'z') || (typed >= 'A' && typed <= 'Z')) return {make, uint8_t(typed & 0x1F)};
        if (is_letter(k)) return {make, uint8_t(k.normal - 'a' + 1)};
        if (k.ctrl == kNone) return {0, 0};
        return {make, uint8_t(k.ctrl)};
    }
    const int16_t c = shift ? k.shifted : k.normal;
    // A printable key gives what the user's layout typed.
    if (printable(c) && printable(typed)) return {make, uint8_t(typed)};
    return {make, uint8_t(c)};
}

bool key_for_char(char c, KeyPair& out) {
    uint8_t make;
    bool shifted;
    if (!find_char(c, make, shifted)) return false;
    out = {make, uint8_t(c)};
    return true;
}

bool key_by_name(const std::string& name, KeyPair& out) {
    unsigned mods = 0;
    std::string rest = name;
    for (;;) {
        // A lone "+" is the plus key, so a prefix needs something after it.
        static constexpr struct {
            const char* text;
            unsigned mod;
        } kPrefixes[] = {{"Shift+", kShift}, {"Ctrl+", kCtrl}, {"Alt+", kAlt}};
        bool found = false;
        for (const auto& p : kPrefixes) {
            const size_t n = std::strlen(p.text);
            if (rest.size() > n && strncasecmp(rest.c_str(), p.text, n) == 0) {
                mods |= p.mod;
                rest.erase(0, n);
                found = true;
                break;
            }
        }
        if (!found) break;
    }
    uint8_t make = 0;
    if (rest.size() == 1) {
        bool shifted;
        if (!find_char(rest[0], make, shifted)) return false;
        if (shifted) mods |= kShift;
    } else {
        for (const NamedKey& k : kNames) {
            if (strcasecmp(rest.c_str(), k.name) == 0) {
                make = k.make;
                if (k.keypad_digit) mods |= kNumLock;
                break;
            }
        }
        if (make == 0) return false;
    }
    const KeyPair pair = bios_key(make, mods, 0);
    if (pair.scan == 0 && pair.ch == 0) return false;
    out = pair;
    return true;
}

}  // namespace pc
