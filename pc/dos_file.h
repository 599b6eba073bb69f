// The machine's side of DOS files: what the critical error and the tests
// need besides pc.h's C library calls.
#pragma once

#include <string>

namespace pc {

// Drops every file still open for writing, each keeping the old file it
// would have replaced, and closes the rest. For a program that DOS aborts.
void dos_abandon_all();

// The host disk as the machine sees it holds only `bytes` more bytes: every
// byte written to a file after that fails as on a full disk. A negative
// count lifts the limit (dos_init does too). Used by the tests.
void dos_limit_free_space(long long bytes);

// Serves the file `dos_name` from memory: an fopen of that name, as given
// and without regard to case, opens `bytes` instead of the disk. Reading
// sees them as a disk file's bytes; a write mode works on a copy that takes
// their place at a good close, as a save replaces a file. A search for
// that very name finds it with its size; searches with wildcards, remove and
// rename see only the disk. dos_init ends all serving. For the fuzz targets,
// whose input reaches a loader without a disk round trip.
void dos_serve_file(const char* dos_name, std::string bytes);
// What a served file holds now; nullptr when `dos_name` is not served.
const std::string* dos_served_file(const char* dos_name);

}  // namespace pc
