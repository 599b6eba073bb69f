// The X side of the window tests; see window_x11.h.
#include "window_x11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

namespace xtest {

namespace {

using Clock = std::chrono::steady_clock;

// The clock is steady, so a change of the system time can neither shorten nor stretch the waits
// measured with it.
double seconds_since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// The child dies with the test, whatever ends the test.
void die_with_parent() { prctl(PR_SET_PDEATHSIG, SIGKILL); }

// Gives the shift that brings a colour channel down to bit 0: a red mask of 0xff0000 gives 16. An
// empty mask gives 0, because the loop also stops when no bit is left.
int lowest_bit(unsigned long mask) {
    int n = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++n;
    }
    return n;
}

}  // namespace

// ---- the server ------------------------------------------------------------------

Server::Server(int width, int height, std::string& error) {
    // Xvfb reports its display number through this pipe: the child inherits the write end across
    // exec, the test reads the other.
    int fds[2];
    if (pipe(fds) != 0) {
        error = "no pipe for Xvfb";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ == 0) {
        die_with_parent();
        close(fds[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // -displayfd: Xvfb takes the first free display and writes its number
        // once it accepts clients.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec fails. _exit skips the exit handlers and stream buffers copied
        // from the test, and the write end closing with the child ends the read loop below.
        _exit(127);
    }
    // The test's own copy of the write end must go before the loop reads: while it is open, the
    // end of Xvfb would not show as end of file.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        error = "cannot fork for Xvfb";
        return;
    }
    std::string number;
    const auto start = Clock::now();
    // Collects the number a byte at a time up to the newline, so "99\n" becomes display ":99".
    // Polling in slices of 100 ms lets the 20 s bound be checked even when Xvfb writes nothing.
    while (seconds_since(start) < 20) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        if (read(fds[0], &c, 1) != 1) break;  // Xvfb ended without a display
        if (c == '\n') break;
        number += c;
    }
    close(fds[0]);
    // display_ stays empty here, but pid_ is kept, so the destructor still ends and reaps a child
    // that never reported.
    if (number.empty()) {
        error = "Xvfb did not start";
        return;
    }
    display_ = ":" + number;
}

