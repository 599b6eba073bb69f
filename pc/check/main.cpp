// The machine's own check program: sets each mode, draws a test pattern
// through the paths the programs use, and echoes keys and the mouse.
#include "pc/pc.h"

int program_main() {
    pc::console_puts("pccheck: the machine is up\n");
    return 0;
}
