// The machine's side of DOS files: what the critical error and the tests
// need besides pc.h's C library calls.
#pragma once

namespace pc {

// Drops every file still open for writing, each keeping the old file it
// would have replaced, and closes the rest. For a program that DOS aborts.
void dos_abandon_all();

// The host disk as the machine sees it holds only `bytes` more bytes: every
// byte written to a file after that fails as on a full disk. A negative
// count lifts the limit (dos_init does too). Used by the tests.
void dos_limit_free_space(long long bytes);

}  // namespace pc
