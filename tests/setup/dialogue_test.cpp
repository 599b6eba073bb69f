// The setup dialogue, run as the real program on piped standard input.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "setup/run_setup.h"

using namespace setup_test;

namespace {

const std::string kVideo = "Use\n (0) CGA\n (1) EGA\n (2) TANDY\n (4) VGA\n? ";

const std::string kMusic =
    "Use for music\n"
    " (0) Sound Blaster\n"
    " (1) Sound Blaster Pro\n"
    " (2) Pro Audio Spectrum\n"
    " (3) Roland/LAPC\n"
    " (4) Adlib\n"
    " (5) Tandy\n"
    " (6) Internal speaker: select best mode\n"
    " (7) Internal speaker: force high-fidelity digital\n"
    " (8) Internal speaker: force low-fidelity digital\n"
    " (9) Internal speaker: force XT beep mode\n"
    "(10) Internal speaker: force Tandy 1000\n"
    "(11) Internal speaker: force Disney Sound Source box\n"
    "? ";

const std::string kEffects =
    "Use for sound effects\n"
    " (0) Tandy\n"
    " (1) Internal speaker: force XT beep mode\n"
    " (2) Internal speaker: force Tandy 1000\n"
    " (3) Internal speaker: force Disney Sound Source box\n"
    "? ";

const std::string kIncompatible =
    "Disney Sound Source box and music card are incompatible.\n"
    "XT beep mode selected instead.\n";

const std::string kUnableToCreate = "Unable to create file: setup.zvd\n";

// The console text of a dialogue, one letter per text: V, M and E the three
// questions, C the two incompatibility lines, N the newline at the end of
// the input.
std::string console(const std::string& letters) {
    std::string text;
    for (char letter : letters) {
        switch (letter) {
        case 'V': text += kVideo; break;
        case 'M': text += kMusic; break;
        case 'E': text += kEffects; break;
        case 'C': text += kIncompatible; break;
        case 'N': text += "\n"; break;
        default: ADD_FAILURE() << "no text for letter " << letter;
        }
    }
    return text;
}

using Bytes = std::vector<uint8_t>;

const Bytes kOldSettings = {0x01, 0x00, 0x07, 0x00, 0x0A, 0x00, 0x5A, 0xA5};

TEST(SetupDialogue, WholeDialogueExactText) {
    TempDir dir;
    const Outcome run = run_setup(dir.path(), "3\n4\n0\n3\n");
    const std::string expected =
        "Use\n (0) CGA\n (1) EGA\n (2) TANDY\n (4) VGA\n? "
        "Use\n (0) CGA\n (1) EGA\n (2) TANDY\n (4) VGA\n? "
        "Use for music\n (0) Sound Blaster\n (1) Sound Blaster Pro\n (2) Pro Audio Spectrum\n"
        " (3) Roland/LAPC\n (4) Adlib\n (5) Tandy\n (6) Internal speaker: select best mode\n"
        " (7) Internal speaker: force high-fidelity digital\n"
        " (8) Internal speaker: force low-fidelity digital\n"
        " (9) Internal speaker: force XT beep mode\n"
        "(10) Internal speaker: force Tandy 1000\n"
        "(11) Internal speaker: force Disney Sound Source box\n? "
        "Use for sound effects\n (0) Tandy\n (1) Internal speaker: force XT beep mode\n"
        " (2) Internal speaker: force Tandy 1000\n"
        " (3) Internal speaker: force Disney Sound Source box\n? "
        "Disney Sound Source box and music card are incompatible.\n"
        "XT beep mode selected instead.\n";
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(dir.file("setup.zvd")), (Bytes{0x04, 0x00, 0x00, 0x00, 0x09, 0x00}));
    EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"setup.zvd"});
}

struct Case {
    const char* name;
    const char* input;
    const char* console; // letters, as console() reads them
    int status;
    Bytes file; // empty: no setup.zvd at the end
};

