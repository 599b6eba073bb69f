// The small piece of work that the input reader does on every poll.
#pragma once

void idle_tick();
