// The program's entry. Kept apart from machine.cpp so that the unit tests,
// which bring their own main, link the machine without it.
#include "machine.h"
#include "pc.h"

int main() {
    pc::machine_boot();
    pc::exit(program_main());
}
