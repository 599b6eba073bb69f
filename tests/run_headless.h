// Runs one of the programs headless with a script, in a temporary folder of
// its own, and collects what it left: exit status, stdout, stderr, the
// transcript and the screenshots.
//
//   HeadlessRun run = run_headless(TORV_BUILD_DIR "/pc/check/pccheck", "key a\nkey Esc\n");
//   EXPECT_EQ(run.status, 0);
//   EXPECT_NE(run.transcript.find("key scan=30 char=97"), std::string::npos);
//
// The folder holds script.txt, transcript.txt, shots/ and out.txt / err.txt
// and is removed with the result (set TORV_KEEP_RUNS=1 to keep it).
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

struct HeadlessOptions {
    // PC_* settings beyond the defaults of a run (PC_BACKEND=headless and
    // PC_SCRIPT, PC_TRANSCRIPT, PC_SHOTS in the run's folder); a value of
    // std::nullopt removes the setting.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    // Where the program runs; empty: the run's folder.
    std::filesystem::path cwd;
    // What the program reads on its standard input (setup reads the console).
    std::string stdin_text;
    // No PC_SCRIPT at all (the program then waits until PC_TIMEOUT).
    bool no_script = false;
};

class HeadlessRun {
public:
    int status = -1;         // exit status; 128 + signal when killed
    std::string out, err;    // what it wrote on stdout and stderr
    std::string transcript;  // empty when none was written
    bool transcript_written = false;
    std::filesystem::path dir;  // the run's folder

    HeadlessRun() = default;
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;
    HeadlessRun(HeadlessRun&& o) noexcept { *this = std::move(o); }
    HeadlessRun& operator=(HeadlessRun&& o) noexcept {
        std::swap(status, o.status);
        std::swap(out, o.out);
        std::swap(err, o.err);
        std::swap(transcript, o.transcript);
        std::swap(transcript_written, o.transcript_written);
        std::swap(dir, o.dir);
        return *this;
    }
    ~HeadlessRun() {
        std::error_code ec;
        if (!dir.empty() && !std::getenv("TORV_KEEP_RUNS")) std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path shots() const { return dir / "shots"; }
    std::filesystem::path shot(const std::string& name) const { return shots() / name; }
    // The whole content of a file the run left (in its folder, or a path).
    std::string file(const std::filesystem::path& path) const {
        std::ifstream in(path.is_absolute() ? path : dir / path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

inline std::string read_whole_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes a fresh temporary folder for a run.
inline std::filesystem::path make_run_folder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "torv-run-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return {};
    return tmpl;
}

inline HeadlessRun run_headless(const std::string& program, const std::string& script,
                                const HeadlessOptions& opt = {}) {
    HeadlessRun run;
    run.dir = make_run_folder();
    if (run.dir.empty()) return run;
    const auto script_path = run.dir / "script.txt";
    const auto transcript_path = run.dir / "transcript.txt";
    const auto out_path = run.dir / "out.txt", err_path = run.dir / "err.txt", in_path = run.dir / "in.txt";
    std::filesystem::create_directory(run.shots());
    std::ofstream(script_path, std::ios::binary) << script;
    std::ofstream(in_path, std::ios::binary) << opt.stdin_text;

    // The child's environment: ours without any PC_* setting, then the run's.
    std::vector<std::pair<std::string, std::optional<std::string>>> settings = {
        {"PC_BACKEND", "headless"},
        {"PC_SCRIPT", opt.no_script ? std::nullopt : std::optional<std::string>(script_path.string())},
        {"PC_TRANSCRIPT", transcript_path.string()},
        {"PC_SHOTS", run.shots().string()},
    };
    for (const auto& e : opt.env) settings.push_back(e);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "PC_", 3) != 0) env.emplace_back(*e);
    for (size_t i = 0; i < settings.size(); ++i) {
        bool later = false;  // a later entry for the same name wins
        for (size_t j = i + 1; j < settings.size(); ++j) later |= settings[j].first == settings[i].first;
        if (!later && settings[i].second) env.push_back(settings[i].first + "=" + *settings[i].second);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string cwd = (opt.cwd.empty() ? run.dir : opt.cwd).string();

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open(in_path.c_str(), O_RDONLY);
        const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
            ::chdir(cwd.c_str()) != 0)
            ::_exit(127);
        ::alarm(300);  // a run that hangs is killed rather than holding the suite
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
    }
    int wstatus = 0;
    if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid)
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.out = read_whole_file(out_path);
    run.err = read_whole_file(err_path);
    run.transcript_written = std::filesystem::exists(transcript_path);
    run.transcript = read_whole_file(transcript_path);
    return run;
}

using HeadlessEnv = std::vector<std::pair<std::string, std::optional<std::string>>>;

// The same with extra PC_* settings only.
inline HeadlessRun run_headless(const std::string& program, const std::string& script, HeadlessEnv env) {
    HeadlessOptions opt;
    opt.env = std::move(env);
    return run_headless(program, script, opt);
}

// The lines of a text, without their newlines.
inline std::vector<std::string> text_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