const Case kCases[] = {
    // Answers that are taken at once.
    {"vga_roland_xt_beep", "4\n3\n1\n", "VME", 0, {0x04, 0x00, 0x03, 0x00, 0x09, 0x00}},
    {"cga_high_fidelity_tandy_1000", "0\n7\n2\n", "VME", 0, {0x00, 0x00, 0x07, 0x00, 0x0A, 0x00}},
    {"ega_low_fidelity_box", "1\n8\n3\n", "VME", 0, {0x01, 0x00, 0x08, 0x00, 0x0B, 0x00}},
    {"tandy_tandy_tandy", "2\n5\n0\n", "VME", 0, {0x02, 0x00, 0x05, 0x00, 0x05, 0x00}},
    {"speaker_box_with_box", "4\n11\n3\n", "VME", 0, {0x04, 0x00, 0x0B, 0x00, 0x0B, 0x00}},
    // Video 3 and the other numbers outside the menu are asked again.
    {"video_3_asked_again", "3\n4\n6\n1\n", "VVME", 0, {0x04, 0x00, 0x06, 0x00, 0x09, 0x00}},
    {"video_out_of_range", "-1\n5\n3\n2\n9\n1\n", "VVVVME", 0, {0x02, 0x00, 0x09, 0x00, 0x09, 0x00}},
    {"music_out_of_range", "4\n12\n-1\n10\n2\n", "VMMME", 0, {0x04, 0x00, 0x0A, 0x00, 0x0A, 0x00}},
    {"effects_4_to_9_refused", "4\n6\n4\n5\n6\n7\n8\n9\n1\n", "VMEEEEEEE", 0,
     {0x04, 0x00, 0x06, 0x00, 0x09, 0x00}},
    {"effects_negative_refused", "4\n6\n-1\n0\n", "VMEE", 0, {0x04, 0x00, 0x06, 0x00, 0x05, 0x00}},
    // A music card with the sample box: the two lines, and XT beep stored.
    {"sound_blaster_and_box", "4\n0\n3\n", "VMEC", 0, {0x04, 0x00, 0x00, 0x00, 0x09, 0x00}},
    {"adlib_and_box", "1\n4\n3\n", "VMEC", 0, {0x01, 0x00, 0x04, 0x00, 0x09, 0x00}},
    {"roland_and_box", "0\n3\n3\n", "VMEC", 0, {0x00, 0x00, 0x03, 0x00, 0x09, 0x00}},
    {"card_and_tandy_effects", "4\n2\n0\n", "VME", 0, {0x04, 0x00, 0x02, 0x00, 0x05, 0x00}},
    // The speaker or Tandy with the box: no message, the box stored.
    {"tandy_music_and_box", "2\n5\n3\n", "VME", 0, {0x02, 0x00, 0x05, 0x00, 0x0B, 0x00}},
    {"best_speaker_and_box", "4\n6\n3\n", "VME", 0, {0x04, 0x00, 0x06, 0x00, 0x0B, 0x00}},
    // Numbers as "%d" reads them: across blanks and lines, with a sign.
    {"answers_on_one_line", "1 8 2\n", "VME", 0, {0x01, 0x00, 0x08, 0x00, 0x0A, 0x00}},
    {"blank_lines_and_tabs", "\n\n 4\n\n\t9 \n+1\n", "VME", 0, {0x04, 0x00, 0x09, 0x00, 0x09, 0x00}},
    {"last_answer_without_newline", "4\n6\n2", "VME", 0, {0x04, 0x00, 0x06, 0x00, 0x0A, 0x00}},
    {"leading_zeros", "004\n0011\n03\n", "VME", 0, {0x04, 0x00, 0x0B, 0x00, 0x0B, 0x00}},
    // Numbers too large for 16 or 32 bits must not wrap round into the menu.
    {"huge_numbers_refused", "65540\n4294967300\n99999999999999999999\n-4294967292\n0\n11\n2\n", "VVVVVME", 0,
     {0x00, 0x00, 0x0B, 0x00, 0x0A, 0x00}},
    // Input that is not a number: the rest of its line goes, the question again.
    {"junk_at_video", "abc\n4\n6\n1\n", "VVME", 0, {0x04, 0x00, 0x06, 0x00, 0x09, 0x00}},
    {"junk_line_with_digits", "x1 2 3\n4\n6\n1\n", "VVME", 0, {0x04, 0x00, 0x06, 0x00, 0x09, 0x00}},
    {"junk_after_number", "4abc\n6\n1\n", "VMME", 0, {0x04, 0x00, 0x06, 0x00, 0x09, 0x00}},
    {"lone_signs", "-\n+\n- 4\n4\n6\n1\n", "VVVVME", 0, {0x04, 0x00, 0x06, 0x00, 0x09, 0x00}},
    {"high_bytes", "\xff\xfe\x01\n4\n6\n1\n", "VVME", 0, {0x04, 0x00, 0x06, 0x00, 0x09, 0x00}},
    {"junk_at_each_question", "?\n2\nSound Blaster\n0\nbox\n3\n", "VVMMEEC", 0,
     {0x02, 0x00, 0x00, 0x00, 0x09, 0x00}},
    // The end of the input: no file, no endless questions.
    {"no_input", "", "VN", 1, {}},
    {"ends_at_music", "4\n", "VMN", 1, {}},
    {"ends_at_effects", "4\n6\n", "VMEN", 1, {}},
    {"ends_after_refused_answer", "4\n6\n7", "VMEEN", 1, {}},
    {"ends_in_junk", "4\n6\nbox", "VMEN", 1, {}},
    {"ends_after_junk_lines", "a\nb\nc\n", "VVVVN", 1, {}},
    {"ends_in_blank_lines", "4\n\n\n  \n", "VMN", 1, {}},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SetupCases : public testing::TestWithParam<Case> {};

TEST_P(SetupCases, ConsoleStatusAndFile) {
    const Case& c = GetParam();
    TempDir dir;
    const Outcome run = run_setup(dir.path(), c.input);
    ASSERT_FALSE(run.runaway);
    EXPECT_EQ(run.out, console(c.console));
    EXPECT_EQ(run.status, c.status);
    if (c.file.empty()) {
        EXPECT_TRUE(list_dir(dir.path()).empty());
    } else {
        EXPECT_EQ(read_file(dir.file("setup.zvd")), c.file);
        EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"setup.zvd"});
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SetupCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(SetupDialogue, ManyJunkLinesAskOnceEach) {
    TempDir dir;
    std::string input;
    for (int i = 0; i < 500; ++i)
        input += "no\n";
    const Outcome run = run_setup(dir.path(), input);
    ASSERT_FALSE(run.runaway);
    std::string expected;
    for (int i = 0; i < 501; ++i)
        expected += kVideo;
    EXPECT_EQ(run.out, expected + "\n");
    EXPECT_EQ(run.status, 1);
}

TEST(SetupFile, ReplacesAnOldFileWhole) {
    TempDir dir;
    write_file(dir.file("setup.zvd"), kOldSettings);
    const Outcome run = run_setup(dir.path(), "0\n9\n0\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read_file(dir.file("setup.zvd")), (Bytes{0x00, 0x00, 0x09, 0x00, 0x05, 0x00}));
    EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"setup.zvd"});
}

