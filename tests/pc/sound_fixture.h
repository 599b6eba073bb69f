// A machine as at power-on, for the sound devices' tests: time moves as the test says, timer interrupts run as they fall
// due, and what the sound output renders meanwhile is collected.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "pc/audio.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "sound_spectrum.h"

class SoundTest : public ::testing::Test {
protected:
    static constexpr double kRate = pc::kAudioRate;

    void SetUp() override {
        pc::power_on(false);
        pc::audio_skip_until(pc::now());  // what earlier tests left unheard
    }
    void TearDown() override {
        pc::enable();
        pc::set_backend(nullptr);
    }

    // Machine time runs on for `seconds`, a millisecond at a time, with the
    // timer interrupts that fall due; returns what the output rendered.
    static std::vector<double> play(double seconds) {
        std::vector<double> out;
        const uint64_t end = pc::now() + uint64_t(seconds * pc::kPitHz);
        while (pc::now() < end) {
            pc::set_now(std::min(pc::now() + pc::kClocksPerMs, end));
            pc::poll(pc::Poll::Time);
            take(out);
        }
        return out;
    }
    // Whatever the output has made up to now.
    static void take(std::vector<double>& out) {
        int16_t buf[4096];
        size_t n;
        while ((n = pc::audio_render_until(pc::interrupts_settled(), buf, std::size(buf))) > 0)
            out.insert(out.end(), buf, buf + n);
    }
};
