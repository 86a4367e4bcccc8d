// The GUI kit's windowless terminal layer.
#pragma once

#include "runtime/arguments.h"
#include "runtime/value.h"

// Selects the windowless terminal layer: a GUI program has no console of
// its own to draw on. The run-time draws on none either, so the call
// changes nothing; naming the routine is what makes it part of a program.
runtime::Value GUI_GT(const runtime::Arguments& arguments = {});
