// The console reaches the host's stdout in order, even when the program
// ends without the C library's own flush.
#include "pc/pc.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

TEST(DosConsoleTest, EverythingPrintedIsThereWhenTheProgramEndsAbruptly) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(pipe_fds[1], 1);
        ::close(pipe_fds[0]);
        pc::console_puts("Use\n (0) CGA\n? ");
        pc::console_printf("%d) %s\n", 4, "VGA");
        pc::console_puts("");
        pc::console_printf("%s", "no newline");
        ::_exit(0);  // no flush of stdio's buffers
    }
    ::close(pipe_fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(out, "Use\n (0) CGA\n? 4) VGA\nno newline");
}

}  // namespace
