// What the window tests need of an X server: a private Xvfb, a client that
// finds windows, reads their pixels and plays keys and the mouse through the
// XTest extension, and a program run in the background. The X library is
// loaded at run time, so nothing here links against it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace xtest {

// An Xvfb of our own on a free display, ended with this object.
class Server {
public:
    // Empty `error` on success.
    Server(int width, int height, std::string& error);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    const std::string& display() const { return display_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top down
    const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

class Client {
public:
    // Null (and `error` set) when the display or the libraries are missing.
    static std::unique_ptr<Client> open(const std::string& display, std::string& error);
    ~Client();

    // The first top-level window whose name begins with `prefix`, 0 for none.
    unsigned long find_window(const std::string& prefix);
    std::string window_name(unsigned long window);
    // False when the window is gone.
    bool window_size(unsigned long window, int& width, int& height);
    bool capture(unsigned long window, Image& out);

    // Gives the window the keyboard and puts the pointer in its middle.
    void focus(unsigned long window);
    // Takes the keyboard away from every window.
    void unfocus();
    // Presses the keys in order (X key names such as "Shift_L", "a",
    // "KP_8"), then releases them in reverse.
    void tap(const std::vector<std::string>& keys);
    void button(int number, bool down);  // 1 left, 3 right
    void move_by(int dx, int dy);
    // The key that now gives `from` gives `to` instead (a layout of our own).
    bool remap(const std::string& from, const std::string& to);
    // What a window manager sends when the user closes the window.
    void close(unsigned long window);

    // From now on, keeps the requests that windows send to the window
    // manager to change their state (there is none on the server).
    void watch_window_manager();
    // Those requests since the last call, as "add NAME" or "remove NAME".
    std::vector<std::string> window_state_requests();

private:
    Client() = default;
    struct Lib;
    std::unique_ptr<Lib> lib_;
    void* display_ = nullptr;
};

// A program running in the background with an environment of its own.
class Program {
public:
    // `env` adds to (or, with a value of nullptr, removes from) ours.
    Program(const std::string& path, const std::vector<std::pair<std::string, const char*>>& env,
            const std::string& stderr_path);
    ~Program();  // kills it if it still runs
    // Waits for the end, at most `seconds`; the exit status, or -1 when it
    // had to be killed.
    int wait(double seconds);
    bool running();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Calls `expire` from a thread of its own if it still lives after
// `seconds`: a test that hangs in a call to the server or a wait for a
// child can then say where and end, instead of holding the suite.
class Watchdog {
public:
    Watchdog(double seconds, std::function<void()> expire);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Where the process is waiting, from the kernel: its state and wait
// channel ("S do_wait"), "gone" when it has ended.
std::string waiting_in(pid_t pid);

// Polls `done` every few milliseconds until it holds or `seconds` pass.
bool eventually(double seconds, const std::function<bool()>& done);

}  // namespace xtest
