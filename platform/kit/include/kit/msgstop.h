// The GUI kit's stop message box.
#pragma once

#include "runtime/arguments.h"
#include "runtime/value.h"

// One MessageBoxA owned by GetActiveWindow() with the flags 0x10 (stop icon,
// OK button). Argument 1 is the text (the empty text when left out; a value
// that is not a text is turned into one); the title is "Stop" unless exactly
// two arguments are given, when argument 2 is the title. Returns nil once the
// box is dismissed, however it was dismissed.
runtime::Value MSGSTOP(const runtime::Arguments& arguments);