// Asks with SIGTERM first, which lets Xvfb clean up its lock file and socket. waitpid gives 0 only
// while the child still runs, so the loop ends as soon as it is reaped.
Server::~Server() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    const auto start = Clock::now();
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (seconds_since(start) > 5) {  // a server that does not end on its own is made to
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// ---- the client --------------------------------------------------------------------

struct Client::Lib {
    // Null until load() opens them; the destructor closes whichever were opened, also after a load
    // that failed halfway. The decltype members below take their types from the X headers without
    // making the tests link against the library.
    void* x11 = nullptr;
    void* xtst = nullptr;
    decltype(&XOpenDisplay) open_display;
    decltype(&XCloseDisplay) close_display;
    decltype(&XSetErrorHandler) set_error_handler;
    decltype(&XDefaultRootWindow) root_window;
    decltype(&XQueryTree) query_tree;
    decltype(&XFree) free;
    decltype(&XFetchName) fetch_name;
    decltype(&XGetWindowAttributes) get_attributes;
    decltype(&XTranslateCoordinates) translate;
    decltype(&XGetImage) get_image;
    decltype(&XInternAtom) intern_atom;
    decltype(&XSendEvent) send_event;
    decltype(&XSync) sync;
    decltype(&XStringToKeysym) string_to_keysym;
    decltype(&XKeysymToKeycode) keysym_to_keycode;
    decltype(&XGetKeyboardMapping) get_mapping;
    decltype(&XChangeKeyboardMapping) change_mapping;
    decltype(&XSetInputFocus) set_focus;
    decltype(&XSelectInput) select_input;
    decltype(&XPending) pending;
    decltype(&XNextEvent) next_event;
    decltype(&XGetAtomName) atom_name;
    // The XTest header is not included, so these four signatures are written out by hand and must
    // match the library's.
    int (*fake_key)(Display*, unsigned int, Bool, unsigned long);
    int (*fake_button)(Display*, unsigned int, Bool, unsigned long);
    int (*fake_motion)(Display*, int, int, int, unsigned long);
    int (*fake_relative)(Display*, int, int, unsigned long);

    // libXtst builds on libX11, so it is closed first. A display must be closed before this runs,
    // as its functions live in these libraries.
    ~Lib() {
        if (xtst) dlclose(xtst);
        if (x11) dlclose(x11);
    }

    // F is deduced from the member passed in, so nothing checks that the name and the member
    // belong together: a wrong pair compiles and fails only when called.
    template <typename F>
    bool get(void* lib, const char* name, F& f) {
        f = reinterpret_cast<F>(dlsym(lib, name));
        return f != nullptr;
    }

    // The lookups below stop at the first missing function and leave the later pointers unset, so
    // a Lib whose load() returned false must not be used.
    bool load(std::string& error) {
        x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!x11 || !xtst) {
            error = std::string("cannot load the X libraries: ") + dlerror();
            return false;
        }
        const bool ok = get(x11, "XOpenDisplay", open_display) && get(x11, "XCloseDisplay", close_display) &&
                        get(x11, "XSetErrorHandler", set_error_handler) &&
                        get(x11, "XDefaultRootWindow", root_window) && get(x11, "XQueryTree", query_tree) &&
                        get(x11, "XFree", free) && get(x11, "XFetchName", fetch_name) &&
                        get(x11, "XGetWindowAttributes", get_attributes) &&
                        get(x11, "XTranslateCoordinates", translate) && get(x11, "XGetImage", get_image) &&
                        get(x11, "XInternAtom", intern_atom) && get(x11, "XSendEvent", send_event) &&
                        get(x11, "XSync", sync) && get(x11, "XStringToKeysym", string_to_keysym) &&
                        get(x11, "XKeysymToKeycode", keysym_to_keycode) &&
                        get(x11, "XGetKeyboardMapping", get_mapping) &&
                        get(x11, "XChangeKeyboardMapping", change_mapping) &&
                        get(x11, "XSetInputFocus", set_focus) && get(x11, "XSelectInput", select_input) &&
                        get(x11, "XPending", pending) && get(x11, "XNextEvent", next_event) &&
                        get(x11, "XGetAtomName", atom_name) && get(xtst, "XTestFakeKeyEvent", fake_key) &&
                        get(xtst, "XTestFakeButtonEvent", fake_button) &&
                        get(xtst, "XTestFakeMotionEvent", fake_motion) &&
                        get(xtst, "XTestFakeRelativeMotionEvent", fake_relative);
        if (!ok) error = "the X libraries lack a function the tests use";
        return ok;
    }
};

namespace {
// A window that vanished between two calls is no reason to end the test.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }
}  // namespace

std::unique_ptr<Client> Client::open(const std::string& display, std::string& error) {
    std::unique_ptr<Client> c(new Client);
    c->lib_ = std::make_unique<Lib>();
    if (!c->lib_->load(error)) return nullptr;
    // Xlib's default handler ends the process on an error. The handler is one for the whole
    // process, not one per display, so it can be set before the connection exists.
    c->lib_->set_error_handler(ignore_x_errors);
    c->display_ = c->lib_->open_display(display.c_str());
    if (!c->display_) {
        error = "cannot connect to " + display;
        return nullptr;
    }
    return c;
}

// The body runs before the members are destroyed, so the library is still loaded when the display
// is closed.
Client::~Client() {
    if (display_) lib_->close_display(static_cast<Display*>(display_));
}

