// The input reader: pointer movement, buttons with repeat and the quick
// second press, the keyboard's translation, and the play screen's hot spots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/bios.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "screen/events.h"
#include "windows_fixture.h"

namespace {

// Feeds simulated mouse moves, buttons and keys to get_event and checks the event that each call
// returns. The reader keeps state between calls, such as the last buttons, the tick of the last
// release and the last pointer position, so the order of the calls matters, and a release counts
// only once a call has seen it. Ticks go by while get_event is polled, which is how the loops here
// reach a repeat, and to_tick jumps ahead where a test needs an exact gap. The last tests check
// the play screen's hot spots against the pointer position.
class Events : public screen_test::Screen {
protected:
    void SetUp() override {
        Screen::SetUp();
        // Without this call each test would get the start position as its first event. A failed
        // ASSERT here also keeps the test body from running.
        ASSERT_EQ(get_event(), EVENT_MOVED);  // the first call reports the start position
    }
    // The next event other than "nothing", within a bound of calls.
    EVENT next_event(int bound = 100000) {
        // The bound turns an event that never comes into a failed comparison instead of an endless
        // loop.
        for (int i = 0; i < bound; i++) {
            const EVENT e = get_event();
            if (e != EVENT_NONE) return e;
        }
        return EVENT_NONE;
    }
};

TEST_F(Events, FirstCallReportsThePointerAtItsStart) {
    // The fixture took the first 137; the position is the motion start.
    EXPECT_EQ(pointer_x, 220);
    EXPECT_EQ(pointer_y, 0);
    // The last position already equals the current one, so the next call finds no movement to
    // report.
    EXPECT_EQ(pointer_last_x, 220);
    EXPECT_EQ(pointer_last_y, 0);
    EXPECT_EQ(get_event(), EVENT_NONE);
}

class EventsWithoutMouse : public screen_test::Screen {
protected:
    // Starts without a mouse and leaves the first event unread, so the test itself sees that the
    // start position is reported even then.
    void SetUp() override { start(VIDEO_VGA, false); }
};

TEST_F(EventsWithoutMouse, PointerStaysAtTheStartPosition) {
    EXPECT_EQ(get_event(), EVENT_MOVED);
    pc::mouse_move(30, 40);  // no driver: nobody reads it
    for (int i = 0; i < 50; i++) EXPECT_EQ(get_event(), EVENT_NONE);
    EXPECT_EQ(pointer_x, 220);
    EXPECT_EQ(pointer_y, 0);
}

struct KeyCase {
    const char* key;  // as the input script names it
    EVENT event;
};

// Characters come out as 256 plus their code: A is 65 and gives 321, a is 97 and gives 353, and
// Ctrl+Backspace is 127 and gives 383. Other keys have events of their own or give nothing.
TEST_F(Events, KeysTranslateByClass) {
    const KeyCase cases[] = {
        {"Up", EVENT_UP},         {"Down", EVENT_DOWN},     {"Left", EVENT_LEFT},
        {"Right", EVENT_RIGHT},   {"KP8", EVENT_KEYPAD_8},  {"KP2", EVENT_KEYPAD_2},
        {"KP4", EVENT_KEYPAD_4},  {"KP6", EVENT_KEYPAD_6},  {"KP7", 256 + '7'},
        {"KP9", 256 + '9'},       {"PgUp", EVENT_PGUP},     {"PgDn", EVENT_PGDN},
        {"Home", EVENT_HOME},     {"End", EVENT_END},       {"Ins", EVENT_INS},
        {"Del", EVENT_DEL},       {"F1", EVENT_F1},         {"Shift+F1", EVENT_NONE},
        {"F2", EVENT_NONE},       {"F10", EVENT_NONE},      {"Tab", EVENT_NONE},
        {"Enter", EVENT_ENTER},   {"Esc", EVENT_ESC},       {"Space", EVENT_SPACE},
        {"Backspace", EVENT_BACKSPACE},                     {"Ctrl+Backspace", 383},
        {"A", 321},               {"a", 353},               {"1", 305},
        {"~", 256 + '~'},         {"Alt+A", EVENT_NONE},    {"Ctrl+A", EVENT_NONE},
    };
    for (const auto& c : cases) {
        pc::KeyPair k{};
        ASSERT_TRUE(pc::key_by_name(c.key, k)) << c.key;
        ASSERT_TRUE(pc::keyboard_push(k));
        EXPECT_EQ(get_event(), c.event) << c.key;
        // A key that gives no event must still leave the buffer, or it would hold up the keys
        // behind it. Its raw scan and character codes are stored all the same.
        EXPECT_TRUE(pc::keyboard_empty()) << c.key << " was not taken";
        EXPECT_EQ(key_scan, k.scan) << c.key;
        EXPECT_EQ(key_ascii, k.ch) << c.key;
    }
}

TEST_F(Events, PairsOutsideTheVocabularyGiveNothing) {
    // Pushed as raw pairs, without a key name. 0x1F lies just below the space and 0x80 just above
    // 0x7F, the highest character the table above accepts.
    const pc::KeyPair pairs[] = {{0x10, 0x80}, {0x10, 0xE4}, {0x01, 0x1F}, {0x00, 0x0A}, {0x85, 0x00}};
    for (const auto& k : pairs) {
        pc::keyboard_push(k);
        EXPECT_EQ(get_event(), EVENT_NONE) << int(k.scan) << "/" << int(k.ch);
        EXPECT_TRUE(pc::keyboard_empty());
    }
}

// One call returns one event, and movement comes before the keyboard. The key stays in the buffer
// until the next call, so it is delayed but not lost.
TEST_F(Events, KeyWaitsWhileThePointerMoves) {
    pc::KeyPair k{};
    pc::key_by_name("x", k);
    pc::keyboard_push(k);
    pc::mouse_move(5, 3);
    EXPECT_EQ(get_event(), EVENT_MOVED);
    EXPECT_EQ(pointer_x, 225);
    EXPECT_EQ(pointer_y, 3);
    EXPECT_FALSE(pc::keyboard_empty());
    EXPECT_EQ(get_event(), 256 + 'x');
}

TEST_F(Events, HeldButtonRepeatsEveryNineTicks) {
    for (int button : {0, 1}) {
        const EVENT expected = button == 0 ? EVENT_LEFT_BUTTON : EVENT_RIGHT_BUTTON;
        // The gap also keeps the right button's first press from being judged against the left
        // button's release.
        to_tick(get_ticks() + 10);  // well after the last release
        pc::mouse_set_button(button, true);
        std::vector<int32_t> at;
        for (int n = 0; n < 4; n++) {
            EXPECT_EQ(next_event(), expected) << button;
            at.push_back(get_ticks());
        }
        // The first press is reported without a wait, so only the distances between reports are
        // compared.
        for (size_t i = 1; i < at.size(); i++) EXPECT_EQ(at[i] - at[i - 1], 9) << button;
        pc::mouse_set_button(button, false);
        // 20 ticks cover two repeat periods of 9, enough for a repeat that wrongly went on to show
        // itself.
        const int32_t released = get_ticks();
        while (get_ticks() < released + 20) EXPECT_EQ(get_event(), EVENT_NONE) << "release gives nothing";
    }
}

TEST_F(Events, QuickSecondPressWithinThreeTicksOfTheRelease) {
    struct Case {
        int gap;  // ticks from the release to the next press
        EVENT event;
    };
    const Case cases[] = {{0, EVENT_QUICK_PRESS}, {2, EVENT_QUICK_PRESS}, {3, EVENT_QUICK_PRESS},
                          {4, EVENT_LEFT_BUTTON}, {12, EVENT_LEFT_BUTTON}};
    for (const auto& c : cases) {
        // Moves well away from the release of the case before, so that the first press here is an
        // ordinary one.
        to_tick(get_ticks() + 20);
        pc::mouse_set_button(0, true);
        ASSERT_EQ(next_event(), EVENT_LEFT_BUTTON);
        pc::mouse_set_button(0, false);
        // This call is what makes the reader notice the release and set release_mark. Without it
        // the reader would never see the button up between the two presses.
        ASSERT_EQ(get_event(), EVENT_NONE);
        ASSERT_EQ(last_buttons, 0);
        const int32_t released = release_mark;
        if (c.gap > 0) to_tick(released + c.gap);
        // Confirms that the clock stands exactly at the wanted gap, since one tick decides between
        // 3, still quick, and 4, an ordinary press.
        ASSERT_EQ(get_ticks() - released, c.gap);
        pc::mouse_set_button(0, true);
        EXPECT_EQ(get_event(), c.event) << "gap " << c.gap;
        pc::mouse_set_button(0, false);
        // Lets the reader see this release too, so the next case starts with no button held.
        get_event();
    }
}

TEST_F(Events, BothButtonsGiveNoEventAndNoRepeat) {
    pc::mouse_set_button(0, true);
    EXPECT_EQ(next_event(), EVENT_LEFT_BUTTON);
    pc::mouse_set_button(1, true);
    // 30 ticks are more than three repeat periods, so a left button that still repeated under the
    // right one would be caught.
    const int32_t from = get_ticks();
    while (get_ticks() < from + 30) ASSERT_EQ(get_event(), EVENT_NONE);
    // Letting one go leaves the other alone: a press of it, by the rules.
    pc::mouse_set_button(0, false);
    EXPECT_EQ(get_event(), EVENT_RIGHT_BUTTON);
}

class EventsAtMidnight : public Events {
protected:
    void SetUp() override {
        // Two seconds before midnight are about 36 ticks at 18.2 a second. Twelve reports 9 ticks
        // apart span 99, so the run crosses the day's end.
        start(VIDEO_VGA, true, "1991-06-01T23:59:58");
        ASSERT_EQ(get_event(), EVENT_MOVED);
    }
};

TEST_F(EventsAtMidnight, HeldButtonRepeatsOnOverMidnight) {
    pc::mouse_set_button(0, true);
    int32_t last = -1;
    int seen_after_midnight = 0;
    for (int n = 0; n < 12; n++) {
        ASSERT_EQ(next_event(), EVENT_LEFT_BUTTON);
        const int32_t now = get_ticks();
        if (last >= 0) {
            // Adding a day before taking the remainder keeps the distance right when the count
            // starts again: from 4 ticks before midnight to tick 5 is 5 + 4 = 9.
            EXPECT_EQ((now - last + TICKS_PER_DAY) % TICKS_PER_DAY, 9);
        }
        // The tick count only drops when the day changes; without this mark the test could pass
        // without having crossed midnight.
        if (last > now) seen_after_midnight = 1;
        last = now;
    }
    EXPECT_EQ(seen_after_midnight, 1);
}

TEST_F(Events, ClickCodesOfThePlayScreen) {
    struct Spot {
        int16_t x, y;
        int16_t code;
    };
    // 512 is the result for a point on none of the spots. At x 297 the pointer is just past the
    // spot that still answers at 295.
    const Spot spots[] = {
        {20, 20, 513},  {127, 39, 513}, {100, 50, 514}, {20, 80, 515},  {20, 50, 516},  {71, 69, 516},
        {168, 8, 517},  {295, 15, 517}, {170, 96, 528}, {200, 103, 528}, {12, 144, 529}, {319, 199, 535},
        {5, 5, 512},    {150, 120, 512}, {297, 8, 512},
    };
    for (const auto& s : spots) {
        // The position is set directly, because the lookup reads these two variables and needs no
        // event first.
        pointer_x = s.x;
        pointer_y = s.y;
        EXPECT_EQ(CLICK_BASE + find_element_at_pointer(main_screen_hotspots), s.code) << s.x << "," << s.y;
    }
}

TEST_F(Events, HotSpotsAreNeverLit) {
    // From the start at 220, 0 this leads to 20, 20, the first point in the table above.
    pc::mouse_move(-200, 20);  // over the view window
    EXPECT_EQ(get_event(), EVENT_MOVED);
    EXPECT_EQ(track_pointer(main_screen_hotspots, 0), 1);
    // The pointer is over a spot, as the 1 from track_pointer shows, yet no entry may take the
    // highlight colour that a box's button gets.
    for (int i = 1; i < HOTSPOT_COUNT; i++) EXPECT_EQ(main_screen_hotspots[i].colour, COLOUR_NORMAL);
    EXPECT_EQ(pointer_visible, 1);
}

}  // namespace
