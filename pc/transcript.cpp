// The transcript: what the player was shown, in order, for tests to read.
// Everything goes to the file at once, so a crash or a kill leaves all
// that was shown before it.
#include "machine.h"
#include "pc.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pc {

namespace {
std::FILE* g_file = nullptr;
bool g_line_start = true;  // the last thing written ended a line

void put(const char* s) {
    const size_t n = std::strlen(s);
    if (n == 0) return;
    std::fwrite(s, 1, n, g_file);
    g_line_start = s[n - 1] == '\n';
}

// "[message] TEXT" and "[disk] NAME MODE" stand on lines of their own.
void put_line(const char* tag, const char* a, const char* b) {
    if (!g_line_start) put("\n");
    put(tag);
    put(a ? a : "");
    if (b) {
        put(" ");
        put(b);
    }
    std::fputc('\n', g_file);
    g_line_start = true;
    std::fflush(g_file);
}
}  // namespace

void transcript_open(const std::string& path) {
    transcript_close();
    if (path.empty()) return;
    g_file = std::fopen(path.c_str(), "wb");
    if (!g_file)
        machine_stop(2, "pc: cannot write the transcript '" + path + "': " + std::strerror(errno));
    g_line_start = true;
}

void transcript_close() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

void transcript_text(const char* text) {
    if (!g_file || !text) return;
    put(text);
    std::fflush(g_file);
}

void transcript_message(const char* text) {
    if (g_file) put_line("[message] ", text, nullptr);
}

void transcript_disk(const char* name, const char* mode) {
    if (g_file) put_line("[disk] ", name, mode ? mode : "");
}

}  // namespace pc
