// The MIDI-driver interface with drivers made in the test: the lookup in a
// driver's own table, the dispatcher's arguments and results, registration
// by version, the start of a driver in its order with its service timer,
// and the shut-downs. Then the kit's five drivers on the machine's cards.
#include <string>

#include "kit/music_cards.h"
#include "multiplexer_fixture.h"
#include "pc/native.h"

namespace {

using namespace multiplexer_test;
using Bytes = std::vector<uint8_t>;

// Low byte first. A negative value keeps its two's complement, so a service rate of -1 is stored
// as FFh FFh.
void put16(Bytes& b, int v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// The result is 22 bytes: version and type fill the first four, zeros pad up to offset 12, and
// five words follow from there with the rate last. Offset 12 has to hold the port, since the tests
// read these fields back through the driver's own structure.
Bytes description(int version, int type = 1, int rate = 120, int port = 0x220) {
    Bytes d;
    put16(d, version);
    put16(d, type);
    d.resize(12, 0);
    for (const int v : {port, 7, 1, 1, rate}) put16(d, v);
    return d;
}

// A driver image: the table at offset 2, then each routine as a marker
// with its data.
struct Routine {
    uint16_t number;
    std::string name;
    Bytes data;
};
// Builds the table and the routine bodies in one pass. The table is sized first, with one entry
// more than there are routines for the end mark, so everything appended later already sits at its
// final offset. With six routines the table takes 2 + 4 * 7 = 30 bytes and the first routine lands
// at offset 30.
Bytes image(const std::vector<Routine>& routines) {
    Bytes b;
    put16(b, 2);
    b.resize(2 + 4 * (routines.size() + 1), 0);
    size_t entry = 2;
    for (const Routine& r : routines) {
        // Taken before anything is appended: this is the offset of the routine's marker, counted
        // from the start of the image, and it goes into the table entry.
        const size_t at = b.size();
        b[entry] = uint8_t(r.number), b[entry + 1] = uint8_t(r.number >> 8);
        b[entry + 2] = uint8_t(at), b[entry + 3] = uint8_t(at >> 8);
        entry += 4;
        b.insert(b.end(), pc::kNativeTrap, pc::kNativeTrap + 2);
        b.insert(b.end(), r.name.begin(), r.name.end());
        // The zero ends the name; the routine's data starts right behind it.
        b.push_back(0);
        b.insert(b.end(), r.data.begin(), r.data.end());
    }
    // FFFFh in place of a function number ends the table. The offset beside it stays 0.
    b[entry] = b[entry + 1] = 0xFF;
    return b;
}

// What the test's routines were entered with, in order.
std::vector<std::string> log;
// Each argument gets a space before it, so the text can be joined straight to a routine's name, as
// in "detect 0 544 7 1 1".
std::string args_of(const pc::NativeCall& c) {
    std::string s;
    for (int i = 0; i < c.count; ++i) {
        s += ' ';
        s += std::to_string(c.args[i]);
    }
    return s;
}
// Hands out the address of the description inside the image itself, not a copy, so the image has
// to outlive every use of the result.
intptr_t describe(const pc::NativeCall& c) { return reinterpret_cast<intptr_t>(c.data); }
intptr_t logging(const char* what, const pc::NativeCall& c) {
    log.push_back(std::string(what) + args_of(c));
    return 0;
}
int service_calls = 0;

// The initialiser runs once, before any test, and makes the names known that the images carry in
// their markers. The value itself only gives the initialiser something to set.
const bool registered = [] {
    pc::native_routine("test.describe", describe);
    pc::native_routine("test.detect", [](const pc::NativeCall& c) -> intptr_t {
        logging("detect", c);
        return 1;
    });
    pc::native_routine("test.init", [](const pc::NativeCall& c) -> intptr_t {
        // Its state as the driver finds it: the service registered, not yet
        // running; the entry not yet marked initialised.
        const DRIVER_ENTRY& e = driver_registry[c.arg(0)];
        log.push_back("init" + args_of(c) + " timer " +
                      (e.timer_handle < 0 ? "none" : std::to_string(timer_slots[e.timer_handle].state)) +
                      " initialised " + std::to_string(e.initialised));
        // A value no other routine here returns as a constant, so a test can tell that the start
        // passes this result on.
        return 77;
    });
    pc::native_routine("test.shutdown", [](const pc::NativeCall& c) { return logging("shutdown", c); });
    // Counted rather than logged, so that the log holds just the calls whose order and arguments
    // the tests compare.
    pc::native_routine("test.service", [](const pc::NativeCall&) -> intptr_t {
        service_calls++;
        return 0;
    });
    // Takes the song's address: only ever entered as function 1Eh.
    pc::native_routine(
        "test.take_song",
        [](const pc::NativeCall& c) -> intptr_t {
            log.push_back("take_song" + args_of(c));
            return 1;
        },
        0x1E);
    // Each argument is weighted by its place, so swapped or shifted arguments give a different sum
    // where a plain total would not.
    pc::native_routine("test.sum", [](const pc::NativeCall& c) -> intptr_t {
        intptr_t s = 0;
        for (int i = 0; i < c.count; ++i) s += c.args[i] * (i + 1);
        return s;
    });
    return true;
}();

// The order matters: tests reach into this list by index (2 is the start, 4 the service, 5 is 2Ah)
// and compute the place of 2Ah's table entry from it.
std::vector<Routine> full_driver(int version = 102, int rate = 120) {
    return {{0x14, "test.describe", description(version, 1, rate)},
            {0x15, "test.detect", {}},
            {0x16, "test.init", {}},
            {0x17, "test.shutdown", {}},
            {0x18, "test.service", {}},
            {0x2a, "test.sum", {}}};
}

class Interface : public Multiplexer {
protected:
    // Some tests call this again for each case to begin with an empty registry and log. The images
    // are deliberately left alone.
    void SetUp() override {
        Multiplexer::SetUp();
        log.clear();
        service_calls = 0;
    }
    void TearDown() override {
        sound_api_shutdown(nullptr);
        Multiplexer::TearDown();
    }
    // Registers the stored copy, not the caller's bytes, which are often a temporary gone after
    // the call.
    int16_t take(const Bytes& b) {
        images_.push_back(b);
        return register_driver(images_.back().data(), uint32_t(images_.back().size()));
    }
    std::vector<Bytes> images_ = std::vector<Bytes>();

public:
    Interface() { images_.reserve(32); }
};

TEST_F(Interface, ARoutineIsEnteredOnlyThroughTheFunctionItServes) {
    // A damaged table sends the start (16h), the service (18h) and 2Ah to
    // the routine that takes a song's address: none of them reaches it.
    std::vector<Routine> routines = full_driver();
    routines[2].name = "test.take_song";
    routines[4].name = "test.take_song";
    routines[5].name = "test.take_song";
    routines.push_back({0x1E, "test.take_song", {}});
    const int16_t h = take(image(routines));
    ASSERT_EQ(h, 0);
    // The start's entry names a routine bound to 1Eh, so nothing is entered and the result is 0
    // instead of the routine's 1.
    EXPECT_EQ(init_driver(h, 0x220, 7, 1, 1), 0);
    // Long enough for about twelve services at 120 a second, had the service been reachable.
    run_for(0.1);
    EXPECT_EQ(driver_function_2a(h, 0x220), 0);
    EXPECT_TRUE(log.empty()) << log.front();
    static const uint8_t song[4] = {1, 2, 3, 4};
    EXPECT_EQ(install_music_data(h, song, sizeof song), 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "take_song 0 " + std::to_string(reinterpret_cast<intptr_t>(song)) + " 4");
}

TEST_F(Interface, TheDispatcherEntersTheRoutineWithTheHandleAndTheCallersArgumentsAndReturnsItsResult) {
    const int16_t h = take(image(full_driver()));
    ASSERT_EQ(h, 0);
    // 0 + 1*2 + 2*3 + 3*4 + 4*5: the handle first, the arguments in order.
    EXPECT_EQ(driver_function_2a(h, 1, 2, 3, 4), 0 * 1 + 1 * 2 + 2 * 3 + 3 * 4 + 4 * 5);
    EXPECT_EQ(driver_function_2b(h, 1, 2, 3, 4), 0) << "a function the table lacks";
    EXPECT_EQ(driver_function_2a(16, 1), 0) << "a handle of 16 finds nothing";
    EXPECT_EQ(detect_device(h, 0x220, 7, 1, 1), 1);
    EXPECT_EQ(log, std::vector<std::string>{"detect 0 544 7 1 1"});
}

TEST_F(Interface, TheLookupStaysInsideTheImage) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool finds;
    };
    Bytes good = image(full_driver());
    Bytes table_outside = good;
    table_outside[0] = 0xF0, table_outside[1] = 0xFF;
    Bytes routine_outside = good;
    // 2Ah is the sixth entry, at 2 + 4 * 5 = 22; its offset field is the two bytes at 24 and 25
    // and becomes 7FFFh, far beyond the image.
    routine_outside[2 + 4 * 5 + 2] = 0xFF, routine_outside[2 + 4 * 5 + 3] = 0x7F;  // 2Ah's offset
    Bytes no_end = good;
    no_end.resize(2 + 4 * 5);  // the table cut before 2Ah and its end mark
    Bytes unknown_marker = good;
    const std::string sum = "test.sum";
    const auto at = std::search(unknown_marker.begin(), unknown_marker.end(), sum.begin(), sum.end());
    *(at + 5) = 'X';  // "test.Xum"
    const Case cases[] = {
        {"as made", good, true},
        {"a table offset past the end", table_outside, false},
        {"a routine offset past the end", routine_outside, false},
        {"a table without its end mark", no_end, false},
        {"a marker the machine does not know", unknown_marker, false},
    };
    for (const Case& c : cases) {
        SetUp();
        images_.push_back(c.bytes);
        // The entry is filled in by hand because registration needs a description from the same
        // table and would turn some of these images away before the lookup of 2Ah was tried.
        DRIVER_ENTRY& e = driver_registry[0];
        e = DRIVER_ENTRY{images_.back().data(), uint32_t(images_.back().size()), 0, -1, 0, nullptr, {}};
        e.table = uint16_t(images_.back()[0] | images_.back()[1] << 8);
        // The argument 1 keeps a found routine's result from being 0: handle 0 adds nothing to the
        // sum, but 1 * 2 does.
        EXPECT_EQ(driver_function_2a(0, 1) != 0, c.finds) << c.what;
    }
}