// Looks only at direct children of the root, which is where a program's window stays when no
// window manager wraps it in a frame. Returns 0 when no viewable window's name begins with the
// prefix.
unsigned long Client::find_window(const std::string& prefix) {
    Display* d = static_cast<Display*>(display_);
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!lib_->query_tree(d, lib_->root_window(d), &root, &parent, &children, &n)) return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes a;
        // Also skips a window that went away after the tree was read, since its attributes can no
        // longer be had.
        if (!lib_->get_attributes(d, children[i], &a) || a.map_state != IsViewable) continue;
        if (window_name(children[i]).rfind(prefix, 0) == 0) found = children[i];
    }
    if (children) lib_->free(children);
    return found;
}

std::string Client::window_name(unsigned long window) {
    char* name = nullptr;
    std::string s;
    if (lib_->fetch_name(static_cast<Display*>(display_), window, &name) && name) s = name;
    if (name) lib_->free(name);
    return s;
}

// The sync makes the server handle all earlier requests first. On failure width and height are
// left as they were.
bool Client::window_size(unsigned long window, int& width, int& height) {
    XWindowAttributes a;
    lib_->sync(static_cast<Display*>(display_), False);
    if (!lib_->get_attributes(static_cast<Display*>(display_), window, &a)) return false;
    width = a.width;
    height = a.height;
    return true;
}

// Copies the window as rows of three bytes, red, green, blue. The server runs at depth 24, so each
// channel has 8 bits and shifting is enough: pixel 0x336699 with the usual masks gives 0x33, 0x66,
// 0x99. On failure the image is left untouched, and the caller can try again.
bool Client::capture(unsigned long window, Image& out) {
    Display* d = static_cast<Display*>(display_);
    int w, h;
    if (!window_size(window, w, h)) return false;
    // The server refuses this when the window is not viewable or not wholly on the screen, for
    // instance after a resize since the size was read. With errors ignored, that arrives here as
    // null.
    XImage* img = lib_->get_image(d, window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!img) return false;
    const int rs = lowest_bit(img->red_mask), gs = lowest_bit(img->green_mask), bs = lowest_bit(img->blue_mask);
    out.width = w;
    out.height = h;
    out.rgb.resize(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = img->f.get_pixel(img, x, y);
            // In a window 640 wide, pixel (2, 1) starts at (640 + 2) * 3 = 1926.
            uint8_t* o = &out.rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
            o[0] = uint8_t((p & img->red_mask) >> rs);
            o[1] = uint8_t((p & img->green_mask) >> gs);
            o[2] = uint8_t((p & img->blue_mask) >> bs);
        }
    img->f.destroy_image(img);
    return true;
}

// Gives the window the keyboard and puts the pointer at its centre, so that later clicks land in
// it. The centre is translated to root coordinates because the pointer is placed on the screen,
// not in the window.
void Client::focus(unsigned long window) {
    Display* d = static_cast<Display*>(display_);
    lib_->set_focus(d, window, RevertToParent, CurrentTime);
    XWindowAttributes a;
    int x = 0, y = 0;
    Window child;
    if (lib_->get_attributes(d, window, &a))
        lib_->translate(d, window, lib_->root_window(d), a.width / 2, a.height / 2, &x, &y, &child);
    lib_->fake_motion(d, -1, x, y, CurrentTime);
    lib_->sync(d, False);
}

// With the focus on None, key events are dropped until some window is given the focus again.
void Client::unfocus() {
    Display* d = static_cast<Display*>(display_);
    lib_->set_focus(d, None, RevertToNone, CurrentTime);
    lib_->sync(d, False);
}

// Presses the keys in order and releases them in reverse, so modifiers enclose the key they
// change: Shift_L, a goes Shift down, a down, a up, Shift up. A name only picks the key, so "A"
// without Shift_L would type a small a.
void Client::tap(const std::vector<std::string>& keys) {
    Display* d = static_cast<Display*>(display_);
    std::vector<unsigned int> codes;
    for (const std::string& k : keys) codes.push_back(lib_->keysym_to_keycode(d, lib_->string_to_keysym(k.c_str())));
    // The last argument of the XTest calls is a delay in milliseconds, not a time stamp;
    // CurrentTime is 0, so the event happens at once.
    for (unsigned int c : codes) lib_->fake_key(d, c, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) lib_->fake_key(d, *it, False, CurrentTime);
    lib_->sync(d, False);
}

