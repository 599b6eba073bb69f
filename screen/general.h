// Small services shared by the engine, the sound front end and the editor.
#pragma once

#include "pc/pc.h"

// Opens a file; while that fails the disk-error box asks what to do. No
// file when the user chose "(ignore)".
pc::File* open_file_retry(const char* name, const char* mode);
