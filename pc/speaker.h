// The PC speaker as heard: the line that timer channel 2 and port 61h drive
// (pit.h), rendered into the machine's sound output. A program that
// reprograms channel 2 on every timer interrupt plays samples as pulse
// widths; the speaker renders such a line as the samples it encodes, with no
// trace of the pulses' carrier.
#pragma once

#include <cstdint>

namespace pc {

// At boot the speaker is still and not part of the output.
void speaker_reset();
// Port 61h turned the speaker data bit on: from now on the speaker is part
// of the sound output.
void speaker_wake();

// The longest stretch between two port writes that the speaker hears as one
// level (the mean of the line over it) rather than as the line itself: a
// pulse-width player writes once a pulse, 128 clocks apart at 9,322 pulses a
// second. The speaker's output follows the line this much later.
constexpr uint64_t kSpeakerPulseClocks = 256;

}  // namespace pc