// Uses X's numbers: 1 left, 2 middle, 3 right. A button pressed here stays down until a second
// call releases it.
void Client::button(int number, bool down) {
    Display* d = static_cast<Display*>(display_);
    lib_->fake_button(d, unsigned(number), down ? True : False, CurrentTime);
    lib_->sync(d, False);
}

void Client::move_by(int dx, int dy) {
    Display* d = static_cast<Display*>(display_);
    lib_->fake_relative(d, dx, dy, CurrentTime);
    lib_->sync(d, False);
}

// Changes the layout in the server, so it holds for every client. Fails when no key gives `from`
// or when `to` is no key name.
bool Client::remap(const std::string& from, const std::string& to) {
    Display* d = static_cast<Display*>(display_);
    const KeySym f = lib_->string_to_keysym(from.c_str()), t = lib_->string_to_keysym(to.c_str());
    const KeyCode code = lib_->keysym_to_keycode(d, f);
    if (!code || t == NoSymbol) return false;
    int per = 0;
    KeySym* syms = lib_->get_mapping(d, code, 1, &per);
    if (!syms || per < 1) return false;
    std::string upper = to;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    // X lists a key's symbols in pairs of plain and shifted, so with four slots "z" gives z Z z Z.
    // `to` should be a single letter, since its upper case must be a key name too.
    for (int i = 0; i < per; ++i) syms[i] = i % 2 == 0 ? t : lib_->string_to_keysym(upper.c_str());
    lib_->change_mapping(d, code, per, syms, 1);
    lib_->free(syms);
    lib_->sync(d, False);
    return true;
}

