// DOS names to host paths, and the empty floppy drives' critical error.
#include "dos_path.h"

#include "dos_file.h"
#include "machine.h"
#include "pc.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

namespace pc {

namespace {

std::string g_cwd = "/";
std::string g_root = "/";  // the host directory that drive C: stands for

// Characters DOS refuses in a name (besides the separators and the drive colon).
bool bad_name_char(unsigned char c) {
    return c < 0x20 || std::strchr("\"<>|:", c) != nullptr;
}
bool wildcard(unsigned char c) { return c == '*' || c == '?'; }

std::string join(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string parent_of(const std::string& dir) {
    const size_t slash = dir.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : dir.substr(0, slash);
}

std::string last_of(const std::string& dir) {
    return dir == "/" ? "" : dir.substr(dir.rfind('/') + 1);
}

bool is_directory(const std::string& host) {
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A drive that never becomes ready: a handler that keeps answering Retry is
// given up on after this many tries instead of hanging the machine.
constexpr int kMaxRetries = 100;

// INT 24h answers in AL: 0 Ignore, 1 Retry, 2 Abort, 3 Fail.
constexpr uint8_t kRetry = 1, kAbort = 2, kFail = 3;

// Raises the critical error for a drive that is not ready, as DOS does when
// its first read of the drive (the boot sector) fails. Returns when the
// call is to fail; Abort ends the program.
void critical_error_not_ready(int drive) {
    for (int attempt = 0; attempt < kMaxRetries; ++attempt) {
        Handler handler = getvect(0x24);
        uint8_t answer = kFail;
        if (handler) {
            REGS r{};
            // AH: bit 0 clear = reading, bits 1-2 = 00 the DOS area,
            // 08h Fail allowed, 10h Retry allowed (Ignore not offered).
            r.h.ah = 0x18;
            r.h.al = static_cast<uint8_t>(drive);  // 0 = A:, 1 = B:
            r.x.di = 0x0002;                       // error code 2: drive not ready
            int86(0x24, r);
            answer = r.h.al;
        } else {
            // No handler installed: DOS asks on the console; the machine
            // answers Fail for the user.
            const char drive_letter = static_cast<char>('A' + drive);
            console_printf("\nNot ready reading drive %c\nAbort, Retry, Fail?\n", drive_letter);
        }
        switch (answer) {
        case kRetry:
            continue;
        case kAbort:
            // DOS ends the program without the C library's exit: half-made
            // saves are dropped.
            dos_abandon_all();
            pc::exit(1);
        default:
            return;  // Fail, or Ignore, which is not offered and so taken as Fail
        }
    }
}

struct Parsed {
    int drive = 2;  // 0 A:, 1 B:, 2 C:
    bool absolute = false;
    std::vector<std::string> parts;
};

DosResolve parse(const char* name, bool pattern, Parsed& out) {
    if (!name) return DosResolve::Invalid;
    const char* p = name;
    if (p[0] && p[1] == ':') {
        const unsigned char letter = static_cast<unsigned char>(p[0]);
        if (letter >= 'a' && letter <= 'z')
            out.drive = letter - 'a';
        else if (letter >= 'A' && letter <= 'Z')
            out.drive = letter - 'A';
        else
            return DosResolve::Invalid;
        p += 2;
    }
    if (out.drive != 2) {
        if (out.drive < 2) {
            critical_error_not_ready(out.drive);
            return DosResolve::NotReady;
        }
        return DosResolve::Invalid;  // DOS: invalid drive
    }
    out.absolute = *p == '\\' || *p == '/';
    std::string part;
    for (;; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == 0 || c == '\\' || c == '/') {
            if (!part.empty()) out.parts.push_back(part);  // empty components are skipped
            part.clear();
            if (c == 0) break;
            continue;
        }
        if (bad_name_char(c)) return DosResolve::Invalid;
        part += static_cast<char>(c);
    }
    // Wildcards only in a search's last component.
    for (size_t i = 0; i < out.parts.size(); ++i) {
        const bool may_wild = pattern && i + 1 == out.parts.size();
        for (const char c : out.parts[i])
            if (wildcard(static_cast<unsigned char>(c)) && !may_wild) return DosResolve::Invalid;
    }
    return DosResolve::Ok;
}

// Walks the directories of parts [0, count) from the start directory.
DosResolve walk(const Parsed& parsed, size_t count, std::string& dir) {
    dir = parsed.absolute ? g_root : g_cwd;
    for (size_t i = 0; i < count; ++i) {
        const std::string& part = parsed.parts[i];
        if (part == ".") continue;
        if (part == "..") {
            if (dir == g_root || dir == "/") return DosResolve::NoPath;
            dir = parent_of(dir);
            continue;
        }
        std::string found;
        if (!dos_find_entry(dir, part, found)) return DosResolve::NoPath;
        const std::string next = join(dir, found);
        if (!is_directory(next)) return DosResolve::NoPath;
        dir = next;
    }
    return DosResolve::Ok;
}

// The host names that stand for the two executables' DOS names.
const char* exe_host_name(const std::string& dos_name) {
    if (dos_iequal(dos_name, "TORVGAME.EXE")) return "torvgame";
    if (dos_iequal(dos_name, "SETUP.EXE")) return "setup";
    return nullptr;
}

bool dos_name_char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr);
}

}  // namespace

