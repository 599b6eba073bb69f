// setup: asks on the console for the video adapter, the music device and
// the sound-effects device, and writes the answers to setup.zvd in the
// current directory.
//
// The answers go first into a file of our own beside setup.zvd, which is
// renamed over it only once every byte is safely written; an old setup.zvd
// is never touched before that, so a dialogue broken off (end of input,
// Ctrl-C) or a failed write leaves it as it was.
#include <ctype.h>
#include <stdint.h>
#include <stdio.h>
#include <unistd.h>

/* setup.zvd: three signed 16-bit words, low byte first, no header. */
struct SETTINGS {
    int16_t video;   /* VIDEO_TYPE */
    int16_t music;   /* SOUND_DEVICE 0 to 11 */
    int16_t effects; /* SOUND_DEVICE 5, 9, 10 or 11 */
};
static_assert(sizeof(SETTINGS) == 6, "setup.zvd is 6 bytes");

enum VIDEO_TYPE { VIDEO_CGA = 0, VIDEO_EGA = 1, VIDEO_TANDY = 2, VIDEO_VGA = 4 };

/* One numbering for music and effects; 0 to 4 are the music cards. */
enum SOUND_DEVICE {
    SOUND_BLASTER = 0,
    SOUND_BLASTER_PRO = 1,
    PRO_AUDIO_SPECTRUM = 2,
    ROLAND_LAPC = 3,
    ADLIB = 4,
    TANDY = 5,
    SPEAKER_BEST = 6,
    SPEAKER_HIGH_FIDELITY = 7,
    SPEAKER_LOW_FIDELITY = 8,
    SPEAKER_XT_BEEP = 9,
    SPEAKER_TANDY_1000 = 10,
    SPEAKER_SOURCE_BOX = 11
};

/* The effects menu's answers. */
enum { EFFECTS_TANDY = 0, EFFECTS_XT_BEEP = 1, EFFECTS_TANDY_1000 = 2, EFFECTS_SOURCE_BOX = 3 };

static const char SETUP_FILE[] = "setup.zvd";
static const char TEMP_FILE[] = "setup.zvd.new";

/* Exit status when the input ends before all three answers are given. */
static const int STATUS_INPUT_ENDED = 1;

static const char VIDEO_QUESTION[] = "Use\n (0) CGA\n (1) EGA\n (2) TANDY\n (4) VGA\n? ";

static const char MUSIC_QUESTION[] =
    "Use for music\n (0) Sound Blaster\n (1) Sound Blaster Pro\n"
    " (2) Pro Audio Spectrum\n (3) Roland/LAPC\n"
    " (4) Adlib\n (5) Tandy\n (6) Internal speaker: select best mode\n"
    " (7) Internal speaker: force high-fidelity digital\n"
    " (8) Internal speaker: force low-fidelity digital\n"
    " (9) Internal speaker: force XT beep mode\n"
    "(10) Internal speaker: force Tandy 1000\n"
    "(11) Internal speaker: force Disney Sound Source box\n"
    "? ";

static const char EFFECTS_QUESTION[] =
    "Use for sound effects\n"
    " (0) Tandy\n"
    " (1) Internal speaker: force XT beep mode\n"
    " (2) Internal speaker: force Tandy 1000\n"
    " (3) Internal speaker: force Disney Sound Source box\n"
    "? ";

/* What read_number found. */
enum { READ_NUMBER = 0, READ_NOT_A_NUMBER = 1, READ_END = 2 };

/* Larger magnitudes are held here: outside every menu, and far from the
   limits of int, so no answer can wrap round into a valid one. */
static const int NUMBER_BOUND = 100000;

/* Reads one decimal number as "%d" does: white space (newlines too) is
   skipped, then an optional sign and the digits; the character after them
   stays unread. Anything else is not a number, and the rest of its line is
   thrown away so that the next question reads new input. */
