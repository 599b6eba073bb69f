// Runs the real setup program in a folder of its own with piped standard
// input, and gives back what it printed and how it ended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace setup_test {

struct Outcome {
    std::string out;      // everything printed on standard output
    int status = -1;      // exit status, -1 when ended by a signal
    int signal = 0;       // the signal that ended it, 0 when it exited
    bool runaway = false; // it printed without bound and was stopped
};

struct Options {
    // Ctrl-C once this many questions have been printed (0: never); the
    // input stays open until then.
    int interrupt_at_question = 0;
    // Largest file the program may write, in bytes (-1: no limit).
    long file_size_limit = -1;
    // Run without the super-user's rights, so that file permissions hold.
    bool unprivileged = false;
};

Outcome run_setup(const std::string& dir, const std::string& input, const Options& options = {});

// A fresh empty folder, removed with all it holds at the end of its scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::vector<uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);
bool file_exists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> list_dir(const std::string& path);

} // namespace setup_test