std::string dos_lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string dos_upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool dos_iequal(const std::string& a, const std::string& b) {
    return a.size() == b.size() && dos_lower(a) == dos_lower(b);
}

const std::string& dos_current_dir() { return g_cwd; }

void dos_set_drive_root(const std::string& host_dir) {
    g_root = host_dir.empty() ? "/" : host_dir;
    while (g_root.size() > 1 && g_root.back() == '/') g_root.pop_back();
}

std::string dos_path_on_drive(const std::string& host_dir) {
    if (g_root == "/") return host_dir;
    if (host_dir == g_root) return "/";
    if (host_dir.compare(0, g_root.size(), g_root) == 0 && host_dir[g_root.size()] == '/')
        return host_dir.substr(g_root.size());
    return host_dir;
}

void dos_set_current_dir(const std::string& host_dir) {
    g_cwd = host_dir.empty() ? "/" : host_dir;
    while (g_cwd.size() > 1 && g_cwd.back() == '/') g_cwd.pop_back();
}

bool dos_find_entry(const std::string& dir, const std::string& name, std::string& found) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    const std::string want = dos_lower(name);
    bool any = false;
    while (const dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (entry.size() != want.size() || dos_lower(entry) != want) continue;
        if (!any || entry < found) found = entry;
        any = true;
    }
    ::closedir(d);
    return any;
}

std::string dos_name_of_host(const std::string& host_name) {
    if (dos_iequal(host_name, "torvgame")) return "TORVGAME.EXE";
    if (dos_iequal(host_name, "setup")) return "SETUP.EXE";
    // Reached by nothing: those DOS names lead to the two files above.
    if (exe_host_name(host_name)) return "";
    const size_t dot = host_name.find('.');
    const std::string base = host_name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : host_name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return "";
    if (dot != std::string::npos && ext.empty()) return "";  // "NAME." is no DOS name
    for (const char c : base + ext)
        if (!dos_name_char(static_cast<unsigned char>(c))) return "";  // a second dot fails here too
    return dos_upper(host_name);
}

DosResolve dos_resolve(const char* dos_name, DosPath& out) {
    out = DosPath{};
    Parsed parsed;
    if (DosResolve r = parse(dos_name, false, parsed); r != DosResolve::Ok) return r;
    const size_t n = parsed.parts.size();
    const std::string last = n ? parsed.parts[n - 1] : "";
    const bool last_is_dir_name = n == 0 || last == "." || last == "..";
    std::string dir;
    if (DosResolve r = walk(parsed, last_is_dir_name ? n : n - 1, dir); r != DosResolve::Ok) return r;
    if (last_is_dir_name) {
        // The name is a directory itself ("C:\", "..", "pics\.").
        out.host = dir;
        out.dir = parent_of(dir);
        out.name = last_of(dir);
        out.exists = true;
        out.is_dir = true;
        return DosResolve::Ok;
    }
    out.dir = dir;
    const char* exe = exe_host_name(last);
    out.is_exe = exe != nullptr;
    const std::string lookup = exe ? exe : last;
    std::string found;
    if (dos_find_entry(dir, lookup, found)) {
        out.name = found;
        out.exists = true;
    } else {
        out.name = dos_lower(lookup);
    }
    out.host = join(dir, out.name);
    out.is_dir = out.exists && is_directory(out.host);
    return DosResolve::Ok;
}

DosResolve dos_resolve_pattern(const char* dos_pattern, std::string& dir, std::string& last) {
    Parsed parsed;
    if (DosResolve r = parse(dos_pattern, true, parsed); r != DosResolve::Ok) return r;
    const size_t n = parsed.parts.size();
    last = n ? parsed.parts[n - 1] : "";
    return walk(parsed, n ? n - 1 : 0, dir);
}

}  // namespace pc
