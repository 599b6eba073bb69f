// DOS directory services: find first / find next, make, change and read
// the current directory, delete and rename files, and whether two names
// are one file.
#include "dos_file.h"
#include "dos_path.h"
#include "machine.h"
#include "pc.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace pc {

namespace {

constexpr uint8_t kAttrReadOnly = 0x01;
constexpr uint8_t kAttrArchive = 0x20;  // set on every file DOS has written

struct Found {
    std::string name;  // upper-case 8.3
    uint32_t size = 0;
    uint8_t attrib = 0;
};

// The results of recent searches; a handle names one by number, and the
// oldest is reused, as DOS keeps no search open.
struct Search {
    int handle = 0;
    std::vector<Found> found;
};
constexpr int kSearches = 16;
Search g_searches[kSearches];
int g_next_handle = 1;

// An 8.3 name or pattern in its 11 blank-padded places: 8 for the name, 3
// for the extension. A '*' fills the rest of its field with '?'.
void to_fields(const std::string& s, char out[11]) {
    std::memset(out, ' ', 11);
    const size_t dot = s.find('.');
    const std::string base = s.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : s.substr(dot + 1);
    auto fill_field = [](const std::string& part, char* field, size_t width) {
        for (size_t i = 0; i < part.size() && i < width; ++i) {
            if (part[i] == '*') {
                std::memset(field + i, '?', width - i);
                return;
            }
            field[i] = part[i];
        }
    };
    fill_field(dos_upper(base), out, 8);
    fill_field(dos_upper(ext), out + 8, 3);
}

bool matches(const char pattern[11], const std::string& name) {
    char fields[11];
    to_fields(name, fields);
    for (int i = 0; i < 11; ++i)
        if (pattern[i] != '?' && pattern[i] != fields[i]) return false;
    return true;
}

void fill(ffblk* blk, const Found& f) {
    std::memset(blk->ff_name, 0, sizeof blk->ff_name);
    std::memcpy(blk->ff_name, f.name.data(), std::min(f.name.size(), sizeof blk->ff_name - 1));
    blk->ff_fsize = f.size;
    blk->ff_attrib = f.attrib;
}

// The plain files of host directory `dir` as a search sees them, sorted by
// DOS name. Of host names equal but for case only the first is reachable.
std::vector<Found> list_dir(const std::string& dir, const std::string& pattern) {
    std::vector<Found> out;
    if (pattern.empty() || pattern == "." || pattern == "..") return out;
    char fields[11];
    to_fields(pattern, fields);
    std::map<std::string, std::string> reachable;  // folded name -> host name
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            auto [it, fresh] = reachable.emplace(dos_lower(name), name);
            if (!fresh && name < it->second) it->second = name;
        }
        ::closedir(d);
    }
    for (const auto& [folded, host] : reachable) {
        const std::string dos = dos_name_of_host(host);
        if (dos.empty() || !matches(fields, dos)) continue;
        struct stat st;
        const std::string path = dir == "/" ? "/" + host : dir + "/" + host;
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;  // plain files only
        Found f;
        f.name = dos;
        f.size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
        f.attrib = kAttrArchive | ((st.st_mode & 0222) == 0 ? kAttrReadOnly : 0);
        out.push_back(f);
    }
    std::sort(out.begin(), out.end(), [](const Found& a, const Found& b) { return a.name < b.name; });
    return out;
}

bool host_is_read_only(const std::string& host) {
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

bool host_is_file(const std::string& host) {
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

int findfirst(const char* pattern, ffblk* blk, int attrib) {
    (void)attrib;  // plain files are all a search finds
    if (!blk) return -1;
    blk->ff_handle = 0;
    blk->ff_index = 0;
    std::vector<Found> found;
    if (const std::string* served = pattern ? dos_served_file(pattern) : nullptr) {
        // A file served from memory, asked for by its own name.
        const std::string name = pattern;
        Found f;
        f.name = dos_upper(name.substr(name.find_last_of("\\/:") + 1));
        f.size = static_cast<uint32_t>(std::min<size_t>(served->size(), 0xFFFFFFFF));
        f.attrib = kAttrArchive;
        found.push_back(f);
    } else {
        std::string dir, last;
        if (dos_resolve_pattern(pattern, dir, last) != DosResolve::Ok) return -1;
        found = list_dir(dir, last);
    }
    if (found.empty()) return -1;
    const int handle = g_next_handle++;
    if (g_next_handle <= 0) g_next_handle = 1;
    Search& s = g_searches[handle % kSearches];
    s.handle = handle;
    s.found = std::move(found);
    blk->ff_handle = handle;
    blk->ff_index = 0;
    fill(blk, s.found[0]);
    return 0;
}

int findnext(ffblk* blk) {
    if (!blk || blk->ff_handle <= 0) return -1;
    Search& s = g_searches[blk->ff_handle % kSearches];
    if (s.handle != blk->ff_handle || blk->ff_index < 0) return -1;
    const size_t next = static_cast<size_t>(blk->ff_index) + 1;
    if (next >= s.found.size()) return -1;
    blk->ff_index = static_cast<int>(next);
    fill(blk, s.found[next]);
    return 0;
}

int mkdir(const char* dos_name) {
    DosPath p;
    if (dos_resolve(dos_name, p) != DosResolve::Ok || p.exists) return -1;
    return ::mkdir(p.host.c_str(), 0777) == 0 ? 0 : -1;
}

int chdir(const char* dos_name) {
    DosPath p;
    if (dos_resolve(dos_name, p) != DosResolve::Ok || !p.is_dir) return -1;
    dos_set_current_dir(p.host);
    return 0;
}

char* getcwd(char* buf, int size) {
    if (!buf || size <= 0) return nullptr;
    std::string dos = "C:" + dos_upper(dos_path_on_drive(dos_current_dir()));
    std::replace(dos.begin(), dos.end(), '/', '\\');
    if (dos.size() + 1 > static_cast<size_t>(size)) return nullptr;
    std::memcpy(buf, dos.c_str(), dos.size() + 1);
    return buf;
}

int same_file(const char* dos_a, const char* dos_b) {
    DosPath a, b;
    if (dos_resolve(dos_a, a) != DosResolve::Ok || !a.exists) return 0;
    if (dos_resolve(dos_b, b) != DosResolve::Ok || !b.exists) return 0;
    struct stat sa, sb;
    if (::stat(a.host.c_str(), &sa) != 0 || ::stat(b.host.c_str(), &sb) != 0) return 0;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino ? 1 : 0;
}

int remove(const char* dos_name) {
    DosPath p;
    if (dos_resolve(dos_name, p) != DosResolve::Ok || !p.exists || !host_is_file(p.host)) return -1;
    if (host_is_read_only(p.host)) return -1;  // DOS: access denied
    return ::unlink(p.host.c_str()) == 0 ? 0 : -1;
}

int rename(const char* from, const char* to) {
    DosPath a, b;
    if (dos_resolve(from, a) != DosResolve::Ok || !a.exists || !host_is_file(a.host)) return -1;
    if (dos_resolve(to, b) != DosResolve::Ok || b.exists) return -1;  // DOS never replaces a file here
    if (dos_name_of_host(b.name).empty()) return -1;  // a name no search would show
    return ::rename(a.host.c_str(), b.host.c_str()) == 0 ? 0 : -1;
}

}  // namespace pc
