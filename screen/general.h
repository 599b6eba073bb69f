// Small services shared by the engine, the sound front end and the editor:
// random numbers, waits that keep the pointer alive, line input and yes-or-no
// questions in the message window, name comparison, file opening with the
// disk-error box as the fallback, and byte-wise block reads and writes.
#pragma once

#include <cstdint>

#include "pc/pc.h"

// The generator: s := s x 214013 + 2531011, values bits 16-30 of s.
extern uint32_t random_state;
constexpr int16_t RANDOM_MAX = 32767;

void swap_words(int16_t& a, int16_t& b);
void swap_words(uint16_t& a, uint16_t& b);
// The next value of the generator, 0-32767.
int16_t next_random();
// Seeds the generator with the low 16 bits of the time in seconds.
void seed_random();
// A value from lo to hi inclusive (the bounds are swapped when hi < lo).
int16_t random_between(int16_t lo, int16_t hi);
// Returns once n seconds of the clock have begun and ended; the pointer
// follows the mouse meanwhile, everything else is dropped.
void wait_seconds(int16_t n);
// Reads and echoes at most size - 1 characters; 0 after Enter, -1 after Esc.
int16_t read_line(char* buffer, int16_t size);
// Prints the two answer lines; 1 yes, 0 no.
int16_t ask_yes_no();
// 0 when equal regardless of the case of A-Z; else the sign of the first
// difference of the folded bytes.
int16_t compare_names(const char* a, const char* b);
// Opens a file; on failure the disk-error box decides: retry, no file, or
// the end of the program.
pc::File* open_file_retry(const char* name, const char* mode);
// Reads up to n bytes; the number stored.
int32_t read_block(pc::File* file, void* buffer, int32_t n);
// Writes up to n bytes; the number known to be written. A failure that the
// buffered file only finds when it flushes makes the count short too. The
// caller still checks the result of the close.
int32_t write_block(pc::File* file, const void* buffer, int32_t n);
