// The MIDI-driver interface: the registry, the lookup and the dispatcher,
// the entries by function number, and the start-up and shut-down of the
// drivers and their service timers. The registry operations run with
// interrupts disabled and put back the state they found; the lookup and
// the dispatcher leave the interrupt state alone.
#include "sound/midi.h"

#include "pc/pc.h"
#include "sound/timer_multiplexer.h"

// Runs loadable MIDI drivers held as byte images, each known to callers by its index in this
// array. A call travels from the handle through the image's function table to a routine, which
// pc::call_routine enters. The order is sound_api_startup, register_driver, init_driver, the music
// entries, then shutdown_driver or sound_api_shutdown. A driver's periodic service takes a second
// path: the timer multiplexer enters a callback made for that one handle, which uses the routine
// stored in the entry by init_driver.
DRIVER_ENTRY driver_registry[MAX_DRIVERS];

// The flags are saved by the member initialiser, which runs before the constructor body disables
// interrupts. Scopes can therefore nest: an inner one puts back the disabled state, and only the
// outermost restores the caller's.
struct InterruptsOff {
    unsigned saved = pc::save_flags();
    InterruptsOff() { pc::disable(); }
    ~InterruptsOff() { pc::restore_flags(saved); }
};

// Low byte first: bytes 34h 12h give 1234h. Nothing is checked here, so the caller must know that
// at + 1 lies inside the image.
static uint16_t image_word(const DRIVER_ENTRY& e, uint32_t at)
{
    return (uint16_t)(e.image[at] | e.image[at + 1] << 8);
}

static bool holds_driver(int16_t handle)
{
    return handle >= 0 && handle < MAX_DRIVERS && driver_registry[handle].image != nullptr;
}

const uint8_t* find_driver_function(int16_t handle, uint16_t number)
{
    if (!holds_driver(handle))
        return nullptr;
    const DRIVER_ENTRY& e = driver_registry[handle];
    // The table's pairs in order, as far as the image reaches.
    for (uint32_t at = e.table; at + 4 <= e.size; at += 4) {
        const uint16_t function = image_word(e, at);
        if (function == END_OF_FUNCTIONS)
            return nullptr;
        if (function == number) {
            const uint16_t offset = image_word(e, at + 2);
            // The offset counts from the image's first byte, not from the table. The first entry
            // with the number decides: if its offset is outside the image the search ends with
            // null, even if a later entry repeats the number.
            return offset < e.size ? e.image + offset : nullptr;
        }
    }
    return nullptr;
}

intptr_t call_driver_function(int16_t handle, uint16_t number, const intptr_t* args, int16_t count)
{
    const uint8_t* routine = find_driver_function(handle, number);
    if (routine == nullptr)
        return 0;
    // The handle is always the routine's first argument, which leaves room for seven of the
    // caller's; further ones are dropped.
    intptr_t frame[8] = {handle};
    int16_t n = 1;
    for (int16_t i = 0; i < count && n < 8; i++)
        frame[n++] = args[i];
    const DRIVER_ENTRY& e = driver_registry[handle];
    // The length passed is what remains of the image from the routine on: a routine at offset 200
    // of a 1000-byte image gets 800.
    return pc::call_routine(routine, e.size - (uint32_t)(routine - e.image), frame, n, number);
}

static intptr_t call0(int16_t handle, uint16_t number)
{
    return call_driver_function(handle, number, nullptr, 0);
}

static intptr_t call4(int16_t handle, uint16_t number, intptr_t a, intptr_t b, intptr_t c, intptr_t d)
{
    const intptr_t args[4] = {a, b, c, d};
    return call_driver_function(handle, number, args, 4);
}

// ---- the entries --------------------------------------------------------------------

