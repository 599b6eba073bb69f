// The one way both graphical programs end once the graphics screen is up.
#pragma once

[[noreturn]] void shutdown_and_exit();
