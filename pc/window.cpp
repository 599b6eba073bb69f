// Placeholder until this device is written: it links, and does nothing.
#include "keyboard.h"
#include "machine.h"
#include "mouse.h"
#include "pc.h"
#include "video.h"

#include <cstdio>

namespace pc {
namespace {
class NullWindow : public Backend {
public:
    void boot() override {}
    void advance(Poll) override { set_now(now() + 12); }
    void idle() override { set_now(now() + kClocksPerMs); }
    void mode_set(uint8_t) override {}
    void shutdown(int) override {}
};
}  // namespace
Backend* make_window_backend() { return new NullWindow; }

}  // namespace pc