// The version works as an upper limit: 101 is taken like 102, and 103 is refused. The cut
// description has 21 bytes, one short of the full 22.
TEST_F(Interface, RegistrationTakesVersion102AndRefusesTheRest) {
    const struct {
        const char* what;
        Bytes bytes;
        int16_t handle;
    } cases[] = {
        {"version 102", image(full_driver(102)), 0},
        {"version 101", image(full_driver(101)), 0},
        {"version 103", image(full_driver(103)), -1},
        {"no description", image({{0x15, "test.detect", {}}}), -1},
        {"a description cut by the end of the file", image({{0x14, "test.describe", Bytes(21, 0)}}), -1},
        {"two bytes", Bytes{2, 0}, -1},
    };
    for (const auto& c : cases) {
        // A fresh registry for each case, since the expected handle 0 is that of the first entry.
        SetUp();
        sound_api_startup();
        EXPECT_EQ(take(c.bytes), c.handle) << c.what;
    }
    // A refused driver keeps its entry: the next one gets handle 1.
    sound_api_startup();
    EXPECT_EQ(take(image(full_driver(103))), -1);
    EXPECT_EQ(take(image(full_driver(102))), 1);
    EXPECT_TRUE(log.empty()) << "a refused driver is never started";
}

TEST_F(Interface, ADriverStartsWithItsServiceRegisteredThenInitialisedThenTheTimerRunning) {
    const int16_t h = take(image(full_driver()));
    EXPECT_EQ(init_driver(h, 0x220, 7, 1, 1), 77) << "function 16h's result";
    ASSERT_EQ(log.size(), 1u);
    // Timer state 1 with the initialised mark still 0 is what the start routine itself saw; the
    // lines below check what changed once it had returned.
    EXPECT_EQ(log[0], "init 0 544 7 1 1 timer 1 initialised 0");
    EXPECT_EQ(driver_registry[h].initialised, 1);
    EXPECT_EQ(timer_slots[driver_registry[h].timer_handle].state, TIMER_RUNNING);
    EXPECT_EQ(pc::getvect(0x08), timer_multiplexer_isr);
    run_for(2);
    // Two seconds at 120 a second make 240; one either way allows for where the interval begins
    // and ends.
    EXPECT_NEAR(service_calls, 240, 1) << "at its service rate";
    sound_api_shutdown(nullptr);
    EXPECT_EQ(log.back(), "shutdown 0 0");
    EXPECT_EQ(pc::getvect(0x08), counting_bios) << "the timer given back";
    // Kept so that another second of machine time can show that no service runs after the
    // shut-down.
    const int after = service_calls;
    run_for(1);
    EXPECT_EQ(service_calls, after);
}

