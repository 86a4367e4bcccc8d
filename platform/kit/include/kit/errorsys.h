// The GUI kit's run-time error handler.
#pragma once

#include "runtime/arguments.h"
#include "runtime/value.h"

// Installs the kit's handler: on a run-time error it writes a report to
// "Error.log" in the current directory (time, subsystem, code, description,
// operation), shows an error dialog with a Quit button, and Quit ends the
// process with exit code 1.
runtime::Value ERRORSYS(const runtime::Arguments& arguments = {});