// The description the driver points at, when all of it lies in its image.
const SOUND_DRIVER_DESCRIPTION* describe_driver(int16_t handle)
{
    const intptr_t address = call0(handle, DRIVER_DESCRIBE);
    if (address == 0 || !holds_driver(handle))
        return nullptr;
    DRIVER_ENTRY& e = driver_registry[handle];
    const uintptr_t first = (uintptr_t)e.image;
    const uintptr_t at = (uintptr_t)address;
    // Testing at < first beforehand keeps the unsigned subtraction from wrapping. In a 100-byte
    // image a record at offset 78 just fits, as 78 + 22 = 100; one at 79 is refused.
    if (at < first || at - first + DESCRIPTION_SIZE > e.size)
        return nullptr;
    const uint32_t o = (uint32_t)(at - first);
    // The result points into the registry entry, so the next describe_driver for this handle
    // rewrites it and freeing the entry clears it.
    SOUND_DRIVER_DESCRIPTION& d = e.description;
    d.minimum_version = (int16_t)image_word(e, o);
    d.driver_type = (int16_t)image_word(e, o + 2);
    for (int16_t i = 0; i < 8; i++)
        d.unused[i] = e.image[o + 4 + i];
    d.io_port = (int16_t)image_word(e, o + 12);
    d.interrupt_line = (int16_t)image_word(e, o + 14);
    d.dma_channel = (int16_t)image_word(e, o + 16);
    d.dma_request = (int16_t)image_word(e, o + 18);
    d.service_rate = (int16_t)image_word(e, o + 20);
    return &d;
}

int16_t detect_device(int16_t handle, int16_t port, int16_t line, int16_t channel, int16_t request)
{
    // Comparing before narrowing matters: a result such as 10000h is non-zero, but cut to 16 bits
    // it would read as 0.
    return call4(handle, DRIVER_DETECT, port, line, channel, request) != 0 ? 1 : 0;
}

void install_instrument_bank(int16_t handle, const void* bank, uint32_t size)
{
    const intptr_t args[2] = {(intptr_t)bank, (intptr_t)size};
    call_driver_function(handle, DRIVER_INSTALL_BANK, args, 2);
}

int16_t install_music_data(int16_t handle, const void* data, uint32_t size)
{
    const intptr_t args[2] = {(intptr_t)data, (intptr_t)size};
    return call_driver_function(handle, DRIVER_INSTALL_MUSIC, args, 2) != 0 ? 1 : 0;
}

void start_music(int16_t handle)
{
    call0(handle, DRIVER_START_MUSIC);
}

void stop_music(int16_t handle)
{
    call0(handle, DRIVER_STOP_MUSIC);
}