TEST_F(Interface, AServiceRateOfMinusOneLeavesTheTimerAlone) {
    const int16_t h = take(image(full_driver(102, -1)));
    init_driver(h, 0x220, 7, 1, 1);
    EXPECT_EQ(driver_registry[h].timer_handle, -1);
    EXPECT_EQ(pc::getvect(0x08), counting_bios);
    // No count was written to channel 0, so the machine's clock keeps its rate as well as its
    // vector.
    EXPECT_TRUE(channel0_counts.empty());
    run_for(0.5);
    EXPECT_EQ(service_calls, 0);
}

TEST_F(Interface, ShuttingDownADriverNeverInitialisedCallsNothingAndASecondShutDownNothingMore) {
    const int16_t h = take(image(full_driver()));
    shutdown_driver(h, nullptr);
    sound_api_shutdown(nullptr);
    EXPECT_TRUE(log.empty());
    // The registration outlives the shut-down above: the same handle can still be started.
    init_driver(h, 0x220, 7, 1, 1);
    shutdown_driver(h, nullptr);
    shutdown_driver(h, nullptr);
    EXPECT_EQ(log.size(), 2u) << "init, one shut-down";
    EXPECT_EQ(pc::getvect(0x08), counting_bios);
}

TEST_F(Interface, ATableWithoutDetectionFindsNoHardware) {
    // The description alone is enough to register; a missing detection routine shows up only as a
    // result of 0 when asked.
    const int16_t h = take(image({{0x14, "test.describe", description(102)}}));
    ASSERT_EQ(h, 0);
    EXPECT_EQ(detect_device(h, 0x220, 7, 1, 1), 0);
}

