// DOS files through the C library's calls. Text mode stores "\n" as CR LF
// and reads CR LF as "\n"; a text read stops at Ctrl-Z, the DOS end-of-file
// mark. Every mode that writes works on a temporary file beside the target,
// which takes the target's place only when the close finds that every write
// succeeded: a failed or abandoned save leaves the old file whole. A file
// served from memory goes through a C library stream of our own over its
// bytes, with the same rules; one opened only for reading is read straight
// from its bytes, with no stream at all.
#include "dos_file.h"

#include "dos_path.h"
#include "machine.h"
#include "pc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pc {

struct File {
    std::FILE* fp = nullptr;  // none for a served file read straight from its bytes
    std::shared_ptr<const std::string> bytes;  // and those bytes
    size_t at = 0;                             // where it reads next
    bool text = false;
    bool readable = false;
    bool writable = false;
    bool error = false;         // what ferror reports
    bool write_failed = false;  // a write that did not reach the file: the save is lost
    bool eof = false;
    enum class Op { None, Read, Write } last = Op::None;
    std::string temp;    // host file the writes go to
    std::string target;  // host file it replaces at a good close
    mode_t mode = 0;     // permissions the target gets
    std::shared_ptr<std::string> copy;  // served file being written: its new bytes
    std::string served;                 // and the name they are served under
};

