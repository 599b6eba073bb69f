// The files of the current directory: listing them by a DOS pattern,
// picking one or naming a new one, and copying files into another
// directory one by one or by pattern.
#pragma once

#include <cstdint>

constexpr int16_t MAX_LISTED_FILES = 100;
constexpr int FILE_NAME_SIZE = 13;  // an 8.3 name and its terminator
typedef char FILE_NAMES[MAX_LISTED_FILES][FILE_NAME_SIZE];

// The plain files matching the pattern, in the order the search gives
// them, at most 100 (then "WARNING: file limit reached!"); the count.
int16_t list_files(const char* pattern, FILE_NAMES names);
// The index of the picked file with its name in `name` (13 bytes); -1 when
// nothing was chosen; -7 with a typed name and the pattern's extension;
// -4 after the blank map was made ("blank.map"); any other list result
// after "Bad file select".
int16_t select_file(const char* pattern, char* name, int16_t mode);
// Copies `source` to directory\name through a 5000-byte buffer; 1 when
// copied. After a failed copy the author may copy again; the directory is
// made again first unless `keep_directory` is set.
int16_t copy_file(const char* directory, const char* name, const char* source, int16_t keep_directory);
// Every file of the current directory that matches, under its own name; 1
// when all were copied, 0 when none matched or a copy failed.
int16_t copy_matching_files(const char* directory, const char* pattern, int16_t keep_directory);
