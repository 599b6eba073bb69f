// DOS names to host paths. Drive C: is the host's root (or the folder that
// dos_set_drive_root gives); a name without a drive is relative to the
// machine's current directory, which the machine keeps itself (the host
// process never changes directory). Each component is found without regard
// to case. A: and B: are empty floppy drives.
#pragma once

#include <string>

namespace pc {

// Where a DOS name leads on the host.
struct DosPath {
    std::string dir;   // host directory holding the last component
    std::string name;  // last component: the host name found, or the one a create makes
    std::string host;  // the whole host path
    bool exists = false;
    bool is_dir = false;
    bool is_exe = false;  // the DOS name is TORVGAME.EXE or SETUP.EXE
};

enum class DosResolve {
    Ok,        // `out` filled; the last component may be missing
    NoPath,    // a directory on the way is missing, or ".." above the root
    Invalid,   // not a valid DOS name, or a drive the machine does not have
    NotReady,  // a floppy drive: the critical error was raised and answered Fail
};

// Finds `dos_name`. Every directory on the way must exist; the last
// component may be missing, and is then named in lower case (as the host
// would rather have it; DOS itself has no case).
DosResolve dos_resolve(const char* dos_name, DosPath& out);

// For a search: finds the directory part of `dos_pattern` (wildcards are
// allowed in its last component only) into `dir`, the host directory, and
// returns the last component as given in `last`.
DosResolve dos_resolve_pattern(const char* dos_pattern, std::string& dir, std::string& last);

// The machine's current directory, a host path without a trailing slash
// (except the root itself).
const std::string& dos_current_dir();
void dos_set_current_dir(const std::string& host_dir);

// The host directory that drive C: stands for ("/" unless set): absolute names
// start there and ".." does not climb above it. A fuzz target keeps its
// machine in a folder of its own this way, whatever names its input holds.
void dos_set_drive_root(const std::string& host_dir);
// A host directory as a path from the drive's root ("/" for the root).
std::string dos_path_on_drive(const std::string& host_dir);

// The entry of host directory `dir` equal to `name` without regard to case;
// of several, the first in sorted (byte) order. False when there is none.
bool dos_find_entry(const std::string& dir, const std::string& name, std::string& found);

// The upper-case 8.3 name under which a search sees host name `host_name`,
// or "" when it is not seen (too long, not a DOS name). The host files
// `torvgame` and `setup` are seen as TORVGAME.EXE and SETUP.EXE.
std::string dos_name_of_host(const std::string& host_name);

// ASCII case folding, as DOS compares names.
std::string dos_lower(std::string s);
std::string dos_upper(std::string s);
bool dos_iequal(const std::string& a, const std::string& b);

}  // namespace pc