// However the dialogue is broken off, an old setup.zvd stays as it was and
// nothing else is left in the folder.
TEST(SetupFile, OldFileWholeWhenCutOff) {
    struct CutOff {
        const char* name;
        const char* input;
        int interrupt_at_question; // 0: the input ends
    };
    const CutOff cuts[] = {
        {"end_before_any_answer", "", 0},
        {"end_at_effects", "4\n6\n", 0},
        {"end_after_junk", "4\n6\nnone\n", 0},
        {"ctrl_c_at_video", "", 1},
        {"ctrl_c_at_music", "4\n", 2},
        {"ctrl_c_at_effects", "4\n0\n", 3},
    };
    for (const CutOff& cut : cuts) {
        SCOPED_TRACE(cut.name);
        TempDir dir;
        write_file(dir.file("setup.zvd"), kOldSettings);
        Options options;
        options.interrupt_at_question = cut.interrupt_at_question;
        const Outcome run = run_setup(dir.path(), cut.input, options);
        if (cut.interrupt_at_question > 0) {
            EXPECT_EQ(run.signal, SIGINT);
        } else {
            EXPECT_EQ(run.status, 1);
        }
        EXPECT_EQ(read_file(dir.file("setup.zvd")), kOldSettings);
        EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"setup.zvd"});
    }
}

// A folder in which no file can be made: the message before any question,
// its length as the status, and an old file untouched.
TEST(SetupFile, ReadOnlyFolder) {
    for (const bool with_old_file : {false, true}) {
        SCOPED_TRACE(with_old_file ? "old file" : "no old file");
        TempDir dir;
        if (with_old_file)
            write_file(dir.file("setup.zvd"), kOldSettings);
        ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
        Options options;
        options.unprivileged = true;
        const Outcome run = run_setup(dir.path(), "4\n6\n1\n", options);
        EXPECT_EQ(run.out, kUnableToCreate);
        EXPECT_EQ(run.status, int(kUnableToCreate.size()));
        if (with_old_file) {
            EXPECT_EQ(read_file(dir.file("setup.zvd")), kOldSettings);
            EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"setup.zvd"});
        } else {
            EXPECT_TRUE(list_dir(dir.path()).empty());
        }
    }
}

// A write that fails after the dialogue (here the file-size limit stops it
// at 0, 3 or 5 of the 6 bytes): the message and status of a file that cannot
// be created, and the old file as it was.
TEST(SetupFile, FailedWriteKeepsOldFile) {
    for (const long limit : {0L, 3L, 5L}) {
        for (const bool with_old_file : {false, true}) {
            SCOPED_TRACE("limit " + std::to_string(limit) + (with_old_file ? ", old file" : ", no old file"));
            TempDir dir;
            if (with_old_file)
                write_file(dir.file("setup.zvd"), kOldSettings);
            Options options;
            options.file_size_limit = limit;
            const Outcome run = run_setup(dir.path(), "4\n3\n1\n", options);
            EXPECT_EQ(run.out, console("VME") + kUnableToCreate);
            EXPECT_EQ(run.status, int(kUnableToCreate.size()));
            EXPECT_EQ(run.signal, 0);
            if (with_old_file) {
                EXPECT_EQ(read_file(dir.file("setup.zvd")), kOldSettings);
                EXPECT_EQ(list_dir(dir.path()), std::vector<std::string>{"setup.zvd"});
            } else {
                EXPECT_TRUE(list_dir(dir.path()).empty());
            }
        }
    }
}

} // namespace