// Sends the message a window manager sends for its close button, so the program ends by its own
// path and its exit status can be tested.
void Client::close(unsigned long window) {
    Display* d = static_cast<Display*>(display_);
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = lib_->intern_atom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(lib_->intern_atom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // An empty event mask sends the event to the client that created the window, whatever events
    // it has selected.
    lib_->send_event(d, window, False, NoEventMask, &e);
    lib_->sync(d, False);
}

// Programs send their window state requests to the root window, where this mask lets the test see
// them too. It must be called before the request is made, as earlier events are not delivered
// afterwards.
void Client::watch_window_manager() {
    Display* d = static_cast<Display*>(display_);
    lib_->select_input(d, lib_->root_window(d), SubstructureNotifyMask);
    lib_->sync(d, False);
}

// Empties the event queue, so each request is returned once and a caller that waits for several
// must gather them over its calls. A message naming two states gives two entries; events of other
// kinds are dropped.
std::vector<std::string> Client::window_state_requests() {
    Display* d = static_cast<Display*>(display_);
    lib_->sync(d, False);
    const Atom state = lib_->intern_atom(d, "_NET_WM_STATE", False);
    std::vector<std::string> out;
    while (lib_->pending(d) > 0) {
        XEvent e;
        lib_->next_event(d, &e);
        if (e.type != ClientMessage || e.xclient.message_type != state) continue;
        // data: action (0 remove, 1 add, 2 toggle), then up to two states
        const long action = e.xclient.data.l[0];
        for (int i = 1; i <= 2; ++i) {
            const Atom a = Atom(e.xclient.data.l[i]);
            if (!a) continue;
            char* name = lib_->atom_name(d, a);
            out.push_back(std::string(action == 1 ? "add " : action == 0 ? "remove " : "toggle ") +
                          (name ? name : "?"));
            if (name) lib_->free(name);
        }
    }
    return out;
}

// ---- a program in the background -----------------------------------------------------

Program::Program(const std::string& path, const std::vector<std::pair<std::string, const char*>>& env,
                 const std::string& stderr_path) {
    pid_ = fork();
    // The test returns here; everything below runs in the child alone.
    if (pid_ != 0) return;
    die_with_parent();
    // Applied in order, so a later entry overrides an earlier one: a variable listed first with
    // null and then with a value ends up set. Null removes what the child inherited from the test.
    for (const auto& [name, value] : env) {
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    const int null = ::open("/dev/null", O_RDWR);
    const int err = ::open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The same status as a failed exec below, so wait() reports 127 when the program could not be
    // started.
    if (null < 0 || err < 0) _exit(127);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err, 2);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

Program::~Program() {
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

// More than a query: it reaps the child once it has ended and keeps its status. Death by a signal
// counts as 128 plus its number, so SIGKILL gives 137.
bool Program::running() {
    if (pid_ <= 0) return false;
    int ws;
    const pid_t r = waitpid(pid_, &ws, WNOHANG);
    if (r == 0) return true;
    if (r == pid_) status_ = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    // Forgotten once reaped, because the system may give the number to another process, which a
    // later kill would then hit.
    pid_ = -1;
    return false;
}

// Returns -1 when the program had to be killed for running too long, a value no exit status can
// have. After a normal end, further calls return the same status at once.
int Program::wait(double seconds) {
    if (eventually(seconds, [this] { return !running(); })) return status_;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return -1;
}

// ---- the watchdog --------------------------------------------------------------------

struct Watchdog::State {
    // Guards `done`. The thread holds a plain pointer to this state, so the state must outlive it,
    // which the join in the destructor ensures.
    std::mutex m;
    std::condition_variable ended;
    bool done = false;
    std::thread thread;
};

Watchdog::Watchdog(double seconds, std::function<void()> expire) : state_(std::make_unique<State>()) {
    State* s = state_.get();
    s->thread = std::thread([s, seconds, expire = std::move(expire)] {
        std::unique_lock<std::mutex> lock(s->m);
        // The predicate covers false wake-ups and a `done` set before the wait began. `expire`
        // runs with the mutex held, so the destructor waits for it to finish, and it must not
        // destroy the watchdog itself.
        if (!s->ended.wait_for(lock, std::chrono::duration<double>(seconds), [s] { return s->done; })) expire();
    });
}

Watchdog::~Watchdog() {
    {
        std::lock_guard<std::mutex> lock(state_->m);
        // Set under the lock, so the change cannot fall between the thread's check and its going
        // to sleep, where the notification would be lost.
        state_->done = true;
    }
    state_->ended.notify_one();
    state_->thread.join();
}

// Gives the process's state letter and the kernel function it sleeps in, or "-" when none is
// shown. A process that was already reaped has no entry in /proc and gives "gone".
std::string waiting_in(pid_t pid) {
    const std::string dir = "/proc/" + std::to_string(pid);
    std::ifstream stat(dir + "/stat"), wchan(dir + "/wchan");
    std::string line, channel;
    if (pid <= 0 || !std::getline(stat, line)) return "gone";
    std::getline(wchan, channel);
    // pid (name) state ...: the name may hold spaces, the state follows its ')'
    const size_t close = line.rfind(')');
    // For "42 (my prog) S 1" the last ')' is followed by a space and then the S. Searching from
    // the end copes with a name that holds a ')' itself.
    const std::string state = close != std::string::npos && close + 2 < line.size() ? line.substr(close + 2, 1) : "?";
    return state + " " + (channel.empty() || channel == "0" ? "-" : channel);
}

// Tests the condition before the time, so it is checked at least once even with a bound of 0. The
// bound covers only the time between calls: a `done` that blocks is not interrupted. It may be
// called many times, so its side effects must allow for that.
bool eventually(double seconds, const std::function<bool()>& done) {
    const auto start = Clock::now();
    for (;;) {
        if (done()) return true;
        if (seconds_since(start) > seconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace xtest
