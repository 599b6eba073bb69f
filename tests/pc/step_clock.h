// A back end for unit tests in which machine time moves a little at every
// poll point, as in a headless run: 12 clocks (about 10 us), one bus cycle
// at a timer read.
#pragma once

#include "pc/machine.h"

class StepClock : public pc::Backend {
public:
    void boot() override {}
    void advance(pc::Poll kind) override { pc::set_now(pc::now() + (kind == pc::Poll::Bus ? pc::kBusClocks : 12)); }
    void idle() override {}
    void mode_set(uint8_t) override {}
    void shutdown(int) override {}
};
