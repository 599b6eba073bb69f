/*
 * Each run forks a child that ties two pipes to standard input and output, enters the given
 * folder, applies the limits asked for and becomes the setup program. The parent writes the whole
 * input first, then reads output until the pipe ends, and only then collects the exit status.
 * Interrupts and the runaway check both hang on the text gathered so far. The folder and file
 * helpers prepare and inspect what a run leaves behind.
 */
#include "setup/run_setup.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace setup_test {

namespace {

const char* const kProgram = TORV_BUILD_DIR "/setup/setup";
// A question-printing loop that never reads is caught by this much output.
constexpr size_t kOutputLimit = 1 << 20;
constexpr uid_t kNobody = 65534;

size_t count_of(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

// Runs between fork and exec, so every failure leaves through _exit, which skips the exit handlers
// and stream buffers copied from the test process. Statuses 120 to 124 tell which step failed.
[[noreturn]] void child(const std::string& dir, int in, int out, const Options& options) {
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0)
        _exit(120);
    close(in);
    close(out);
    if (chdir(dir.c_str()) != 0)
        _exit(121);
    // Ignored signals stay ignored across exec, and the parent ignores SIGPIPE before forking.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    if (options.file_size_limit >= 0) {
        // Past the limit a write fails with EFBIG instead of raising SIGXFSZ.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{rlim_t(options.file_size_limit), rlim_t(options.file_size_limit)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(122);
    }
    if (options.unprivileged && geteuid() == 0) {
        // Opened before the rights are dropped: the build folder may lie
        // below folders that other users cannot enter.
        const int program = open(kProgram, O_RDONLY | O_CLOEXEC);
        if (program < 0)
            _exit(124);
        // The user id goes last: once it is given up, the process may no longer change its groups.
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
            _exit(123);
        char* const argv[] = {const_cast<char*>(kProgram), nullptr};
        fexecve(program, argv, environ);
        _exit(124);
    }
    execl(kProgram, kProgram, static_cast<char*>(nullptr));
    _exit(124);
}

} // namespace

Outcome run_setup(const std::string& dir, const std::string& input, const Options& options) {
    signal(SIGPIPE, SIG_IGN); // a program that ends early must not end the test
    int to_child[2];
    int from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        close(to_child[1]);
        close(from_child[0]);
        child(dir, to_child[0], from_child[1], options);
    }
    // The parent's copy of the output's write end must go, or the read loop below would never see
    // the end of the output.
    close(to_child[0]);
    close(from_child[1]);

    // The inputs are far smaller than a pipe's buffer, so this never waits.
    for (size_t done = 0; done < input.size();) {
        // Fails once the program has ended and closed its input; the rest of the input is then
        // dropped.
        const ssize_t n = write(to_child[1], input.data() + done, input.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    if (options.interrupt_at_question == 0)
        close(to_child[1]);

    Outcome run;
    bool interrupted = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(from_child[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        run.out.append(buffer, size_t(n));
        // Counts over all output so far, since one read may end in the middle of a question. With
        // 2, the signal goes out when the second "? " has arrived.
        if (!interrupted && options.interrupt_at_question > 0 &&
            count_of(run.out, "? ") >= size_t(options.interrupt_at_question)) {
            kill(pid, SIGINT);
            interrupted = true;
        }
        // A runaway is killed, so its outcome has signal SIGKILL and status still -1.
        if (run.out.size() > kOutputLimit) {
            run.runaway = true;
            kill(pid, SIGKILL);
            break;
        }
    }
    close(from_child[0]);
    if (options.interrupt_at_question > 0)
        close(to_child[1]);

    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0) {
    }
    if (WIFEXITED(wstatus))
        run.status = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus))
        run.signal = WTERMSIG(wstatus);
    return run;
}

TempDir::TempDir() {
    // mkdtemp fills in the X's in place, so pattern then holds the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "setup-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp");
    path_ = pattern;
    // Open to every user, for the runs without the super-user's rights.
    std::filesystem::permissions(path_, std::filesystem::perms(0777));
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have made the folder read-only, which would keep its files from being removed.
    std::filesystem::permissions(path_, std::filesystem::perms(0755), ignored);
    std::filesystem::remove_all(path_, ignored);
}

// A missing file reads as empty, just like a file of no bytes.
std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool file_exists(const std::string& path) {
    return std::filesystem::exists(path);
}

std::vector<std::string> list_dir(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace setup_test