// The suffix is pasted into a hexadecimal literal, so driver_function_1f calls function 0x1f. Four
// arguments are always passed on.
#define DRIVER_FUNCTION(n)                                                                      \
    intptr_t driver_function_##n(int16_t handle, intptr_t a, intptr_t b, intptr_t c, intptr_t d) \
    {                                                                                           \
        return call4(handle, 0x##n, a, b, c, d);                                                \
    }
DRIVER_FUNCTIONS(DRIVER_FUNCTION)
#undef DRIVER_FUNCTION

// ---- the registry --------------------------------------------------------------------

void sound_api_startup()
{
    InterruptsOff off;
    // A timer handle of -1 marks no timer, since 0 counts as a valid one.
    for (DRIVER_ENTRY& e : driver_registry)
        e = DRIVER_ENTRY{nullptr, 0, 0, -1, 0, nullptr, {}};
    timer_count = 0;
    timer_busy = 0;
}

int16_t register_driver(const void* image, uint32_t size)
{
    InterruptsOff off;
    int16_t handle = 0;
    while (handle < MAX_DRIVERS && driver_registry[handle].image != nullptr)
        handle++;
    if (handle == MAX_DRIVERS || image == nullptr)
        return -1;
    DRIVER_ENTRY& e = driver_registry[handle];
    // The entry must be filled before describe_driver, which finds the image through the handle.
    // Only the pointer is kept, so the image must stay in place while registered.
    e = DRIVER_ENTRY{static_cast<const uint8_t*>(image), size, 0, -1, 0, nullptr, {}};
    // An image too short for its table's offset has a table outside it.
    e.table = size >= 2 ? image_word(e, 0) : (uint16_t)0xFFFF;
    const SOUND_DRIVER_DESCRIPTION* d = describe_driver(handle);
    if (d == nullptr || d->minimum_version > SOUND_API_VERSION)
        return -1;  // the entry stays taken; it is never initialised
    return handle;
}

void release_driver(int16_t handle)
{
    // This only clears the entry. It neither calls the driver nor releases its timer, whose handle
    // is lost here, so shutdown_driver belongs before it.
    InterruptsOff off;
    if (handle >= 0 && handle < MAX_DRIVERS)
        driver_registry[handle] = DRIVER_ENTRY{nullptr, 0, 0, -1, 0, nullptr, {}};
}

// The timer multiplexer calls a callback without arguments: one for each
// registry entry, entering that driver's periodic service.
template <int16_t HANDLE>
static void periodic_service()
{
    const DRIVER_ENTRY& e = driver_registry[HANDLE];
    if (e.service != nullptr)
        pc::call_routine(e.service, e.size - (uint32_t)(e.service - e.image), nullptr, 0, DRIVER_SERVICE);
}

// Element i is the callback compiled for handle i. init_driver indexes this table by handle, so
// the list must run in order from 0 to MAX_DRIVERS - 1.
template <int16_t... H>
struct ServiceTable {
    static constexpr TIMER_CALLBACK callbacks[sizeof...(H)] = {periodic_service<H>...};
};
static constexpr const TIMER_CALLBACK* service_callbacks =
    ServiceTable<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15>::callbacks;

int16_t init_driver(int16_t handle, int16_t port, int16_t line, int16_t channel, int16_t request)
{
    if (handle < 0 || handle >= MAX_DRIVERS)
        return 0;
    InterruptsOff off;
    DRIVER_ENTRY& e = driver_registry[handle];
    const SOUND_DRIVER_DESCRIPTION* d = describe_driver(handle);
    const uint8_t* service = find_driver_function(handle, DRIVER_SERVICE);
    // A rate of -1 asks for no service; nor can a driver without one, or
    // with a rate of 0, have it.
    if (d != nullptr && d->service_rate != -1 && d->service_rate != 0 && service != nullptr) {
        e.timer_handle = register_timer(service_callbacks[handle]);
        if (e.timer_handle >= 0) {
            // Stored only once a timer is held; without one the driver is still initialised, just
            // with no periodic service.
            e.service = service;
            set_timer_frequency(e.timer_handle, (uint16_t)d->service_rate);
        }
    }
    // The driver's own initialisation runs before its timer starts, so the service is not ticked
    // on an unprepared driver.
    const int16_t result = (int16_t)call4(handle, DRIVER_INIT, port, line, channel, request);
    e.initialised = 1;
    if (e.timer_handle >= 0)
        start_timer(e.timer_handle);
    return result;
}

// Harmless to repeat: after the first release the handle is -1. sound_api_shutdown relies on this,
// as shutdown_driver calls it again.
static void release_service_timer(DRIVER_ENTRY& e)
{
    if (e.timer_handle < 0)
        return;
    release_timer(e.timer_handle);
    e.timer_handle = -1;
    e.service = nullptr;
}

void shutdown_driver(int16_t handle, const char* text)
{
    if (handle < 0 || handle >= MAX_DRIVERS || !driver_registry[handle].initialised)
        return;
    DRIVER_ENTRY& e = driver_registry[handle];
    e.initialised = 0;
    // The timer goes before the driver's shut-down routine runs, so no tick enters a driver that
    // is closing.
    release_service_timer(e);
    const intptr_t args[1] = {(intptr_t)text};
    call_driver_function(handle, DRIVER_SHUTDOWN, args, 1);
}

void sound_api_shutdown(const char* text)
{
    InterruptsOff off;
    for (int16_t handle = 0; handle < MAX_DRIVERS; handle++) {
        if (driver_registry[handle].image == nullptr)
            continue;
        // Done here as well because shutdown_driver returns early for an uninitialised driver. The
        // entries stay registered afterwards, until release_driver or the next sound_api_startup
        // clears them.
        release_service_timer(driver_registry[handle]);
        shutdown_driver(handle, text);
    }
    release_all_timers();
}