// ---- the kit's drivers on the machine's cards -----------------------------------------

TEST_F(Interface, TheKitsDriversDescribeTheirCardsAndFindThemWhereTheyAre) {
    for (const drivers::Card& card : drivers::kCards) {
        // Each card's driver starts from an empty registry, so each is expected at handle 0.
        SetUp();
        sound_api_startup();
        SCOPED_TRACE(card.file);
        const int16_t h = take(kit::driver_image(card));
        ASSERT_EQ(h, 0);
        const SOUND_DRIVER_DESCRIPTION* d = describe_driver(h);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->minimum_version, 102);
        EXPECT_EQ(d->driver_type, MIDI_DRIVER_TYPE);
        EXPECT_EQ(d->io_port, card.io_port);
        EXPECT_EQ(d->interrupt_line, card.interrupt_line);
        EXPECT_EQ(d->dma_channel, card.dma_channel);
        EXPECT_EQ(d->service_rate, 120);
        // The driver is asked about the very settings its own description gives, then about the
        // same ones with just the port moved.
        EXPECT_EQ(detect_device(h, d->io_port, d->interrupt_line, d->dma_channel, d->dma_request), 1);
        // Nothing answers 40h higher up.
        EXPECT_EQ(detect_device(h, int16_t(d->io_port + 0x40), d->interrupt_line, d->dma_channel, d->dma_request), 0);
        for (const uint16_t f : {0x14, 0x15, 0x16, 0x17, 0x18, 0x1E, 0x20, 0x22, 0x23})
            EXPECT_NE(find_driver_function(h, f), nullptr) << f;
    }
}

}  // namespace