namespace {

constexpr int kCtrlZ = 0x1A;  // DOS text files may end with this mark

std::vector<File*> g_open;     // in the order opened
long long g_free_space = -1;   // bytes the disk still takes; negative: no limit
mode_t g_umask = 022;
// Served files by upper-case name. The bytes are never changed in place: a
// save gives the name new ones, and a stream still reading keeps the old.
std::map<std::string, std::shared_ptr<const std::string>> g_served;

bool is_open(File* f) { return f && std::find(g_open.begin(), g_open.end(), f) != g_open.end(); }

// How many of `n` bytes the disk still takes.
size_t take_space(size_t n) {
    if (g_free_space < 0) return n;
    const size_t room = static_cast<size_t>(std::min<long long>(g_free_space, static_cast<long long>(n)));
    g_free_space -= static_cast<long long>(room);
    return room;
}

// The C library needs a seek between reading and writing on one stream.
void start(File* f, File::Op op) {
    if (f->last != File::Op::None && f->last != op) std::fseek(f->fp, 0, SEEK_CUR);
    f->last = op;
}

// Only the program's own thread uses the machine's files: the byte calls
// take no stream lock.
int next_byte(File* f) {
    if (f->fp) return ::getc_unlocked(f->fp);
    return f->at < f->bytes->size() ? static_cast<unsigned char>((*f->bytes)[f->at++]) : EOF;
}

// Puts back the byte just read.
void unread(File* f, int c) {
    if (f->fp)
        std::ungetc(c, f->fp);
    else
        --f->at;
}

int get_raw(File* f) {
    const int c = next_byte(f);
    if (c == EOF) {
        if (f->fp && std::ferror(f->fp))
            f->error = true;
        else
            f->eof = true;
    }
    return c;
}

int get(File* f) {
    if (!f->readable) {
        f->error = true;
        return EOF;
    }
    start(f, File::Op::Read);
    const int c = get_raw(f);
    if (c == EOF || !f->text) return c;
    if (c == kCtrlZ) {
        unread(f, c);  // stays the end of the text however often it is read
        f->eof = true;
        return EOF;
    }
    if (c == '\r') {
        const int next = next_byte(f);
        if (next == '\n') return '\n';
        if (next != EOF) unread(f, next);
    }
    return c;
}

bool put_raw(File* f, int c) {
    if (take_space(1) == 0) {
        errno = ENOSPC;
        f->error = f->write_failed = true;
        return false;
    }
    if (::putc_unlocked(c, f->fp) == EOF) {
        f->error = f->write_failed = true;
        return false;
    }
    return true;
}

bool put(File* f, int c) {
    if (!f->writable) {
        f->error = true;
        return false;
    }
    start(f, File::Op::Write);
    if (f->text && c == '\n' && !put_raw(f, '\r')) return false;
    return put_raw(f, c);
}

// Copies host file `from` into descriptor `fd`, taking disk space.
bool copy_into(const std::string& from, int fd) {
    const int in = ::open(from.c_str(), O_RDONLY);
    if (in < 0) return false;
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        if (take_space(static_cast<size_t>(n)) < static_cast<size_t>(n)) {
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(fd, buf + done, static_cast<size_t>(n - done));
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    ::close(in);
    return ok;
}

struct Mode {
    char kind = 0;  // 'r', 'w' or 'a'
    bool plus = false;
    bool text = true;
};

bool parse_mode(const char* mode, Mode& m) {
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return false;
    m.kind = mode[0];
    bool b = false, t = false;
    for (const char* p = mode + 1; *p; ++p) {
        if (*p == '+')
            m.plus = true;
        else if (*p == 'b')
            b = true;
        else if (*p == 't')
            t = true;
        else
            return false;
    }
    if (b && t) return false;
    m.text = !b;  // "t", or neither letter, is text
    return true;
}

// A file with no write permission is what DOS calls read-only.
bool read_only(const struct stat& st) { return (st.st_mode & 0222) == 0; }

File* open_for_reading(const DosPath& p, bool text) {
    struct stat st;
    if (!p.exists || ::stat(p.host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    std::FILE* fp = std::fopen(p.host.c_str(), "rb");
    if (!fp) return nullptr;
    auto* f = new File;
    f->fp = fp;
    f->text = text;
    f->readable = true;
    return f;
}

File* open_for_writing(const DosPath& p, const Mode& m) {
    struct stat st{};
    if (p.exists) {
        if (::stat(p.host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || read_only(st)) return nullptr;
    } else if (m.kind == 'r') {
        return nullptr;  // "r+" needs the file
    } else if (dos_name_of_host(p.name).empty()) {
        // No directory search would ever show the new file ("my map.map",
        // "longername.itm"): the name fails here, not the save later.
        return nullptr;
    }
    std::string temp = p.dir == "/" ? "/." : p.dir + "/.";
    temp += p.name + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return nullptr;
    const bool keep_old = m.kind != 'w' && p.exists;  // "r+" and "a" start from the old file
    bool ok = !keep_old || copy_into(p.host, fd);
    if (ok && m.kind == 'r') ok = ::lseek(fd, 0, SEEK_SET) == 0;
    if (ok && m.kind == 'a') ok = ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_APPEND) == 0;
    const char* how = m.kind == 'a' ? (m.plus ? "a+b" : "ab") : (m.plus || m.kind == 'r' ? "r+b" : "wb");
    std::FILE* fp = ok ? ::fdopen(fd, how) : nullptr;
    if (!fp) {
        ::close(fd);
        ::unlink(temp.c_str());
        return nullptr;
    }
    auto* f = new File;
    f->fp = fp;
    f->text = m.text;
    f->readable = m.plus;
    f->writable = true;
    f->temp = temp;
    f->target = p.host;
    if (p.is_exe)
        f->mode = 0755;  // the executables keep their run bit
    else if (p.exists)
        f->mode = st.st_mode & 07777;
    else
        f->mode = 0666 & ~g_umask;
    return f;
}

// A C library stream over the bytes of a served file being written.
struct MemoryStream {
    std::shared_ptr<std::string> copy;  // what it reads and writes
    size_t at = 0;
    bool append = false;
    const std::string& data() const { return *copy; }
};

ssize_t memory_read(void* cookie, char* buf, size_t n) {
    auto* m = static_cast<MemoryStream*>(cookie);
    const std::string& data = m->data();
    if (m->at >= data.size()) return 0;
    n = std::min(n, data.size() - m->at);
    std::memcpy(buf, data.data() + m->at, n);
    m->at += n;
    return static_cast<ssize_t>(n);
}

ssize_t memory_write(void* cookie, const char* buf, size_t n) {
    auto* m = static_cast<MemoryStream*>(cookie);
    if (m->append) m->at = m->copy->size();  // as O_APPEND
    if (m->copy->size() < m->at + n) m->copy->resize(m->at + n);
    m->copy->replace(m->at, n, buf, n);
    m->at += n;
    return static_cast<ssize_t>(n);
}

int memory_seek(void* cookie, off64_t* offset, int whence) {
    auto* m = static_cast<MemoryStream*>(cookie);
    const off64_t base = whence == SEEK_SET   ? 0
                         : whence == SEEK_CUR ? static_cast<off64_t>(m->at)
                                              : static_cast<off64_t>(m->data().size());
    if (*offset < -base) return -1;  // before the start
    m->at = static_cast<size_t>(base + *offset);
    *offset = static_cast<off64_t>(m->at);
    return 0;
}

int memory_close(void* cookie) {
    delete static_cast<MemoryStream*>(cookie);
    return 0;
}

File* open_served(const std::string& name, const std::shared_ptr<const std::string>& bytes, const Mode& m) {
    if (m.kind == 'r' && !m.plus) {
        auto* f = new File;
        f->bytes = bytes;
        f->text = m.text;
        f->readable = true;
        return f;
    }
    auto* stream = new MemoryStream;
    stream->copy = std::make_shared<std::string>(m.kind == 'w' ? std::string() : *bytes);
    stream->append = m.kind == 'a';
    std::FILE* fp = ::fopencookie(stream, "r+b", {memory_read, memory_write, memory_seek, memory_close});
    if (!fp) {
        delete stream;
        return nullptr;
    }
    auto* f = new File;
    f->fp = fp;
    f->text = m.text;
    f->readable = m.plus;
    f->writable = true;
    f->copy = stream->copy;
    f->served = name;
    return f;
}

// Closes `f`; a file opened for writing takes the target's place when
// `commit` is set and every write, the flush and the close succeeded.
int finish(File* f, bool commit) {
    g_open.erase(std::find(g_open.begin(), g_open.end(), f));
    bool ok = true;
    if (f->copy) {
        if (f->write_failed) ok = false;
        if (std::fclose(f->fp) != 0) ok = false;  // flushes into the copy
        if (commit && ok)
            g_served[f->served] = f->copy;
        else
            ok = false;
    } else if (f->writable) {
        if (f->write_failed) ok = false;
        if (std::fflush(f->fp) != 0) ok = false;
        if (::fchmod(::fileno(f->fp), f->mode) != 0) ok = false;
        if (std::fclose(f->fp) != 0) ok = false;
        const bool placed = commit && ok && ::rename(f->temp.c_str(), f->target.c_str()) == 0;
        if (!placed) {
            ::unlink(f->temp.c_str());
            ok = false;
        }
    } else if (f->fp && std::fclose(f->fp) != 0) {
        ok = false;
    }
    delete f;
    return ok ? 0 : EOF;
}

}  // namespace

void dos_init() {
    char buf[4096];
    dos_set_current_dir(::getcwd(buf, sizeof buf) ? buf : "/");
    g_free_space = -1;
    g_served.clear();
    g_umask = ::umask(0);
    ::umask(g_umask);
}

void dos_shutdown() {
    // As the C library's exit: every stream flushed and closed.
    while (!g_open.empty()) finish(g_open.front(), true);
}

void dos_abandon_all() {
    while (!g_open.empty()) finish(g_open.front(), false);
}

void dos_limit_free_space(long long bytes) { g_free_space = bytes < 0 ? -1 : bytes; }

void dos_serve_file(const char* dos_name, std::string bytes) {
    g_served[dos_upper(dos_name)] = std::make_shared<const std::string>(std::move(bytes));
}

const std::string* dos_served_file(const char* dos_name) {
    const auto it = g_served.find(dos_upper(dos_name));
    return it == g_served.end() ? nullptr : it->second.get();
}

File* fopen(const char* dos_name, const char* mode) {
    Mode m;
    if (!parse_mode(mode, m)) {
        errno = EINVAL;
        return nullptr;
    }
    if (!dos_name) return nullptr;
    if (const auto it = g_served.find(dos_upper(dos_name)); it != g_served.end()) {
        File* f = open_served(it->first, it->second, m);
        if (f) g_open.push_back(f);
        return f;
    }
    DosPath p;
    if (dos_resolve(dos_name, p) != DosResolve::Ok) return nullptr;
    File* f = m.kind == 'r' && !m.plus ? open_for_reading(p, m.text) : open_for_writing(p, m);
    if (f) g_open.push_back(f);
    return f;
}

int fclose(File* f) { return is_open(f) ? finish(f, true) : EOF; }

void fabandon(File* f) {
    if (is_open(f)) finish(f, false);
}

int fgetc(File* f) {
    if (!f) return EOF;
    // A binary read after a read, byte by byte as the record loaders read.
    if (!f->text && f->last == File::Op::Read) {
        const int c = next_byte(f);
        if (c != EOF) return c;
    }
    return get(f);
}

int fputc(int c, File* f) {
    const int byte = static_cast<unsigned char>(c);
    return f && put(f, byte) ? byte : EOF;
}

size_t fread(void* buf, size_t size, size_t count, File* f) {
    if (!f || !buf || size == 0 || count == 0) return 0;
    if (count > SIZE_MAX / size) count = SIZE_MAX / size;
    if (!f->readable) {
        f->error = true;
        return 0;
    }
    auto* out = static_cast<unsigned char*>(buf);
    if (!f->text) {
        start(f, File::Op::Read);
        size_t n;
        if (f->fp) {
            n = std::fread(out, size, count, f->fp);
        } else {
            // As the C library: the bytes there are taken, whole items counted.
            const size_t left = f->at < f->bytes->size() ? f->bytes->size() - f->at : 0;
            const size_t got = std::min(size * count, left);
            std::memcpy(out, f->bytes->data() + f->at, got);
            f->at += got;
            n = got / size;
        }
        if (n < count) {
            if (f->fp && std::ferror(f->fp))
                f->error = true;
            else
                f->eof = true;
        }
        return n;
    }
    const size_t total = size * count;
    size_t i = 0;
    for (; i < total; ++i) {
        const int c = get(f);
        if (c == EOF) break;
        out[i] = static_cast<unsigned char>(c);
    }
    return i / size;
}

size_t fwrite(const void* buf, size_t size, size_t count, File* f) {
    if (!f || !buf || size == 0 || count == 0) return 0;
    if (count > SIZE_MAX / size) count = SIZE_MAX / size;
    if (!f->writable) {
        f->error = true;
        return 0;
    }
    const auto* in = static_cast<const unsigned char*>(buf);
    const size_t total = size * count;
    if (!f->text) {
        start(f, File::Op::Write);
        const size_t room = take_space(total);
        const size_t n = std::fwrite(in, 1, room, f->fp);
        if (n < total) {
            if (room < total) errno = ENOSPC;
            f->error = f->write_failed = true;
        }
        return n / size;
    }
    size_t i = 0;
    while (i < total && put(f, in[i])) ++i;
    return i / size;
}

char* fgets(char* buf, int n, File* f) {
    if (!f || !buf || n <= 0) return nullptr;
    int i = 0;
    int c = 0;
    while (i < n - 1) {
        c = get(f);
        if (c == EOF) break;
        buf[i++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buf[i] = 0;
    if (c == EOF && (i == 0 || f->error)) return nullptr;
    return buf;
}

int fputs(const char* s, File* f) {
    if (!f || !s) return EOF;
    for (; *s; ++s)
        if (!put(f, static_cast<unsigned char>(*s))) return EOF;
    return 0;
}

int vfprintf(File* f, const char* fmt, va_list ap) {
    if (!f || !fmt) return -1;
    va_list copy;
    va_copy(copy, ap);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) return -1;
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), fmt, ap);
    for (int i = 0; i < n; ++i)
        if (!put(f, static_cast<unsigned char>(text[static_cast<size_t>(i)]))) return -1;
    return n;
}

int fprintf(File* f, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const int n = vfprintf(f, fmt, ap);
    va_end(ap);
    return n;
}

int fseek(File* f, long offset, int whence) {
    if (!f || (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)) return -1;
    if (f->fp) {
        if (std::fseek(f->fp, offset, whence) != 0) return -1;
    } else {
        const long long base = whence == SEEK_SET   ? 0
                               : whence == SEEK_CUR ? static_cast<long long>(f->at)
                                                    : static_cast<long long>(f->bytes->size());
        if (offset < -base || offset > LLONG_MAX / 2) return -1;  // before the start, or past any size
        f->at = static_cast<size_t>(base + offset);
    }
    f->eof = false;
    f->last = File::Op::None;
    return 0;
}

long ftell(File* f) {
    if (!f) return -1L;
    return f->fp ? std::ftell(f->fp) : static_cast<long>(f->at);
}

int feof(File* f) { return f && f->eof ? 1 : 0; }

int ferror(File* f) { return f && f->error ? 1 : 0; }

int fflush(File* f) {
    if (!f) {
        int result = 0;
        for (File* g : g_open)
            if (fflush(g) != 0) result = EOF;
        return result;
    }
    if (!f->writable) return 0;
    if (std::fflush(f->fp) != 0) {
        f->error = f->write_failed = true;
        return EOF;
    }
    return 0;
}

}  // namespace pc