static int read_number(int *value)
{
    int c = getchar();
    while (c != EOF && isspace(c))
        c = getchar();
    if (c == EOF)
        return READ_END;

    int negative = 0;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = getchar();
    }
    if (c < '0' || c > '9') {
        while (c != EOF && c != '\n')
            c = getchar();
        return c == EOF ? READ_END : READ_NOT_A_NUMBER;
    }

    int number = 0;
    while (c >= '0' && c <= '9') {
        if (number < NUMBER_BOUND)
            number = number * 10 + (c - '0');
        c = getchar();
    }
    if (c != EOF)
        ungetc(c, stdin);
    if (number > NUMBER_BOUND)
        number = NUMBER_BOUND;
    *value = negative ? -number : number;
    return READ_NUMBER;
}

/* Prints the question and reads an answer into *answer, which keeps its
   value when the input is not a number. Returns 0, or -1 at the end of the
   input. */
static int ask(const char *question, int *answer)
{
    fputs(question, stdout);
    fflush(stdout);
    int value = 0;
    switch (read_number(&value)) {
    case READ_NUMBER:
        *answer = value;
        return 0;
    case READ_NOT_A_NUMBER:
        return 0;
    default:
        return -1;
    }
}

/* Whether a file can be created beside setup.zvd: makes our own file there
   and removes it at once. This tries just what the final write will do
   (create a file in this folder) and leaves nothing behind; opening
   setup.zvd itself for appending would leave an empty setup.zvd when there
   was none and the dialogue is broken off. */
static int can_create_file(void)
{
    FILE *file = fopen(TEMP_FILE, "wb");
    if (file == NULL)
        return 0;
    fclose(file);
    remove(TEMP_FILE);
    return 1;
}

/* Writes the six bytes to our own file, makes sure they reached the disk and
   renames the file over setup.zvd. Returns 0, or -1 with setup.zvd as it
   was. */
static int write_settings(const SETTINGS *settings)
{
    const int16_t words[3] = {settings->video, settings->music, settings->effects};
    FILE *file = fopen(TEMP_FILE, "wb");
    if (file == NULL)
        return -1;

    int ok = 1;
    for (int i = 0; i < 3 && ok; i++) {
        const uint16_t word = (uint16_t)words[i];
        if (fputc(word & 0xFF, file) == EOF || fputc(word >> 8, file) == EOF)
            ok = 0;
    }
    if (ok && fflush(file) != 0)
        ok = 0;
    if (ok && fsync(fileno(file)) != 0)
        ok = 0;
    if (fclose(file) != 0)
        ok = 0;
    if (ok && rename(TEMP_FILE, SETUP_FILE) != 0)
        ok = 0;
    if (!ok)
        remove(TEMP_FILE);
    return ok ? 0 : -1;
}

/* The status when setup.zvd cannot be made: the count of characters of the
   message, never 0. */
static int unable_to_create(void)
{
    const int count = printf("Unable to create file: %s\n", SETUP_FILE);
    fflush(stdout);
    return count > 0 ? count : 1;
}

/* The input ended with a question unanswered: nothing is written. */
static int input_ended(void)
{
    fputs("\n", stdout);
    fflush(stdout);
    return STATUS_INPUT_ENDED;
}

int setup_main(void)
{
    if (!can_create_file())
        return unable_to_create();

    int video = -1;
    int music = -1;
    int effects = -1;

    while (video < 0 || video > VIDEO_VGA || video == 3)
        if (ask(VIDEO_QUESTION, &video) != 0)
            return input_ended();

    while (music < SOUND_BLASTER || music > SPEAKER_SOURCE_BOX)
        if (ask(MUSIC_QUESTION, &music) != 0)
            return input_ended();

    while (effects < EFFECTS_TANDY || effects > EFFECTS_SOURCE_BOX)
        if (ask(EFFECTS_QUESTION, &effects) != 0)
            return input_ended();

    /* A music card and the sample box are not used together. */
    if (music <= ADLIB && effects == EFFECTS_SOURCE_BOX) {
        effects = EFFECTS_XT_BEEP;
        fputs("Disney Sound Source box and music card are incompatible.\n", stdout);
        fputs("XT beep mode selected instead.\n", stdout);
    }

    SETTINGS settings;
    settings.video = (int16_t)video;
    settings.music = (int16_t)music;
    settings.effects = (int16_t)(effects == EFFECTS_TANDY ? TANDY : effects + 8);
    fflush(stdout);

    if (write_settings(&settings) != 0)
        return unable_to_create();
    return 0;
}

int main(void)
{
    return setup_main();
}
